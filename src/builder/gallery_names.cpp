/*
 * Names the pages and judges, by fixed lists and byte rules, whether a name read back from a
 * target is one the build writes. The removal helpers walk a name one folder at a time and stop at
 * any step that is not a real folder, then sweep scratch files from the gallery folder and its
 * subfolders.
 */
#include "builder/gallery_names.h"

#include <charconv>

#include "builder/album_tree.h"
#include "looks/look_files.h"
#include "builder/source_list.h"
#include "platform/ascii.h"
#include "platform/regular_file.h"
#include "platform/text_file.h"

namespace lumadrin {
namespace {

// One path component of ours: not empty, not hidden (so never "." or ".."), no separator of any system, no
// NUL, no line break.
bool IsPlainComponent(std::string_view name) {
    // The five-byte view keeps the NUL in the set; a plain C string would end there.
    return !name.empty() && name.front() != '.' && name.find_first_of(std::string_view("/\\\0\r\n", 5)) ==
                                                      std::string_view::npos;
}

// "strana<N>.html" with N a whole number from 1, as the build names its pages.
bool IsLaterPageName(std::string_view name) {
    if (!name.starts_with("strana") || !name.ends_with(".html")) return false;
    // The two tests ensure at least 11 bytes, so this takes what lies between them:
    // "strana12.html" gives "12".
    const std::string_view digits = name.substr(6, name.size() - 11);
    // A leading zero is refused so each page has one spelling: strana01.html is not page 1.
    if (digits.empty() || digits.front() == '0') return false;
    std::size_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    return error == std::errc() && end == digits.data() + digits.size();
}

}  // namespace

std::string PageName(std::size_t number) {
    return number == 0 ? "index.html" : "strana" + std::to_string(number) + ".html";
}

bool IsGalleryName(std::string_view cp1250_name) {
    const std::string name = AsciiLowerCase(std::string(cp1250_name));
    for (const char* own : kGalleryFolders)
        if (name == own) return true;
    for (const char* own :
         {"index.html", "stylzfk.css", "popisky.txt", "nastaveni.ini", "zobrazg.php", "zobraz.php", "vlozit.php",
          "sprava.php", kPhotoListScript, kViewerDataScript, kAlbumCaptionFile})
        if (name == own) return true;
    // Here any strana…html counts, even strana0.html.
    if (name.starts_with("strana") && name.ends_with(".html")) return true;
    return name.starts_with(".lumadrin");
}

bool IsDerivedImageName(std::string_view name) {
    if (!IsPlainComponent(name)) return false;
    // Derived names are lower-cased, so one holding A-Z cannot be the build's.
    for (char c : name)
        if (c >= 'A' && c <= 'Z') return false;
    return name.ends_with(".jpg") || name.ends_with(".jpeg");
}

bool IsAlbumPath(std::string_view path) {
    for (std::size_t start = 0;;) {
        const std::size_t end = path.find('/', start);
        // With npos the last component runs to the end; "a//b", "/a" or "a/" yields an empty
        // component, which is refused.
        const std::string_view name = path.substr(start, end == std::string_view::npos ? end : end - start);
        if (!IsPlainComponent(name) || IsGalleryName(name)) return false;
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

bool IsRecordedFileName(std::string_view name) {
    if (name == "index.html" || IsLaterPageName(name) || name == "sprava.php" || name == kPhotoListScript ||
        name == kViewerDataScript)
        return true;
    const std::string look_folder = std::string(kLookFolder) + "/";
    if (!name.starts_with(look_folder)) return false;
    name.remove_prefix(look_folder.size());
    for (const LookFile& file : ModernLookFiles())
        if (name == file.name) return true;
    return false;
}

}  // namespace lumadrin

namespace lumadrin {

void RemoveFileOfFolder(const std::filesystem::path& folder, const std::string& subfolder,
                        const std::string& name) {
    std::filesystem::path path = folder;
    std::string rest = subfolder.empty() ? name : subfolder + "/" + name;
    // Each step peels one folder off the front of rest, leaving the file name; an empty, "." or
    // ".." step, or one that is no real folder, ends without removing anything.
    for (std::size_t slash; (slash = rest.find('/')) != std::string::npos; rest.erase(0, slash + 1)) {
        const std::string step = rest.substr(0, slash);
        if (step.empty() || step == "." || step == "..") return;
        path = PathOfName(path, step);
        if (KindOfEntry(path) != EntryKind::Folder) return;
    }
    if (rest.empty() || rest == "." || rest == "..") return;
    RemoveWrittenFile(PathOfName(path, rest));
}

void RemoveScratchFilesOfGallery(const std::filesystem::path& folder, bool image_folders) {
    // Without image_folders only diskuse among the gallery's folders is swept; the folder itself
    // always is.
    RemoveScratchFiles(folder);
    for (const char* own : kGalleryFolders)
        if (image_folders || std::string_view(own) == "diskuse") RemoveScratchFiles(folder / own);
}

}  // namespace lumadrin
