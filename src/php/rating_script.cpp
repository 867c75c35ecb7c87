#include "php/html_head.h"
#include "php/php_scripts.h"
#include "php/program_identity.h"
#include "php/script_parts.h"
#include "php/script_templates.h"
#include "platform/text_file.h"
#include "platform/text_template.h"
#include "settings/text_helpers.h"

namespace lumadrin {
namespace {

// Stores a rating posted by the viewer's form, and only that: a GET stores nothing (405, with the way back);
// a post from another site (its Origin, else its Referer, names another host), without the form's valid
// signature (of the photo and the time the form was made, hours old at most), or with the field people never
// fill, is refused with a plain message. An address may rate a few times a minute and some dozens a day; more
// is refused. Line breaks and "~" are stored as character references, so a rating is always one stored line
// of four fields and shows as typed; a rating of blanks only is refused. A rating adds no view. A photo
// uploaded without its discussion file gets one here, under the lock. The page says the rating was sent only
// when its line was written; a line written only in part (a full disk) is taken back, so the next rating
// starts a line of its own. The owner's mail goes out only for a stored rating, and at most so many an hour;
// the next mail says how many ratings came without one. It is plain text in the gallery's encoding with an
// encoded subject, cut into encoded words on character boundaries; a host without mail() still stores the
// rating. In a gallery that answers JSON, a post with udaje=1 (the modern viewer's fetch) gets the same
// checks and the same messages as JSON, {"ok":true,"zprava":...} or {"ok":false,"zprava":...}, with a status
// that says why: 405 not posted, 403 not from the gallery's form, 400 empty, 429 too many, 404 no such photo,
// 500 not written or no secret to check the form by (diskuse/ cannot be written); the page of a refusal has
// the same status (the page is buffered, so that a refusal found further down still sets it). The form names
// its photo ("fotka", the name of its discussion file without ".php", which the signature covers), so a
// rebuild that moved the photo in the order changes nothing, and a photo no longer in the gallery gets no
// rating. The title, caption and EXIF line of the page and of the owner's mail come from the gallery itself
// (the baked title, popisky.txt), never from the post; the mail names the photo's file. Names of this script
// alone: ulozeno stored, konec end, kod status, zacatek beginning, komu to, predmet subject, kus piece, zpet
// the way back, hostitel host, puvod origin, odkud where from, posta mail, bezposty without mail, udaje data
// (a JSON answer).
// The template: src/php/sablony/vlozit.php.

// Ratings are mailed only to an address that can be one: more than five characters with "@" and ".".
bool MailsRatings(const std::string& email) {
    return email.size() > 5 && email.find('@') != std::string::npos && email.find('.') != std::string::npos;
}

// The subject's text cut into pieces of whole characters that each make an encoded word of at most 75
// characters: 42 bytes of Windows-1250, 10 characters of UTF-8 (at most 40 bytes).
std::string SubjectPieces(const ScriptLook& look) {
    if (look.encoding == TextEncoding::kUtf8)
        return "(preg_match_all('/.{1,10}/su',htmlspecialchars_decode($nadpis,ENT_QUOTES),$kusy)"
               "?$kusy[0]:array())";
    return "str_split(htmlspecialchars_decode($nadpis,ENT_QUOTES),42)";
}

// The mail's text in lines of at most 998 bytes, as mail allows; in UTF-8 a word is broken only between
// characters, every 240 (at most 960 bytes).
std::string WrappedText(const ScriptLook& look) {
    if (look.encoding == TextEncoding::kUtf8)
        return "wordwrap(preg_replace('/\\S{240}(?=\\S)/u',\"$0\\n\",$text),998,\"\\n\",false)";
    return "wordwrap($text,998,\"\\n\",true)";
}

}  // namespace

void WriteRatingScript(const std::filesystem::path& target, const GallerySettings& settings) {
    const ScriptLook look = ScriptLookOf(settings);
    WriteTemplateFile(target / "vlozit.php",
                      TextTemplate(PhpScriptTemplate("vlozit.php"))
                          .Set("charset", look.charset)
                          .Set("nazev", PhpHtmlText(settings.nazev))
                          .Set("nazev in php", PhpStringText(PhpHtmlText(settings.nazev)))
                          .Set("html head", HtmlHead(PhpHtmlAttribute(settings.nazev), look.charset, "cs"))
                          .Set("photo file function", PhotoFileFunction(look))
                          .Set("barvatextu", ColorToHtml(settings.barvatextu))
                          .Set("request values", RequestValueLines(look))
                          .Set("store functions", StoreFunctions(look))
                          .Set("json function", std::string(JsonFunction()))
                          .When("json", look.json_answers)
                          .Set("subject pieces", SubjectPieces(look))
                          .Set("wrapped text", WrappedText(look))
                          .Set("discussion file", std::string(DiscussionFileLines()))
                          .Set("token lifetime", std::to_string(kFormLifetimeSeconds))
                          .Set("ratings a minute", std::to_string(kRatingsAMinute))
                          .Set("ratings a day", std::to_string(kRatingsADay))
                          .Set("mails an hour", std::to_string(kMailsAnHour))
                          .Set("mails", MailsRatings(settings.email) ? "true" : "false")
                          .Set("hidden fields", std::string(HiddenFieldLines()))
                          .Set("longest rating", std::to_string(kLongestRating))
                          .Set("email", PhpStringText(settings.email))
                          .When("email", MailsRatings(settings.email)),
                      look.encoding);
}

}  // namespace lumadrin
