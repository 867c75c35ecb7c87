#pragma once
// The albums a tree build wrote, kept in the target's root as ".lumadrin-alba.php" (private like the build
// record: its first line ends any request for it), one line per album below the top: "album <path in hex>".
// A later build removes what it wrote of an album that is no longer in the tree.
#include <cstddef>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace lumadrin {

inline constexpr const char* kAlbumListFile = ".lumadrin-alba.php";
// Ten thousand albums take about a megabyte; a larger file is no list of ours.
inline constexpr std::size_t kLargestAlbumList = 16u << 20;

struct AlbumList {
    std::vector<std::string> paths;  // the albums below the top (Windows-1250 paths)
    // A file that is damaged, too large or names a path no album can have: no album is removed on its word.
    bool foreign = false;
};

// The albums below the top that the last tree build of `target` wrote; none when there is no list.
AlbumList ReadAlbumList(const std::filesystem::path& target);
AlbumList AlbumListFromText(std::string_view text);
// Replaces the list whole; an empty list removes the file.
void WriteAlbumList(const std::filesystem::path& target, const std::vector<std::string>& paths);

// Removes from the album at `path` below `target` what a build wrote there: the images its record or
// `journal_photos` (of a run that was killed) name, and, when a record of ours is there, its pages, the look's
// files and the files every gallery has (style sheet, data files, scripts, record); then the folders this
// leaves empty, the album's own included. Its discussion files stay, and so does everything the user put
// there. Nothing is done through a symbolic link, and nothing for a path that is no album path.
void RemoveAlbumFiles(const std::filesystem::path& target, const std::string& path,
                      const std::set<std::string>& journal_photos = {});

}  // namespace lumadrin
