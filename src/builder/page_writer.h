#pragma once
// The gallery pages index.html and strana<N>.html (strana: page): head with the pop-up script, navigation
// bar, the table of thumbnail cells and the foot.
#include <cstddef>
#include <filesystem>
#include <string>

#include "builder/image_derivation.h"
#include "settings/gallery_settings.h"

namespace lumadrin {

class TextFileWriter;

// What the page writers need besides the settings.
struct PageContext {
    std::filesystem::path vocabulary_path;  // the page vocabulary file, read anew for every line with a word
    std::string date;                       // today in the user's short date form (Windows-1250)
    std::size_t image_count = 0;            // the length of the source list
};

// 1 in single-page mode; else the images divided by rows x columns, rounded up (0 with no images).
int PageCount(const GallerySettings& settings, std::size_t image_count);

void WritePageHeader(TextFileWriter& page, const GallerySettings& settings, const PageContext& context);

// The row break when due, the cell's opening tag and the link (without a line end). `exif_line` is the link
// form of the EXIF line, used when `php` and `exif` are on.
void WriteCellOpening(TextFileWriter& page, const GallerySettings& settings, std::size_t index,
                      const std::string& file_name, const std::string& caption, FittedSize large,
                      const std::string& page_name, const std::string& exif_line);

// The thumbnail tag (completing the link's line), the label when `nazvy` is on, the cell's closing tag.
void WriteCellClosing(TextFileWriter& page, const GallerySettings& settings, const std::string& file_name,
                      const std::string& caption, const std::string& label, std::int32_t thumbnail_side);

// Closes the table and the page; `page_number` counts from 1.
void WritePageFooter(TextFileWriter& page, const GallerySettings& settings, const PageContext& context,
                     int page_number);

// Captions, titles, labels and file names are plain text: each is escaped for the place it is written into.
std::string EscapeForHtmlText(const std::string& text);         // & < > as entities
std::string EscapeForQuotedAttribute(const std::string& text);  // & < > " ' as entities
// For a JS string literal in quotes of either kind: \ ' " and line breaks get a backslash, and "</" becomes
// "<\/" so that the text cannot end a script block.
std::string EscapeForScriptString(const std::string& text);
// A JS string literal inside a quoted attribute (the pop-up call): the attribute's value is decoded before
// the script runs, so the script escape comes first, the attribute escape on top.
std::string ScriptStringInAttribute(const std::string& text);
std::string EscapeForQueryValue(const std::string& text);  // % & # + " and control bytes as %XX
// A file name as part of a relative address: the bytes that would end or change a path (% # ? ' " \) as %XX;
// letters, Czech ones included, stay as they are.
std::string UrlPathText(const std::string& name);

}  // namespace lumadrin
