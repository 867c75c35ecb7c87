/*
 * Keeps the list of albums that a tree build wrote, and removes the built files of one album.
 * ReadAlbumList loads the list from the target's root and AlbumListFromText parses it. A list that
 * is unreadable or off-format comes back marked foreign, so that no album is removed on its word.
 * RemoveAlbumFiles clears an album's images, pages and gallery files, then the folders this leaves
 * empty.
 */
#include "builder/album_record.h"

#include <system_error>

#include "builder/build_record.h"
#include "builder/gallery_names.h"
#include "builder/source_list.h"
#include "php/discussion_store.h"
#include "platform/ascii.h"
#include "platform/bounded_read.h"
#include "platform/regular_file.h"
#include "platform/text_file.h"

namespace lumadrin {
namespace {

constexpr std::string_view kFormatLine = "lumadrin albums 1";

AlbumList ForeignList() {
    AlbumList list;
    list.foreign = true;
    return list;
}

}  // namespace

AlbumList ReadAlbumList(const std::filesystem::path& target) {
    const std::filesystem::path path = target / kAlbumListFile;
    // A missing file gives an empty list that is not foreign.
    if (KindOfEntry(path) == EntryKind::Missing) return {};
    const BoundedRead read = ReadBoundedFile(path, kLargestAlbumList);
    // A file that cannot be read whole within the size limit counts as foreign, not as empty.
    if (read.outcome != BoundedReadOutcome::Read) return ForeignList();
    std::string_view text = read.data;
    // The private first line is removed when present, so text with or without it parses alike.
    if (text.starts_with(kPrivateFirstLine)) text.remove_prefix(kPrivateFirstLine.size());
    return AlbumListFromText(text);
}

AlbumList AlbumListFromText(std::string_view rest) {
    AlbumList list;
    bool first = true;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        // A last line without a newline is still read. A trailing newline empties rest and ends
        // the loop without producing an empty line.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (first) {
            if (line != kFormatLine) return ForeignList();
            first = false;
            continue;
        }
        std::string path;
        if (!line.starts_with("album ") || !BytesOfHex(line.substr(6), path) || !IsAlbumPath(path))
            return ForeignList();
        list.paths.push_back(std::move(path));
    }
    // Text with no format line, such as an empty file, is foreign too.
    if (first) return ForeignList();
    return list;
}

void WriteAlbumList(const std::filesystem::path& target, const std::vector<std::string>& paths) {
    if (paths.empty()) {
        RemoveWrittenFile(target / kAlbumListFile);
        return;
    }
    std::string text(kPrivateFirstLine);
    text.append(kFormatLine).append("\n");
    for (const std::string& path : paths) text.append("album ").append(LowerHex(path)).append("\n");
    // An unchanged list is left as it is.
    if (!HoldsBytes(target / kAlbumListFile, text)) ReplaceFile(target / kAlbumListFile, text);
}

void RemoveAlbumFiles(const std::filesystem::path& target, const std::string& path,
                      const std::set<std::string>& journal_photos) {
    if (!IsAlbumPath(path)) return;
    // Every folder on the way is a folder of ours, never a link out of the target.
    std::filesystem::path folder = target;
    // The <= lets the last folder be taken: for "a/b" the walk checks target/a and then
    // target/a/b. It stops quietly at any step that is not a folder.
    for (std::size_t start = 0; start <= path.size();) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        folder = PathOfName(folder, path.substr(start, end - start));
        if (KindOfEntry(folder) != EntryKind::Folder) return;
        start = end + 1;
    }
    // Scratch files and the stage of a killed run: only the program makes names of that form.
    RemoveScratchFilesOfGallery(folder);
    // The record's photo names are used whatever its state. They are merged with the journal's
    // names, so each image name is handled once.
    const BuildRecord record = BuildRecord::Read(folder, std::string());
    std::set<std::string> photos = journal_photos;
    for (const auto& [name, photo] : record.photos()) photos.insert(name);
    for (const std::string& name : photos)
        for (const char* images : {"original", "nahled", kLargeImage2xFolder, kThumbnail2xFolder})
            RemoveFileOfFolder(folder, images, name);
    // Without a record of ours nothing shows that a build wrote the album's other files.
    if (record.state() == RecordState::kOurs) {
        for (const std::string& file : record.pages()) RemoveFileOfFolder(folder, "", file);
        for (const char* file : {"stylzfk.css", "popisky.txt", "nastaveni.ini", "zobrazg.php", "zobraz.php",
                                 "vlozit.php", "sprava.php", kPhotoListScript, kViewerDataScript,
                                 BuildRecord::kEarlierFileName, BuildRecord::kFileName})
            RemoveFileOfFolder(folder, "", file);
    }
    // The discussion folder stays when it holds anything (views and ratings, its guard files).
    for (const char* images :
         {"original", "nahled", kLargeImage2xFolder, kThumbnail2xFolder, kLookFolder, "diskuse"})
        RemoveEmptyFolder(folder / images);
    // The album's own folder comes last, after its subfolders have been handled.
    RemoveEmptyFolder(folder);
}

}  // namespace lumadrin
