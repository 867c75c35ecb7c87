#include "looks/look_files.h"
#include "php/php_scripts.h"
#include "php/script_parts.h"
#include "platform/text_template.h"

namespace lumadrin {

// udaje.php answers the modern viewer's GET for photo "uk" with what zobrazg.php shows of it, as JSON: the
// view counted exactly as zobrazg.php counts it (a GET that is not the return from a rating, "zpet"), whether
// it could be written ("zapsano"), the count ("zobrazeno"; the stored one when nothing was counted), each
// rating's date and text as the visitor typed it (the references and HTML escapes of the store undone: the
// viewer shows it as text), and the time and signature of a rating form ("cas", "podpis"). No address or
// browser is ever in it. An index past the last photo is answered 404, without making a file; anything but a
// GET 405.
void WriteDataScript(const std::filesystem::path& target, const GallerySettings& settings) {
    const ScriptLook look = ScriptLookOf(settings);
    WriteTemplateFile(target / "udaje.php",
                      TextTemplate(ModernLookTemplate("udaje.php"))
                          .Set("json function", std::string(JsonFunction()))
                          .Set("request values", RequestValueLines(look))
                          .Set("store functions", StoreFunctions(look))
                          .Set("discussion file", std::string(DiscussionFileLines()))
                          .Set("view counter", std::string(ViewCounterLines())),
                      look.encoding);
}

}  // namespace lumadrin
