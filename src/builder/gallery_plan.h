#pragma once
// What a build will do, decided before it writes anything: every path absolute, every name derived, every
// caption and label found, every size parsed, every photo's page known, and every check that needs no
// decoding made. The run only walks the plan; a plan that cannot be made leaves the target as it was.
// Glossary of the gallery's files: original/ large images, nahled/ thumbnails, strana<N>.html page N,
// popisky.txt captions, diskuse/ discussion files, nastaveni.ini the settings used.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "builder/gallery_names.h"
#include "builder/image_derivation.h"
#include "php/caption_data_file.h"
#include "platform/error.h"
#include "settings/gallery_settings.h"

namespace lumadrin {

class CaptionTable;
class SourceImageList;

// The target folder text is empty ("Cesta není platná.") or names no usable folder ("Cesta není platná: "
// and the text).
class TargetUnusable : public Failure {
  public:
    using Failure::Failure;
};

struct PlannedPhoto {
    std::string name;  // as listed (Windows-1250): the pages' file name and alt text
    // Absolute, as the file system spells it: a string, for a path object holds each of its folders once
    // more, several times the bytes over the photos of a large tree.
    std::string source;
    std::string derived_name;  // the name in original/ and nahled/: A-Z lower-cased (Windows-1250)
    std::string caption;       // the caption the pages show (the name when the table has none)
    std::string label;         // the caption cut for under the thumbnail
    std::size_t page = 0;      // index into GalleryPlan::pages
};

struct PlannedPage {
    std::string name;            // index.html, strana1.html, ...: also written into the PHP links
    std::filesystem::path path;  // absolute
};

// A photo of the list, or a folder of a tree, that the gallery leaves out, and why (Windows-1250).
struct LeftOutPhoto {
    std::string name;  // a photo's name, or a folder's path below the source ("2025/Sníh")
    std::string reason;
    // The name (the path) as the disk spells it, UTF-8, when Windows-1250 cannot hold it: `name` then shows
    // '?' where the disk has a character Windows-1250 lacks, and the warning shows this one.
    std::string real_name = {};
    bool folder = false;
};

struct GalleryPlan {
    GallerySettings settings;      // as given; the writers read their options from it
    std::filesystem::path source;  // absolute
    std::filesystem::path target;  // absolute, an existing folder
    DerivationParams derivation;   // the parsed sizes, the qualities, the canvas colour
    std::size_t photos_per_page = 1;
    bool exif_lines = false;        // read each photo's EXIF line (exif on, PHP or not: popisky.txt has it)
    bool exif_in_links = false;     // the pages' viewer links carry it (php and exif on)
    bool discussion_files = false;  // php and diskuse on
    bool turn_photos = false;       // otocit on: each photo turned upright by its EXIF orientation
    bool skip_damaged = false;      // vynechat on: a damaged photo is left out instead of ending the run
    bool modern = false;            // vzhled=moderni: UTF-8 pages, an in-page viewer, high-density images
    std::string album_path;         // of an album of a tree: its folder below the source ("2025/Vánoce")
    std::vector<PlannedPhoto> photos;
    std::vector<PlannedPage> pages;        // at least index.html
    std::vector<CaptionRow> caption_rows;  // the rows of popisky.txt, in table order
    std::vector<LeftOutPhoto> left_out;    // in list order

    // The page that the `k`-th photo of the gallery goes to (from 0), and the pages of a gallery of `count`
    // photos (at least index.html). The run paginates the photos it finally holds: a damaged photo left out
    // moves the later ones up.
    std::size_t PageOfPhoto(std::size_t k) const;
    std::vector<PlannedPage> Pages(std::size_t count) const;
    // How many pages `count` photos (or albums) take.
    std::size_t PageCount(std::size_t count) const;
    // The page number the footer of page `page` shows (from 1) in a gallery of `count` photos; the last
    // page's counts pages from the last photo, as the navigation bar of a multi-page gallery does.
    int FooterNumber(std::size_t page, std::size_t count) const;

    // Where a photo's large image and thumbnail go (original/ and nahled/ of the target, by derived name).
    std::filesystem::path LargeImagePath(const PlannedPhoto& photo) const;
    std::filesystem::path ThumbnailPath(const PlannedPhoto& photo) const;
    // The same for the high-density images of the modern look (original2x/ and nahled2x/).
    std::filesystem::path LargeImage2xPath(const PlannedPhoto& photo) const;
    std::filesystem::path Thumbnail2xPath(const PlannedPhoto& photo) const;
};

// Makes the plan of a build from the settings, the list of photos and the caption table. Throws
// TargetUnusable for a target that is no folder, and Failure with the message of the first refusal: a
// missing source folder, a size that is no positive number, the source being one of the gallery's own
// folders, original/, nahled/ or diskuse/ being a symbolic link or no folder (or a folder standing where a
// file of the gallery goes), a listed photo no longer in the folder, a list none of whose photos can be in
// the gallery, or no photo at all for a target that holds a gallery. Other photos that cannot be in it are
// not refusals: they go to `left_out`.
// An album of a folder tree is planned as a gallery of its own, with `album_path` its folder below the
// source: its target folder may not be there yet (the run makes it, so it must be no link and no file), and
// it may hold no photo of its own (it then lists only its albums).
GalleryPlan PlanGallery(const GallerySettings& settings, const SourceImageList& images,
                        const CaptionTable& captions, const std::string* album_path = nullptr);

// The warning that lists the photos and then the folders left out, one per line, each name as the disk spells
// it (NameForMessage); empty when there are none (Windows-1250).
std::string LeftOutWarning(const std::vector<LeftOutPhoto>& left_out);

// Whether `target` holds a gallery's first page (a file or a link named index.html).
bool TargetHoldsGallery(const std::filesystem::path& target);

// The refusal of a build that would write an empty gallery over the one in `target` (Windows-1250).
std::string EmptyGalleryMessage(const std::filesystem::path& target);

// The label under a thumbnail: the caption cut to velikostnahledu / 5 - 3 bytes, "..." when more than three
// bytes were cut.
std::string ThumbnailLabel(const std::string& caption, std::int32_t thumbnail_side);

}  // namespace lumadrin
