#pragma once
// The names a build gives the files and folders it writes, and the rules that tell whether a name read back
// from the target (from a record, the album list or a journal) is one the build itself could have written
// there. Such files are input like any other: a name that breaks these rules makes the whole file foreign,
// and nothing is removed or replaced on its word.
#include <string>
#include <string_view>

namespace lumadrin {

// The folders of the high-density images and of the modern look's own files.
inline constexpr const char* kLargeImage2xFolder = "original2x";
inline constexpr const char* kThumbnail2xFolder = "nahled2x";
inline constexpr const char* kLookFolder = "vzhled";
// The modern look's list of the gallery's photos, read by its viewer on every page.
inline constexpr const char* kPhotoListScript = "fotografie.js";
// The modern viewer's PHP answer: a photo's views and ratings.
inline constexpr const char* kViewerDataScript = "udaje.php";

// The folders a gallery writes into.
inline constexpr const char* kGalleryFolders[] = {"original",          "nahled",           "diskuse",
                                                  kLargeImage2xFolder, kThumbnail2xFolder, kLookFolder};

// Page `number` of a gallery (from 0): index.html, strana1.html, ...
std::string PageName(std::size_t number);

// Whether a name (Windows-1250, any letter case) is one a gallery gives a folder or file of its own, so that
// an album folder of that name would stand where they go: original, nahled, diskuse, the pages, the scripts,
// the data files, and every name beginning with ".lumadrin".
bool IsGalleryName(std::string_view cp1250_name);

// A derived image name: one path component, not hidden, without upper-case A-Z, ending in .jpg or .jpeg.
bool IsDerivedImageName(std::string_view name);

// A relative album path below the top: components joined by "/", each a name an album folder may have (not
// hidden, not a gallery name, no "\" or NUL).
bool IsAlbumPath(std::string_view path);

// A file of the gallery's root that the record names besides the images: a page, the moderation page, the
// modern look's photo list, its viewer data script or one of its files in vzhled/.
bool IsRecordedFileName(std::string_view name);

}  // namespace lumadrin

#include <filesystem>

namespace lumadrin {

// Removes the file `name` (Windows-1250; "vzhled/galerie.css" for a file of the look's folder) of `subfolder`
// ("" for `folder` itself) when it is a regular file reached through real folders only: a link standing at
// any step, or at the file, is not ours and stays (best effort).
void RemoveFileOfFolder(const std::filesystem::path& folder, const std::string& subfolder,
                        const std::string& name);

// Removes the scratch files and folders a killed run left in a gallery's folder and in its own folders. Only a
// run that wrote its journal first makes images: without `image_folders` (no journal was found) the folders of
// the images and of the look, which hold nothing else of a run's, are not looked through.
void RemoveScratchFilesOfGallery(const std::filesystem::path& folder, bool image_folders = true);

}  // namespace lumadrin
