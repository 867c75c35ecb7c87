#include "php/html_head.h"
#include "php/php_scripts.h"
#include "php/script_parts.h"
#include "php/script_templates.h"
#include "platform/cp1250.h"
#include "platform/text_template.h"
#include "settings/text_helpers.h"

namespace lumadrin {
namespace {

// sprava.php (sprava: administration), the owner's moderation page, written only when the owner set a
// password; the page holds its bcrypt hash, never the password. A login (a few failed attempts an address
// per quarter of an hour, an IPv6 address counted by its /64 network, which one visitor has whole; some
// dozens for the whole gallery, however many addresses try) opens a session whose cookie is HttpOnly,
// SameSite=Strict and, on HTTPS, Secure; then every photo's view count and ratings with their date, address
// and browser, each with a delete button (a POST carrying the session's token, the rating's position and a
// digest of its line, done under the discussion file's lock, so the other lines and the counter stay byte for
// byte), and the discussion files of an earlier version that the scripts made private, with what to do with
// them. Nothing of the store shows without a login. Names of this page alone: heslo password, prihlasen
// logged in, akce action, smazat delete, odhlasit log out, otisk digest, radky lines, zprava message. The
// hash is that of the password in Windows-1250, as the settings keep it; a browser sends it in the page's
// encoding, so its UTF-8 form is tried as well. A session opens this page alone: every PHP script of the host
// shares the session store, so a session holds the digest of the page's password hash and its folder
// ($GALERIE) that made it, and is taken only where they are the same; its cookie is named after that digest
// and sent for the page's folder alone, so two galleries of one host never even share a cookie. The page
// covers the albums of $ALBA, baked in by the build (a gallery alone is the one album ""): each entry the
// album's folder below the page's own in the file system's bytes, then its path and its title in the page's
// encoding. lumadrin_album() makes an album's folder the current one, so the store's functions, which work in
// "./", work on that album's files; a request only ever picks one of these folders, never names one. The
// login attempts are counted in the top's diskuse/ alone. Names: alba albums, koren root, kde where (an
// album's folder in hex, as the delete form names it).
// The template: src/php/sablony/sprava.php.

// $ALBA of the page: the folder in UTF-8, as the build named it in the file system, then the path and the
// title in the page's encoding; every byte outside printable ASCII as an escape, so no value can end the
// string.
std::string AlbumArray(const std::vector<ModeratedAlbum>& albums, const ScriptLook& look) {
    const auto text = [&look](const std::string& cp1250) {
        return look.encoding == TextEncoding::kUtf8 ? Cp1250ToUtf8(cp1250) : cp1250;
    };
    std::string array = "array(";
    for (const ModeratedAlbum& album : albums) {
        if (array.size() > 6) array += ",";
        array += "array(" + PhpEscapedString(Cp1250ToUtf8(album.path)) + "," +
                 PhpEscapedString(text(album.path)) + "," + PhpEscapedString(text(album.title)) + ")";
    }
    return array + ")";
}

}  // namespace

void WriteAdminScript(const std::filesystem::path& target, const GallerySettings& settings,
                      const std::vector<ModeratedAlbum>& albums) {
    const ScriptLook look = ScriptLookOf(settings);
    const std::vector<ModeratedAlbum> the_gallery{ModeratedAlbum{}};
    WriteTemplateFile(target / "sprava.php",
                      TextTemplate(PhpScriptTemplate("sprava.php"))
                          .Set("charset", look.charset)
                          .Set("store functions", StoreFunctions(look))
                          .Set("password hash", settings.spravaheslo)
                          .Set("albums", AlbumArray(albums.empty() ? the_gallery : albums, look))
                          .Set("windows-1250 of utf-8", PhpUtf8ToWindows1250Table())
                          .Set("login attempts", std::to_string(kLoginAttempts))
                          .Set("gallery login attempts", std::to_string(kGalleryLoginAttempts))
                          .Set("nazev", PhpHtmlText(settings.nazev))
                          .Set("html head", HtmlHead(PhpHtmlAttribute(settings.nazev), look.charset))
                          .Set("barvatextu", ColorToHtml(settings.barvatextu)),
                      look.encoding);
}

}  // namespace lumadrin
