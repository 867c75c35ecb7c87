#include "builder/page_writer.h"

#include <cstdio>

#include "php/html_head.h"
#include "php/program_identity.h"
#include "platform/ascii.h"
#include "platform/text_file.h"
#include "platform/text_template.h"
#include "settings/page_vocabulary.h"
#include "settings/text_helpers.h"

namespace lumadrin {
namespace {

constexpr std::string_view kPageHead = R"({{html head}}
<link rel="stylesheet" type="text/css" href="stylzfk.css">
<title>{{title}}</title>
<SCRIPT LANGUAGE="JavaScript" type="text/javascript">
<!--
function woknosobrazkem(imgsrc,popis,sirka,vyska)
{
var nowywokno=window.open("","wokno","toolbar=0,width="+sirka+",height="+vyska+"");
nowywokno.document.write("<html><head><title>"+popis+"</title></head><body style='margin:0px 0px 0px 0px; cursor: pointer;'>");
nowywokno.document.write("<img src='"+imgsrc+"' onClick='window.close()' alt='"+popis+"'>");
nowywokno.document.write("</body></html>");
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
                         .Set("title", settings.nazev)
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
        page.Write("<a onclick=\"woknosobrazkem('original/" +
                   EscapeForScriptString(UrlPathText(AsciiLowerCase(file_name))) + "','" +
                   EscapeForScriptString(caption) + "','" + std::to_string(large.width) + "','" +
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
    page.WriteLine("<img class=\"nahled\" src=\"nahled/" + UrlPathText(AsciiLowerCase(file_name)) +
                   "\" width=\"" + side + "\" height=\"" + side + "\" alt=\"" +
                   EscapeForQuotedAttribute(caption) + "\"></a>");
    if (settings.nazvy) page.WriteLine("<span class=\"popisek\">" + label + "</span>");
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

std::string EscapeForQuotedAttribute(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '"') {
            out += "&quot;";
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string EscapeForScriptString(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\'') {
            out += "\\'";
        } else if (c == '"') {
            out += "&quot;";
        } else {
            out.push_back(c);
        }
    }
    return out;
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
