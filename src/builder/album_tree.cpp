#include "builder/album_tree.h"

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <string>
#include <tuple>
#include <unordered_set>

#include "builder/gallery_names.h"
#include "platform/ascii.h"
#include "platform/cp1250.h"
#include "platform/error.h"
#include "platform/regional.h"
#include "platform/regular_file.h"

namespace lumadrin {
namespace {

constexpr const char* kTitleLine = ".nazev";
constexpr const char* kCoverLine = ".obal";

// The folders a gallery writes into: in a folder that is its own album's target they are the gallery's.
bool IsGalleryFolder(const std::string& name) {
    for (const char* own : kGalleryFolders)
        if (name == own) return true;
    return false;
}

// A name Windows-1250 cannot hold, with '?' for each character it lacks.
std::string LossyName(const std::string& utf8) {
    return Utf8ToCp1250Lossy(ComposedUtf8(utf8));
}

// "<folder>/<name>" below the source, or the name alone at the top.
std::string Below(const std::string& folder, const std::string& name) {
    return folder.empty() ? name : folder + "/" + name;
}

class TreeReader {
  public:
    TreeReader(const std::filesystem::path& target, const FileNameCollator& collator)
        : target_(target), collator_(collator) {}

    // Reads the album at `folder` and those below it into the tree; false (and nothing added) for a folder
    // that holds no photo and no album. `disk_path` is `path` as the disk spells it (UTF-8), for messages.
    bool Read(AlbumTree& tree, const std::filesystem::path& folder, const std::string& path,
              const std::string& disk_path, const std::string& name, std::size_t parent) {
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
        std::vector<std::pair<std::string, std::filesystem::path>> folders;  // UTF-8 name, path
        int error = tree.albums[index].photos.error();
        if (error == 0) {
            std::error_code ec;
            for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
                 it.increment(ec)) {
                const std::string entry = it->path().filename().string();
                // The type the folder listing gave: a folder too deep for its path to be looked up is still
                // known as one, and a link is no folder of the tree.
                std::error_code type_ec;
                if (entry.starts_with(".") || it->is_symlink(type_ec) || !it->is_directory(type_ec)) continue;
                // The gallery itself, inside its source (the walk never enters it, so the folder alone is
                // compared).
                std::error_code same;
                if (std::filesystem::equivalent(it->path(), target_, same)) continue;
                folders.emplace_back(entry, it->path());
            }
            if (ec) error = ec.value();
        }
        // A folder the system will not read (too long a path, no permission) may hold photos: it is told,
        // never dropped unseen. The top is the source itself, which the plan finds missing when it is.
        if (error != 0 && parent != kNoAlbum) {
            TellFolder(tree, path, disk_path, OpenErrorText(error));
            tree.albums.resize(index);
            return false;
        }
        if (error != 0 && error != ENOENT && error != ENOTDIR)
            throw Failure(UnreadableFolderMessage(folder, error));
        const SourceImageList& photos = tree.albums[index].photos;
        for (const std::string& skipped : photos.skipped())
            TellPhoto(tree, path, disk_path, skipped,
                      Cz("jméno obsahuje znak, který kódování Windows-1250 nemá"));
        for (const UnlistedFile& unreachable : photos.unreachable())
            TellPhoto(tree, path, disk_path, unreachable.name, unreachable.reason);

        // As with photos: the collation leaves two spellings of one name in the order they come in, so bytes
        // come first, the composed spelling before the other.
        std::sort(folders.begin(), folders.end(), [](const auto& a, const auto& b) {
            const std::string a_composed = ComposedUtf8(a.first);
            const std::string b_composed = ComposedUtf8(b.first);
            return std::make_tuple(std::string_view(a_composed), a.first != a_composed,
                                   std::string_view(a.first)) < std::make_tuple(std::string_view(b_composed),
                                                                                b.first != b_composed,
                                                                                std::string_view(b.first));
        });
        std::stable_sort(folders.begin(), folders.end(), [this](const auto& a, const auto& b) {
            return collator_.Less(ComposedUtf8(a.first), ComposedUtf8(b.first));
        });
        // In a folder that is its own album's target (the source built into itself), the gallery's folders
        // are the gallery's, not the user's.
        std::error_code same;
        const bool own_target =
            std::filesystem::equivalent(folder, path.empty() ? target_ : target_ / PathOfText(path), same);
        std::vector<std::size_t> children;
        std::unordered_set<std::string> child_paths;
        for (const auto& [entry, child] : folders) {
            const std::optional<std::string> child_name = NameToCp1250(entry);
            const std::string child_path = Below(path, child_name ? *child_name : LossyName(entry));
            const std::string child_disk_path = Below(disk_path, entry);
            if (!child_name) {
                if (HoldsPhotos(child))
                    TellFolder(tree, child_path, child_disk_path,
                               Cz("jméno obsahuje znak, který kódování Windows-1250 nemá"));
                continue;
            }
            if (own_target && IsGalleryFolder(*child_name)) continue;
            if (IsGalleryName(*child_name)) {
                if (HoldsPhotos(child))
                    TellFolder(tree, child_path, child_disk_path,
                               Cz("tak se jmenuje složka nebo soubor galerie"));
                continue;
            }
            const std::size_t at = tree.albums.size();
            const std::size_t told_before = tree.left_out.size();
            if (!Read(tree, child, child_path, child_disk_path, *child_name, index)) continue;
            // Two spellings of one name (one of them decomposed, as from a Mac) would be one album folder of
            // the gallery: the first keeps it.
            if (!child_paths.insert(child_path).second) {
                tree.albums.resize(at);
                tree.left_out.resize(told_before);
                TellFolder(
                    tree, child_path, child_disk_path,
                    Cz("liší se od ") + *child_name +
                        Cz(" jen zápisem znaků v Unicode a v galerii by měly jednu složku; galerie má ") +
                        *child_name);
                continue;
            }
            children.push_back(at);
        }
        Album& album = tree.albums[index];
        album.children = std::move(children);
        album.photos_below = album.photos.size();
        for (std::size_t child : album.children) album.photos_below += tree.albums[child].photos_below;
        if (album.photos_below == 0 && parent != kNoAlbum) {
            tree.albums.resize(index);
            // What it left out is still told: a folder of photos none of which the gallery can hold.
            return false;
        }
        ReadAlbumCaptions(folder, album.photos, album.captions, album.title, album.cover);
        return true;
    }

  private:
    // Whether a folder left out would have given an album: only those are worth a warning. One that cannot
    // be read to its end might have.
    static bool HoldsPhotos(const std::filesystem::path& folder) {
        std::error_code ec;
        for (std::filesystem::recursive_directory_iterator it(folder, ec), end; !ec && it != end;
             it.increment(ec)) {
            const std::string name = AsciiLowerCase(it->path().filename().string());
            if (name.ends_with(".jpg") || name.ends_with(".jpeg")) return true;
        }
        return static_cast<bool>(ec);
    }

    // A folder left out, with its path as the disk spells it when Windows-1250 cannot show it.
    static void TellFolder(AlbumTree& tree, const std::string& path, const std::string& disk_path,
                           std::string reason) {
        LeftOutPhoto entry{path, std::move(reason)};
        entry.folder = true;
        if (!NameToCp1250(disk_path)) entry.real_name = disk_path;
        tree.left_out.push_back(std::move(entry));
    }

    // A photo of the album at `path` left out, its path likewise.
    static void TellPhoto(AlbumTree& tree, const std::string& path, const std::string& disk_path,
                          const std::string& disk_name, std::string reason) {
        const std::optional<std::string> name = NameToCp1250(disk_name);
        LeftOutPhoto entry{Below(path, name ? *name : LossyName(disk_name)), std::move(reason)};
        if (!name) entry.real_name = Below(disk_path, disk_name);
        tree.left_out.push_back(std::move(entry));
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
    const std::string folder_name =
        source.filename().empty() ? source.parent_path().filename().string() : source.filename().string();
    const std::string name = NameToCp1250(folder_name).value_or(LossyName(folder_name));
    reader.Read(tree, source, "", "", name, kNoAlbum);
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
