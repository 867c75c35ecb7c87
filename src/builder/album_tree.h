#pragma once
// The albums of a gallery built from a folder tree (alba on): the source folder and every folder below it, at
// any depth, that holds photos or albums. Each becomes a gallery of its own in the same folder below the
// target, and the album pages lead from the top down to it and back.
//
// Skipped: hidden folders (a "." first), folders reached through a symbolic link (so no loop), the target
// and everything in it when it lies inside the source, the gallery's own folders (original, nahled, ...) in a
// folder that is its own album's target, and empty folders. A folder whose name the gallery cannot hold (one
// Windows-1250 lacks even composed, that of a folder or file a gallery writes itself, "nahled" say, or a
// second spelling of a sibling's name) or that the system will not read (too long a path, no permission) is
// left out with its reason, as a photo would be. Names are taken composed (NFC): a folder copied from a Mac
// is the album its composed twin would be, its source folder spelt as the disk has it.
//
// Each source folder may keep a caption list file, popisky-alba.txt (the format of every caption list: lines
// "name~caption"; a build writes no file of that name, so the target may be the source folder). Besides the
// captions of its photos it may hold two lines of its own: ".nazev~<title>", the album's title in place of
// its folder name, and ".obal~<photo name>", the photo whose thumbnail stands for the album on the album
// pages (by default its first photo, or the cover of its first album when it has no photos of its own).
#include <cstddef>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "builder/caption_table.h"
#include "builder/gallery_plan.h"
#include "builder/source_list.h"

namespace lumadrin {

class FileNameCollator;

inline constexpr const char* kAlbumCaptionFile = "popisky-alba.txt";
inline constexpr std::size_t kNoAlbum = std::numeric_limits<std::size_t>::max();

struct Album {
    std::string path;              // below the source, "/" between folders (Windows-1250); "" for the top
    std::filesystem::path source;  // absolute
    std::string title;             // the folder's name, unless its caption file gives another (Windows-1250)
    std::string cover;             // the photo that stands for the album, when its caption file names one
    SourceImageList photos;
    CaptionTable captions;  // its photos' rows, with the captions of its caption file
    std::size_t parent = kNoAlbum;
    std::vector<std::size_t> children;  // in name order
    std::size_t photos_below = 0;       // its own photos and those of every album below it
};

struct AlbumTree {
    std::vector<Album> albums;           // the top first, then depth first, each folder's albums by name
    std::vector<LeftOutPhoto> left_out;  // folders and photos the gallery cannot hold: their path and why
    std::size_t PhotoCount() const { return albums.empty() ? 0 : albums.front().photos_below; }
};

// Reads the tree below `source` (an absolute folder). Throws Failure for a caption file that cannot be read
// (too large, unreadable), naming it, and for a source folder that exists but cannot be read.
AlbumTree ReadAlbumTree(const std::filesystem::path& source, const std::filesystem::path& target,
                        const FileNameCollator& collator);

// The album whose photo stands for `album` on the album pages and that photo's index among its photos:
// its cover when it has one, else its first photo, else the cover of its first album that has one.
struct AlbumCover {
    std::size_t album = kNoAlbum;
    std::size_t photo = 0;
};
AlbumCover CoverOf(const AlbumTree& tree, std::size_t album);

// The caption file of a folder, read: the captions of `photos` (seeded from their names) and the title and
// cover lines. Missing file: the seeded captions, no title, no cover.
void ReadAlbumCaptions(const std::filesystem::path& folder, const SourceImageList& photos,
                       CaptionTable& captions, std::string& title, std::string& cover);

// Saves the captions of an album into its folder's caption file: the title and cover lines first (when set),
// then a line per row.
void SaveAlbumCaptions(const std::filesystem::path& folder, const CaptionTable& captions,
                       const std::string& title, const std::string& cover);

}  // namespace lumadrin
