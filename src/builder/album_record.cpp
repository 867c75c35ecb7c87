#include "builder/album_record.h"

#include <system_error>

#include "builder/build_record.h"
#include "builder/gallery_plan.h"
#include "builder/source_list.h"
#include "php/discussion_store.h"
#include "platform/ascii.h"
#include "platform/regular_file.h"
#include "platform/text_file.h"

namespace lumadrin {
namespace {

constexpr std::string_view kFormatLine = "lumadrin albums 1";
}  // namespace

std::vector<std::string> ReadAlbumList(const std::filesystem::path& target) {
    std::string text;
    if (KindOfEntry(target / kAlbumListFile) != EntryKind::Regular ||
        !ReadWholeFile(target / kAlbumListFile, text))
        return {};
    std::string_view rest = text;
    if (rest.starts_with(kPrivateFirstLine)) rest.remove_prefix(kPrivateFirstLine.size());
    std::vector<std::string> paths;
    bool first = true;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (first) {
            if (line != kFormatLine) return {};
            first = false;
            continue;
        }
        std::string path;
        if (!line.starts_with("album ") || line.size() == 6 || !BytesOfHex(line.substr(6), path)) return {};
        paths.push_back(std::move(path));
    }
    return paths;
}

void WriteAlbumList(const std::filesystem::path& target, const std::vector<std::string>& paths) {
    if (paths.empty()) {
        RemoveWrittenFile(target / kAlbumListFile);
        return;
    }
    std::string text(kPrivateFirstLine);
    text.append(kFormatLine).append("\n");
    for (const std::string& path : paths) text.append("album ").append(LowerHex(path)).append("\n");
    ReplaceFile(target / kAlbumListFile, text);
}

void RemoveAlbumFiles(const std::filesystem::path& target, const std::string& path) {
    // Every folder on the way is a folder of ours, never a link out of the target.
    std::filesystem::path folder = target;
    for (std::size_t start = 0; start <= path.size();) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string name = path.substr(start, end - start);
        if (name.empty() || name == "." || name == "..") return;
        folder = PathOfName(folder, name);
        if (KindOfEntry(folder) != EntryKind::Folder) return;
        start = end + 1;
    }
    const BuildRecord record = BuildRecord::Read(folder, std::string());
    for (const auto& [name, photo] : record.photos())
        for (const char* images : {"original", "nahled", kLargeImage2xFolder, kThumbnail2xFolder})
            RemoveWrittenFile(PathOfName(folder / images, name));
    for (const std::string& file : record.pages())
        if (IsRemovableFileName(file)) RemoveWrittenFile(folder / file);
    for (const char* file : {"stylzfk.css", "popisky.txt", "nastaveni.ini", "zobrazg.php", "zobraz.php",
                             "vlozit.php", "sprava.php", kPhotoListScript, kViewerDataScript,
                             BuildRecord::kFileName, BuildRecord::kEarlierFileName})
        RemoveWrittenFile(folder / file);
    for (const char* images : {"original", "nahled", kLargeImage2xFolder, kThumbnail2xFolder, kLookFolder})
        RemoveEmptyFolder(folder / images);
    RemoveEmptyFolder(folder);
}

}  // namespace lumadrin
