#include "builder/album_tree.h"

#include <algorithm>
#include <system_error>

#include "platform/ascii.h"
#include "platform/cp1250.h"
#include "platform/error.h"
#include "platform/regional.h"
#include "platform/regular_file.h"

namespace lumadrin {
namespace {

constexpr const char* kTitleLine = ".nazev";
constexpr const char* kCoverLine = ".obal";

// Names a gallery gives its own folders and files: an album folder of such a name would stand where they go.
bool IsGalleryName(const std::string& cp1250_name) {
    const std::string name = AsciiLowerCase(cp1250_name);
    for (const char* own :
         {"original", "nahled", "diskuse", kLargeImage2xFolder, kThumbnail2xFolder, kLookFolder, "index.html",
          "stylzfk.css", "popisky.txt", "nastaveni.ini", "zobrazg.php", "zobraz.php", "vlozit.php",
          "sprava.php", kPhotoListScript, kViewerDataScript, kAlbumCaptionFile})
        if (name == own) return true;
    if (name.starts_with("strana") && name.ends_with(".html")) return true;
    return name.starts_with(".lumadrin");
}

class TreeReader {
  public:
    TreeReader(const std::filesystem::path& target, const FileNameCollator& collator)
        : target_(target), collator_(collator) {}

    // Reads the album at `folder` and those below it into the tree; false (and nothing added) for a folder
    // that holds no photo and no album.
    bool Read(AlbumTree& tree, const std::filesystem::path& folder, const std::string& path,
              const std::string& name, std::size_t parent) {
        const std::size_t index = tree.albums.size();
        tree.albums.emplace_back();
        {
            Album& album = tree.albums.back();
            album.path = path;
            album.source = folder;
            album.title = name;
            album.parent = parent;
            album.photos.Read(folder, collator_);
        }
        for (const std::string& skipped : tree.albums[index].photos.skipped())
            tree.left_out.push_back(
                {Utf8ToCp1250Lossy(skipped), Cz("jméno obsahuje znak, který kódování Windows-1250 nemá")});
        std::vector<std::pair<std::string, std::filesystem::path>> folders;  // UTF-8 name, path
        std::error_code ec;
        for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string entry = it->path().filename().string();
            if (entry.starts_with(".") || KindOfEntry(it->path()) != EntryKind::Folder) continue;
            // The gallery itself, inside its source (the walk never enters it, so the folder alone is
            // compared).
            std::error_code same;
            if (std::filesystem::equivalent(it->path(), target_, same)) continue;
            folders.emplace_back(entry, it->path());
        }
        std::sort(folders.begin(), folders.end(),
                  [this](const auto& a, const auto& b) { return collator_.Less(a.first, b.first); });
        std::vector<std::size_t> children;
        for (const auto& [entry, child] : folders) {
            const std::optional<std::string> child_name = Utf8ToCp1250(entry);
            const std::string shown = child_name ? *child_name : Utf8ToCp1250Lossy(entry);
            const std::string child_path = path.empty() ? shown : path + "/" + shown;
            if (!child_name) {
                if (HoldsPhotos(child))
                    tree.left_out.push_back(
                        {child_path, Cz("jméno obsahuje znak, který kódování Windows-1250 nemá")});
                continue;
            }
            if (IsGalleryName(*child_name)) {
                if (HoldsPhotos(child))
                    tree.left_out.push_back({child_path, Cz("tak se jmenuje složka nebo soubor galerie")});
                continue;
            }
            const std::size_t at = tree.albums.size();
            if (Read(tree, child, child_path, *child_name, index)) children.push_back(at);
        }
        Album& album = tree.albums[index];
        album.children = std::move(children);
        album.photos_below = album.photos.size();
        for (std::size_t child : album.children) album.photos_below += tree.albums[child].photos_below;
        if (album.photos_below == 0 && parent != kNoAlbum) {
            tree.albums.resize(index);
            return false;
        }
        ReadAlbumCaptions(folder, album.photos, album.captions, album.title, album.cover);
        return true;
    }

  private:
    // Whether a folder left out would have given an album: only those are worth a warning.
    static bool HoldsPhotos(const std::filesystem::path& folder) {
        std::error_code ec;
        for (std::filesystem::recursive_directory_iterator it(folder, ec), end; !ec && it != end;
             it.increment(ec)) {
            const std::string name = AsciiLowerCase(it->path().filename().string());
            if (name.ends_with(".jpg") || name.ends_with(".jpeg")) return true;
        }
        return false;
    }

    const std::filesystem::path& target_;
    const FileNameCollator& collator_;
};

}  // namespace

void ReadAlbumCaptions(const std::filesystem::path& folder, const SourceImageList& photos,
                       CaptionTable& captions, std::string& title, std::string& cover) {
    captions.Clear();
    SeedCaptionTable(captions, photos);
    const std::filesystem::path file = folder / kAlbumCaptionFile;
    if (KindOfEntry(file) == EntryKind::Missing) return;
    CaptionTable lines;
    if (LoadCaptionList(file, lines) == CaptionListLoad::BadFormat)
        throw Failure(Cz("Seznam popisků alba ") + PathForMessage(file) + Cz(" nemá správný formát: ") +
                      Cz("každý řádek má tvar jméno~popisek."));
    for (int row = 1; row <= lines.RowCount(); ++row) {
        if (EqualIgnoringAsciiCase(lines.Name(row), kTitleLine) && !lines.Caption(row).empty())
            title = lines.Caption(row);
        if (EqualIgnoringAsciiCase(lines.Name(row), kCoverLine)) cover = lines.Caption(row);
    }
    if (captions.HasEntries()) LoadCaptionList(file, captions);
}

void SaveAlbumCaptions(const std::filesystem::path& folder, const CaptionTable& captions,
                       const std::string& title, const std::string& cover) {
    CaptionTable lines;
    int row = 1;
    if (!title.empty()) lines.SetRow(row++, kTitleLine, title);
    if (!cover.empty()) lines.SetRow(row++, kCoverLine, cover);
    for (int i = 1; i <= captions.RowCount(); ++i)
        if (!captions.Name(i).empty()) lines.SetRow(row++, captions.Name(i), captions.Caption(i));
    SaveCaptionList(folder / kAlbumCaptionFile, lines);
}

AlbumTree ReadAlbumTree(const std::filesystem::path& source, const std::filesystem::path& target,
                        const FileNameCollator& collator) {
    AlbumTree tree;
    TreeReader reader(target, collator);
    const std::string name = Utf8ToCp1250Lossy(
        source.filename().empty() ? source.parent_path().filename().string() : source.filename().string());
    reader.Read(tree, source, "", name, kNoAlbum);
    return tree;
}

AlbumCover CoverOf(const AlbumTree& tree, std::size_t index) {
    const Album& album = tree.albums[index];
    if (!album.cover.empty()) {
        const auto& names = album.photos.names();
        for (std::size_t i = 0; i < names.size(); ++i)
            if (EqualIgnoringAsciiCase(names[i], album.cover)) return {index, i};
    }
    if (!album.photos.empty()) return {index, 0};
    for (std::size_t child : album.children)
        if (const AlbumCover cover = CoverOf(tree, child); cover.album != kNoAlbum) return cover;
    return {};
}

}  // namespace lumadrin
