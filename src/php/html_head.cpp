/*
 * Builds the opening lines of a generated page by filling the kHtmlHead template and joining its
 * lines with line feeds, with none after the last.
 */
#include "php/html_head.h"

#include "php/program_identity.h"
#include "platform/text_template.h"

namespace lumadrin {
namespace {

// HtmlHead fills the braced placeholders; the author meta stays empty.
constexpr std::string_view kHtmlHead =
    R"(<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01 Transitional//EN" "{{dtd}}">
<html{{lang}}>
<head>
<meta http-equiv="Content-Type" content="text/html; charset={{charset}}">
<meta name="description" content="{{title attribute}}">
<meta name="keywords" content="{{title attribute}}">
<meta name="author" content="">
<meta name="generator" content="lumadrin, {{home page host}}">)";

}  // namespace

std::string HtmlHead(const std::string& title_attribute, std::string_view charset,
                     std::string_view language) {
    std::string head;
    // The lang placeholder takes the whole attribute with its leading space, or nothing for an
    // empty language, so the tag stays a bare "<html>".
    for (const auto& line :
         TextTemplate(kHtmlHead)
             .Set("dtd", kHtml401LooseDtdUrl)
             .Set("title attribute", title_attribute)
             .Set("charset", std::string(charset))
             .Set("home page host", kHomePageHost)
             .Set("lang", language.empty() ? "" : " lang=\"" + std::string(language) + "\"")
             .Lines())
        head += (head.empty() ? "" : "\n") + line;
    return head;
}

}  // namespace lumadrin
