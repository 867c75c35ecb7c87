#include "builder/page_writer.h"

#include <cstdio>
#include <string_view>

#include "php/html_head.h"
#include "php/program_identity.h"
#include "platform/ascii.h"
#include "platform/text_file.h"
#include "platform/text_template.h"
#include "settings/page_vocabulary.h"
#include "settings/text_helpers.h"

namespace lumadrin {
namespace {

// The pop-up receives the caption and address as plain text (the browser has decoded the call's attribute and
// string by then), so its script escapes them before document.write makes them markup.
constexpr std::string_view kPageHead = R"({{html head}}
<link rel="stylesheet" type="text/css" href="stylzfk.css">
<title>{{title}}</title>
<SCRIPT LANGUAGE="JavaScript" type="text/javascript">
<!--
function woknosobrazkem(imgsrc,popis,sirka,vyska)
{
var nowywokno=window.open("","wokno","toolbar=0,width="+sirka+",height="+vyska+"");
nowywokno.document.write("<html><head><title>"+htmlEscaped(popis)+"</title></head><body style='margin:0px 0px 0px 0px; cursor: pointer;'>");
nowywokno.document.write("<img src='"+htmlEscaped(imgsrc)+"' onClick='window.close()' alt='"+htmlEscaped(popis)+"'>");
nowywokno.document.write("</body></html>");
}
function htmlEscaped(text)
{
return String(text).replace(/[&<>"']/g,function(c){return {"&":"&amp;","<":"&lt;",">":"&gt;","\"":"&quot;","'":"&#39;"}[c];});
}
//-->
</script>
</head>

<body link="{{text colour}}" alink="{{text colour}}" vlink="{{text colour}}">
<center>
<div id="obsahg">
<h2>{{title}}</h2>
)";

constexpr std::string_view kPageFootStart = R"(</tr>
</table>

)";

constexpr std::string_view kPageFootEnd = R"(</div>
<h5 align="center">Vytvořeno:&nbsp;{{date}}&nbsp;programem Lumadrin, <a href="{{home page url}}" target="_blank">{{home page host}}</a></h5>
</center>
</body>
</html>
)";

// `text` with every byte for which `replacement` gives a text replaced by that text.
std::string Replaced(const std::string& text, std::string_view (*replacement)(char)) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const std::string_view with = replacement(c);
        if (with.empty()) {
            out.push_back(c);
        } else {
            out += with;
        }
    }
    return out;
}

std::string_view TextEntity(char c) {
    switch (c) {
        case '&':
            return "&amp;";
        case '<':
            return "&lt;";
        case '>':
            return "&gt;";
        default:
            return {};
    }
}

std::string_view AttributeEntity(char c) {
    switch (c) {
        case '"':
            return "&quot;";
        case '\'':
            return "&#39;";
        default:
            return TextEntity(c);
    }
}

std::string_view ScriptEscape(char c) {
    switch (c) {
        case '\\':
            return "\\\\";
        case '\'':
            return "\\'";
        case '"':
            return "\\\"";
        case '\r':
            return "\\r";
        case '\n':
            return "\\n";
        default:
            return {};
    }
}

std::string Word(const PageContext& context) {
    return LookupPageWord("stranka", context.vocabulary_path);
}

}  // namespace

int PageCount(const GallerySettings& settings, std::size_t image_count) {
    if (!settings.vicestranek) return 1;
    auto per_page = static_cast<std::size_t>(settings.radky) * static_cast<std::size_t>(settings.sloupce);
    return static_cast<int>((image_count + per_page - 1) / per_page);
}

void WritePageHeader(TextFileWriter& page, const GallerySettings& settings, const PageContext& context) {
    WriteLines(page, TextTemplate(kPageHead)
                         .Set("title", EscapeForHtmlText(settings.nazev))
                         .Set("html head", HtmlHead(EscapeForQuotedAttribute(settings.nazev)))
                         .Set("text colour", ColorToHtml(settings.barvatextu)));
    const int pages = PageCount(settings, context.image_count);
    if (pages > 1) {
        page.WriteLine("<div class=\"nbar\">");
        page.WriteLine(Word(context) + " <a href=\"index.html\">1</a> | ");
        for (int k = 1; k < pages; ++k)
            page.Write("<a href=\"strana" + std::to_string(k) + ".html\">" + std::to_string(k + 1) +
                       "</a> | ");
        page.WriteLine();
        page.WriteLine("</div>");
    }
    page.WriteLine("<table width=\"100%\" border=\"0\">");
}

void WriteCellOpening(TextFileWriter& page, const GallerySettings& settings, std::size_t index,
                      const std::string& file_name, const std::string& caption, FittedSize large,
                      const std::string& page_name, const std::string& exif_line) {
    if (index % static_cast<std::size_t>(settings.sloupce) == 0) page.WriteLine("</tr><tr>");
    page.WriteLine("<td align=\"center\">");
    if (!settings.php) {
        page.Write("<a onclick=\"woknosobrazkem('" +
                   ScriptStringInAttribute("original/" + UrlPathText(AsciiLowerCase(file_name))) + "','" +
                   ScriptStringInAttribute(caption) + "','" + std::to_string(large.width) + "','" +
                   std::to_string(large.height) + "');\">");
        return;
    }
    std::string link = "<a href=\"./zobrazg.php?uk=" + std::to_string(index) +
                       "&popis=" + EscapeForQueryValue(caption) + "&dalsi=" + (settings.dalsi ? "-1" : "0") +
                       "&nadpis=" + EscapeForQueryValue(settings.nazev) +
                       "&navrat=" + EscapeForQueryValue(page_name);
    if (settings.exif) link += "&exif=" + EscapeForQueryValue(exif_line);
    if (settings.diskuse) link += "&diskuse=1";
    page.Write(link + "\">");
}

void WriteCellClosing(TextFileWriter& page, const GallerySettings& settings, const std::string& file_name,
                      const std::string& caption, const std::string& label, std::int32_t thumbnail_side) {
    const std::string side = std::to_string(thumbnail_side);
    // The address is percent-encoded and then escaped for the attribute: "&lt;" in a name stays in the name.
    page.WriteLine("<img class=\"nahled\" src=\"" +
                   EscapeForQuotedAttribute("nahled/" + UrlPathText(AsciiLowerCase(file_name))) +
                   "\" width=\"" + side + "\" height=\"" + side + "\" alt=\"" +
                   EscapeForQuotedAttribute(caption) + "\"></a>");
    if (settings.nazvy) page.WriteLine("<span class=\"popisek\">" + EscapeForHtmlText(label) + "</span>");
    page.WriteLine("</td>");
}

void WritePageFooter(TextFileWriter& page, const GallerySettings& settings, const PageContext& context,
                     int page_number) {
    WriteLines(page, TextTemplate(kPageFootStart));
    if (PageCount(settings, context.image_count) > 1) {
        page.WriteLine("<div class=\"nbar\">");
        page.WriteLine(Word(context) + " " + std::to_string(page_number));
        page.WriteLine("</div>");
    }
    WriteLines(page, TextTemplate(kPageFootEnd)
                         .Set("date", context.date)
                         .Set("home page url", kHomePageUrl)
                         .Set("home page host", kHomePageHost));
}

std::string EscapeForHtmlText(const std::string& text) {
    return Replaced(text, TextEntity);
}

std::string EscapeForQuotedAttribute(const std::string& text) {
    return Replaced(text, AttributeEntity);
}

std::string EscapeForScriptString(const std::string& text) {
    std::string out = Replaced(text, ScriptEscape);
    for (auto pos = out.find("</"); pos != std::string::npos; pos = out.find("</", pos + 3))
        out.insert(pos + 1, "\\");
    return out;
}

std::string ScriptStringInAttribute(const std::string& text) {
    return EscapeForQuotedAttribute(EscapeForScriptString(text));
}

std::string UrlPathText(const std::string& name) {
    std::string out;
    for (char c : name) {
        if (c == '%' || c == '#' || c == '?' || c == '\'' || c == '"' || c == '\\') {
            char code[4];
            std::snprintf(code, sizeof code, "%%%02X", static_cast<unsigned char>(c));
            out += code;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string EscapeForQueryValue(const std::string& text) {
    std::string out;
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || c == '%' || c == '&' || c == '#' || c == '+' || c == '"') {
            char code[4];
            std::snprintf(code, sizeof code, "%%%02X", byte);
            out += code;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace lumadrin
