#pragma once
// The PHP gallery's scripts: zobrazg.php (viewer page with the discussion), zobraz.php (viewer core) and
// vlozit.php (stores a rating). Written into the target at the end of a build in PHP mode.
// Glossary: zobraz show, vlozit insert; the words of the PHP code itself are listed in script_parts.h.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "settings/gallery_settings.h"

namespace lumadrin {

void WriteViewerPageScript(const std::filesystem::path& target, const GallerySettings& settings,
                           const std::filesystem::path& vocabulary_path);
void WriteViewerCoreScript(const std::filesystem::path& target, const GallerySettings& settings,
                           const std::filesystem::path& vocabulary_path);
void WriteRatingScript(const std::filesystem::path& target, const GallerySettings& settings);
// udaje.php, the modern viewer's data of a photo as JSON; only for a gallery of the modern look with the
// discussion on (udaje: data).
void WriteDataScript(const std::filesystem::path& target, const GallerySettings& settings);
// An album of a tree build, as the moderation page at the top of the tree lists it.
struct ModeratedAlbum {
    std::string path;   // below the top, "/" between folders (Windows-1250); "" for the top itself
    std::string title;  // Windows-1250
};

// sprava.php, the owner's moderation page; only for a gallery whose spravaheslo holds a password hash. It
// covers the discussions of `albums` (folders below `target`), or of the gallery alone when there are none.
void WriteAdminScript(const std::filesystem::path& target, const GallerySettings& settings,
                      const std::vector<ModeratedAlbum>& albums = {});
// The moderation page of a tree build, at its top: one page for every album of the tree (the top first),
// which get none of their own. Written only when spravaheslo holds a password hash.
void WriteTreeAdminScript(const std::filesystem::path& target, const GallerySettings& settings,
                          const std::vector<ModeratedAlbum>& albums);

// All three, in that order, then udaje.php where it belongs, and the moderation page when a password hash is
// set; with the discussion on, then the guards of its folder (the build made it). A gallery of the modern
// look gets the same scripts in UTF-8.
void WritePhpScripts(const std::filesystem::path& target, const GallerySettings& settings,
                     const std::filesystem::path& vocabulary_path);

// A PHP array literal for strtr() that turns Windows-1250 text into UTF-8, written in ASCII escapes.
std::string PhpWindows1250ToUtf8Table();
// The reverse: each UTF-8 character that Windows-1250 holds (from U+0080 on) to its byte.
std::string PhpUtf8ToWindows1250Table();

// A double-quoted PHP string literal of any bytes, each one outside printable ASCII (and \ " $) as a \x
// escape.
std::string PhpEscapedString(std::string_view bytes);
// A value inside a double-quoted PHP string: \ " and $ escaped.
std::string PhpStringText(const std::string& value);
// A value in the HTML part of a script: it cannot open PHP code ("<?" becomes "&lt;?").
std::string PhpPageText(const std::string& value);
// The same inside a double-quoted attribute.
std::string PhpPageAttribute(const std::string& value);
// A plain text (a title, a word of the vocabulary) as HTML text of a script: & < > " ' as references, so it
// can open neither a tag nor PHP code.
std::string PhpHtmlText(const std::string& value);
// The same, for an attribute value in either kind of quotes.
std::string PhpHtmlAttribute(const std::string& value);

}  // namespace lumadrin
