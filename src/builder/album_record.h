#pragma once
// The albums a tree build wrote, kept in the target's root as ".lumadrin-alba.php" (private like the build
// record: its first line ends any request for it), one line per album below the top: "album <path in hex>".
// A later build removes what it wrote of an album that is no longer in the tree.
#include <filesystem>
#include <string>
#include <vector>

namespace lumadrin {

inline constexpr const char* kAlbumListFile = ".lumadrin-alba.php";

// The albums below the top that the last tree build of `target` wrote (Windows-1250 paths); none when there
// is no list or it is damaged.
std::vector<std::string> ReadAlbumList(const std::filesystem::path& target);
// Replaces the list whole; an empty list removes the file.
void WriteAlbumList(const std::filesystem::path& target, const std::vector<std::string>& paths);

// Removes from the album at `path` below `target` what a build wrote there, as its record names it: the
// images of its photos, its pages and the look's files, and the files every gallery has (style sheet, data
// files, scripts, record); then the folders this leaves empty, the album's own included. Its discussion files
// stay, and so does everything the user put there. Nothing is done through a symbolic link.
void RemoveAlbumFiles(const std::filesystem::path& target, const std::string& path);

}  // namespace lumadrin
