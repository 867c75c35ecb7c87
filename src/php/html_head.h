#pragma once
#include <string>
#include <string_view>

namespace lumadrin {

// The first lines of every page the program generates, static or PHP: document type, character set, the
// gallery title as description and keywords, and the program that made it. `title_attribute` is already
// escaped for a double-quoted attribute; `charset` is the one the page declares (the PHP pages of a UTF-8
// gallery declare "utf-8"); `language`, when given, is the page's lang attribute. Lines are separated by line
// feeds.
std::string HtmlHead(const std::string& title_attribute, std::string_view charset = "windows-1250",
                     std::string_view language = "");

}  // namespace lumadrin
