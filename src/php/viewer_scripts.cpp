#include "php/php_scripts.h"
#include "php/script_parts.h"
#include "php/script_templates.h"

#include "php/discussion_store.h"
#include "php/html_head.h"
#include "php/program_identity.h"
#include "platform/password_hash.h"
#include "platform/text_file.h"
#include "platform/text_template.h"
#include "settings/page_vocabulary.h"
#include "settings/text_helpers.h"

namespace lumadrin {
namespace {

// Line $uk of popisky.txt names the photo, and its derived name (A-Z lower-cased) gives its files in
// original/ and nahled/, and those of its neighbours: nothing depends on a listing of the folders, so
// leftover files and the server's sort order cannot shift a photo. The heading is the gallery's title as the
// build baked it, the caption and the EXIF line those of the photo's line: nothing a link carries is shown
// (links of earlier versions still carry "popis", "exif" and "nadpis", which are ignored). A line popisky.txt
// lacks (or a gallery without one) shows no photo and empty texts. An index past the last photo, of any
// length, is only ever compared. A photo's alt text (the neighbours' thumbnails' too) is its caption, or its
// file name.
// The template: src/php/sablony/zobraz.php.

// Only a GET is a view (link checkers send HEAD), and not the return from the rating page ("zpet"), whose
// viewer page the visitor has seen; a request that does not count shows the stored count. The form carries
// its photo's name ("fotka"), its time and their signature ("cas", "podpis") and a field people never see and
// so never fill ("web"), which vlozit.php checks. The rating form posts, so a long
// rating meets no limit of the request line. Visitors see the date and the text of each rating; the address
// and the browser stay in the file.
// The template: src/php/sablony/zobrazg.php.

// A word of the vocabulary, echoed as HTML from a double-quoted PHP string.
std::string Word(const char* key, const std::filesystem::path& vocabulary_path) {
    return PhpStringText(PhpHtmlText(LookupPageWord(key, vocabulary_path)));
}

}  // namespace

void WriteViewerCoreScript(const std::filesystem::path& target, const GallerySettings& settings,
                           const std::filesystem::path& vocabulary_path) {
    const ScriptLook look = ScriptLookOf(settings);
    WriteTemplateFile(target / "zobraz.php",
                      TextTemplate(PhpScriptTemplate("zobraz.php"))
                          .Set("request values", RequestValueLines(look))
                          .Set("photo file function", PhotoFileFunction(look))
                          .Set("velikostobrazku", PhpStringText(PhpHtmlAttribute(settings.velikostobrazku)))
                          .Set("nazev", PhpStringText(PhpHtmlText(settings.nazev)))
                          .Set("predchozi", Word("predchozi", vocabulary_path))
                          .Set("zpet", Word("zpet", vocabulary_path))
                          .Set("dalsi", Word("dalsi", vocabulary_path))
                          .When("bez nazvu galerie", !settings.nazevgalerie)
                          .When("bez nazvu obrazku", !settings.nazevobrazku)
                          .When("nahledy", settings.nahledypruchozi),
                      look.encoding);
}

void WriteViewerPageScript(const std::filesystem::path& target, const GallerySettings& settings,
                           const std::filesystem::path& vocabulary_path) {
    const ScriptLook look = ScriptLookOf(settings);
    WriteTemplateFile(target / "zobrazg.php",
                      TextTemplate(PhpScriptTemplate("zobrazg.php"))
                          .Set("charset", look.charset)
                          .Set("nazev", PhpHtmlText(settings.nazev))
                          .Set("html head", HtmlHead(PhpHtmlAttribute(settings.nazev), look.charset, "cs"))
                          .Set("barvatextu", ColorToHtml(settings.barvatextu))
                          .Set("store functions", StoreFunctions(look))
                          .Set("discussion file", std::string(DiscussionFileLines()))
                          .Set("hidden fields", std::string(HiddenFieldLines()))
                          .Set("view counter", std::string(ViewCounterLines()))
                          .Set("hodnoceni", Word("hodnoceni", vocabulary_path))
                          .Set("zobrazeno", Word("zobrazeno", vocabulary_path))
                          .Set("odeslat", PhpHtmlAttribute(LookupPageWord("odeslat", vocabulary_path)))
                          .Set("longest rating", std::to_string(kLongestRating))
                          .Set("sirkastranky", std::to_string(settings.sirkastranky)),
                      look.encoding);
}

void WritePhpScripts(const std::filesystem::path& target, const GallerySettings& settings,
                     const std::filesystem::path& vocabulary_path) {
    WriteViewerPageScript(target, settings, vocabulary_path);
    WriteViewerCoreScript(target, settings, vocabulary_path);
    WriteRatingScript(target, settings);
    if (ScriptLookOf(settings).json_answers) WriteDataScript(target, settings);
    if (IsAdminPasswordHash(settings.spravaheslo)) WriteAdminScript(target, settings);
    if (settings.diskuse) WriteDiscussionFolderGuards(target);
}

void WriteTreeAdminScript(const std::filesystem::path& target, const GallerySettings& settings,
                          const std::vector<ModeratedAlbum>& albums) {
    if (IsAdminPasswordHash(settings.spravaheslo)) WriteAdminScript(target, settings, albums);
}

}  // namespace lumadrin
