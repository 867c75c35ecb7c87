/*
 * Produces the gallery's stylzfk.css by filling a text template with values taken from the
 * settings and writing it into the build folder. The classic look uses the sheet embedded here,
 * written as Windows-1250 to match its @charset line. The modern look takes its own template and
 * is written as UTF-8. Both looks receive the same set of values, including several that only the
 * modern template names (thumbnail side, columns, frame).
 */
#include "builder/style_sheet.h"

#include "looks/look_files.h"
#include "php/program_identity.h"
#include "platform/text_file.h"
#include "platform/text_template.h"
#include "settings/text_helpers.h"

namespace lumadrin {
namespace {

// Spacing differs from rule to rule (a blank after "color:" or not); keep it exactly as it stands.
constexpr std::string_view kStyleSheet = R"(@charset "windows-1250";
/* autor: Lumadrin, {{home page host}} */
body{
 background-color:{{page background}};
 font-family: Arial, sans-serif;
 margin: 30px 10px 30px 10px;
}

h1,h2{
	color:{{text colour}};
	text-decoration: none;
}

h3,h4,h5{
	color:{{text colour}};
	text-decoration: none;
}

span{
	color:{{text colour}};
	font-size: 10px;
}

span.popisek{
	color:{{text colour}};
	font-size: 10px;
	width: {{thumbnail size text}}px;
	text-align: center;
	display: block;
}

#obsahg{
	border: thin solid {{text colour}};
	padding: 10px 10px 10px 10px;
	width: {{page width}}px;
}
#fotophp{
	border: none;
	padding: 0px 0px 0px 0px;
	width: {{page width}}px;
}
table{
	margin: 0px 0px 0px 0px;
	padding: 0px 0px 0px 0px;
}

a{
	cursor: pointer;
	color: {{text colour}};
	text-decoration: none;
}
a:hover{
	color: {{text colour}};
	text-decoration: underline;
}
p{
	font-size: 14px;
	color: {{text colour}};
	text-align: justify;
}
div.nbar{
	font-size: 18px;
	color: {{text colour}};
	text-align: center;
	margin: 8px 0px 8px 0px;
}
span.ndiskuse{
	font-size: 14px;
}
div.hr1{
	font-size: 14px;
	font-weight: bold;
	color: {{text colour}};
	background-color: {{thumbnail background}};
}
div.hr2{
	font-size: 14px;
	font-weight: normal;
	color: {{text colour}};
	background-color: {{page background}};
}
img{
	border: none;
	padding: 0px 0px 0px 0px;
	margin: 0px 0px 0px 0px;
}
img.nahled{
{{?ramecek}}	border: solid 1px {{text colour}};
{{?bez ramecku}}	border: none;
}

)";

}  // namespace

// The one HasModernLook answer chooses both the template and the output encoding, so the two
// always agree with each other.
void WriteStyleSheet(const std::filesystem::path& folder, const GallerySettings& settings) {
    // The modern look's rules stand in its own style sheet; this one gives them the gallery's colours and
    // sizes.
    const bool modern = HasModernLook(settings);
    // "thumbnail size text" puts velikostnahledu into the caption width exactly as it is stored,
    // while "thumbnail side" gets its integer form through ToInteger. "ramecek" and "bez ramecku"
    // are always set to opposite values, so img.nahled keeps either the solid frame line or the
    // border: none line.
    WriteTemplateFile(folder / "stylzfk.css",
                      TextTemplate(modern ? ModernLookTemplate("stylzfk.css") : kStyleSheet)
                          .Set("home page host", kHomePageHost)
                          .Set("page background", ColorToHtml(settings.pozadistranky))
                          .Set("text colour", ColorToHtml(settings.barvatextu))
                          .Set("thumbnail background", ColorToHtml(settings.pozadinahledu))
                          .Set("thumbnail size text", settings.velikostnahledu)
                          .Set("page width", std::to_string(settings.sirkastranky))
                          .Set("thumbnail side", std::to_string(ToInteger(settings.velikostnahledu)))
                          .Set("columns", std::to_string(settings.sloupce))
                          .Set("frame", settings.ramecek ? "1" : "0")
                          .When("ramecek", settings.ramecek)
                          .When("bez ramecku", !settings.ramecek),
                      modern ? TextEncoding::kUtf8 : TextEncoding::kWindows1250);
}

}  // namespace lumadrin
