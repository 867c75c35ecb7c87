#pragma once
// The main window's list of source photos (flb1): the photos of one folder in the gallery's order, with its
// context menu (seznampopup: zobrazitobrzek1 "zobrazit obrázek", odstranitzgalerie1 "odstranit z
// galerie"). A double click or "zobrazit obrázek" asks for a preview; "odstranit z galerie" takes the
// photo out of the list (not off the disk) until the folder is read again.
// With albums on (alba) it shows the source's album tree instead: a line per album, "2025/Vánoce (12)" with
// the number of its own photos, and its photos under it. A photo still previews; the selected line (an
// album or one of its photos) chooses the album whose captions the captions editor edits. A photo leaves an
// album only by leaving its folder: "odstranit z galerie" is off.
#include <QMenu>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "builder/album_tree.h"
#include "builder/source_list.h"
#include "platform/regional.h"
#include "ui/widgets.h"

class QAction;

namespace lumadrin::ui {

// How the window names an album: its path below the source ("2025/Vánoce"), the source folder's own name
// for the top one.
QString AlbumName(const Album& album);

class TPhotoList : public TFileList {
    Q_OBJECT
  public:
    TPhotoList(const std::string& collation_locale, QWidget* parent);

    // Reads the photos of `folder` unless that folder is the one listed already: true when it read. The
    // names the gallery's texts cannot hold are left out and in Images().skipped().
    bool Read(const std::filesystem::path& folder);
    // Shows the album tree below `source`, `target` and what lies in it left out. Reads it unless the list
    // shows the tree of that source for that target already: true when it read. Captions written in the
    // window since the last read are kept for the albums and photos of the same source still there. Throws
    // Failure for a caption file that cannot be read: the list is empty then, and the next call reads again.
    bool ReadAlbums(const std::filesystem::path& source, const std::filesystem::path& target);
    // Whether the list shows an album tree read without failure.
    bool ShowsAlbums() const { return shows_albums_ && tree_read_; }
    const AlbumTree& Albums() const { return tree_; }
    AlbumTree& Albums() { return tree_; }
    // The album of the selected line (an album or one of its photos); with none selected the first album
    // with photos of its own. kNoAlbum when the list shows no albums.
    std::size_t ChosenAlbum() const;

    // The photos of the folder listed (with albums, the source's own photos).
    const SourceImageList& Images() const { return images_; }
    // The folder the list was read from (with albums, the source), if any.
    const std::optional<std::filesystem::path>& Folder() const { return folder_; }
    // The selected photo's path; std::nullopt when none is selected.
    std::optional<std::filesystem::path> SelectedPhoto() const;

    QMenu* seznampopup = nullptr;
    QAction* zobrazitobrzek1 = nullptr;
    QAction* odstranitzgalerie1 = nullptr;
    QAction* vratitodstranene1 = nullptr;  // "vrátit odstraněné" (Ctrl+Z in the list): the last removal undone

  signals:
    // A double click or "zobrazit obrázek".
    void PreviewRequested();

  public slots:
    void odstranitzgalerie1Click();
    void vratitodstranene1Click();

  private:
    void ShowPhotos();
    void ShowAlbums();
    // The album of list line `row` and, for a photo's line, the photo's index in it.
    struct Line {
        std::size_t album = kNoAlbum;
        std::optional<std::size_t> photo;
    };
    Line LineAt(int row) const;

    FileNameCollator collator_;
    SourceImageList images_;
    // The list before each removal since it was read, and the row removed: what "vrátit odstraněné" brings
    // back.
    std::vector<std::pair<SourceImageList, int>> removals_;
    std::optional<std::filesystem::path> folder_;
    AlbumTree tree_;
    AlbumTree tree_as_read_;  // its captions as the caption files gave them
    std::filesystem::path tree_source_;
    std::filesystem::path tree_target_;
    bool tree_read_ = false;     // tree_ is the tree of tree_source_ for tree_target_
    bool shows_albums_ = false;  // the last read was of albums
};

}  // namespace lumadrin::ui
