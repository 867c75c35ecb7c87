#pragma once
// The gallery pages index.html and strana<N>.html (strana: page): head, navigation bar, the thumbnails and
// the foot, filled into the templates of the gallery's look (the classic table with a pop-up per photo, or
// the modern grid with its in-page viewer).
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "builder/image_derivation.h"
#include "platform/text_file.h"
#include "settings/gallery_settings.h"

namespace lumadrin {

class TextFileWriter;

// An album as a page of another album links it: the way there, its title, its cover and its photos.
struct AlbumLink {
    std::string title;              // Windows-1250
    int up = 0;                     // folders up from the page's album
    std::vector<std::string> down;  // then these folders down (Windows-1250 names)
    // The cover thumbnail: the folders from the page's album down to the album it belongs to, and its derived
    // name (empty: no cover); its high-density side (0: none).
    std::vector<std::string> cover_down;
    std::string cover_name;
    std::int32_t cover_2x_side = 0;
    FittedSize cover_large{};  // its large images' sizes ({0, 0}: none)
    FittedSize cover_large_2x{};
    std::size_t photos = 0;  // in the album and every album below it
};

// The album pages' part of a page of an album of a tree: the way back to the top, and the albums below it.
struct AlbumNavigation {
    std::vector<AlbumLink> path;    // from the top down to the album's parent
    std::string title;              // the album's own
    std::vector<AlbumLink> albums;  // below it, listed page by page before its photos
};

// What the page writers need besides the settings.
struct PageContext {
    std::filesystem::path vocabulary_path;   // the page vocabulary file, read anew for every line with a word
    std::string date;                        // today in the user's short date form (Windows-1250)
    std::size_t image_count = 0;             // the length of the source list
    const AlbumNavigation* album = nullptr;  // an album of a tree; null for a gallery of one folder
};

// "1 fotografie", "3 fotografie", "12 fotografií" (Windows-1250).
std::string PhotoCountText(std::size_t count);

// 1 in single-page mode; else the images divided by rows x columns, rounded up (0 with no images).
int PageCount(const GallerySettings& settings, std::size_t image_count);
// The photos (and the albums) a page holds in multi-page mode: rows x columns.
std::size_t PhotosPerPage(const GallerySettings& settings);
// The pages of a gallery: those of its photos or, for an album page that lists more albums than photos, those
// of its albums (each page lists as many albums as it holds photos).
int PageCountOf(const GallerySettings& settings, const PageContext& context);

// How the pages of the gallery's look are stored: Windows-1250 for the classic look, UTF-8 for the modern.
TextEncoding PageEncoding(const GallerySettings& settings);

// Everything up to the grid of thumbnails: the head, the title and, with several pages, the links to them;
// `page_index` (from 0) is the page being written.
void WritePageHeader(TextFileWriter& page, const GallerySettings& settings, const PageContext& context,
                     int page_index = 0);

// What a thumbnail's cell shows.
struct PageCell {
    std::size_t index = 0;          // of the photo in the gallery, from 0
    std::size_t place_on_page = 0;  // from 0
    std::string file_name;          // as listed; its derived form names the images
    std::string caption;            // alt text, pop-up title and viewer caption
    std::string label;              // under the thumbnail (already cut), when nazvy is on
    FittedSize large{};             // the large image's size
    FittedSize large_2x{};          // the high-density large image's size; {0, 0}: none
    std::int32_t thumbnail_side = 0;
    std::int32_t thumbnail_2x_side = 0;  // 0: no high-density thumbnail
    std::string page_name;               // the page the cell is on (the PHP viewer's way back)
    std::string exif_line;               // the link form of the EXIF line, used when php and exif are on
};

// One thumbnail: in the classic look the row break when due and a table cell whose link opens the pop-up
// (or the PHP viewer page), in the modern look an item of the grid whose link opens the in-page viewer.
void WriteCell(TextFileWriter& page, const GallerySettings& settings, const PageCell& cell);

// From the end of the grid to the end of the page; `page_number` is what the classic footer shows (from 1).
void WritePageFooter(TextFileWriter& page, const GallerySettings& settings, const PageContext& context,
                     int page_number, int page_index = 0);

// A photo as the modern look's viewer shows it.
struct ViewerPhoto {
    std::string file_name;  // as listed; its derived form names the images
    std::string caption;
    std::string exif_line;  // caption-file form; empty for none
    FittedSize large{};
    FittedSize large_2x{};  // {0, 0}: no high-density image
};

// fotografie.js of the modern look: the gallery's photos for the viewer of every page (so that it walks the
// whole gallery), its title, the album's title (an album below the top of a tree), whether the PHP scripts
// are there and the words of the page vocabulary, as one JSON value assigned to window.lumadrinGalerie.
// UTF-8.
void WritePhotoListScript(const std::filesystem::path& path, const GallerySettings& settings,
                          const PageContext& context, const std::vector<ViewerPhoto>& photos);

// A JSON string literal of a text (Windows-1250 bytes kept): " \ and control bytes escaped.
std::string JsonString(const std::string& text);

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
// The same for an address in a srcset list, which is split at spaces and commas: those (and control bytes)
// as %XX too.
std::string UrlPathTextInList(const std::string& name);

}  // namespace lumadrin
