/*
 * Fills the list with one folder's photos or with a source's album tree, and maps each line back
 * to its album and photo through item data roles. Read and ReadAlbums decide whether to read
 * again; ShowPhotos and ShowAlbums then rebuild every line from images_ or tree_, and LineAt,
 * ChosenAlbum and SelectedPhoto read the roles back. A removal stores a whole copy of the image
 * list taken before it, so undo restores that copy and redraws. Captions edited in the window
 * survive a re-read of the albums through KeepCaptions, which compares the tree held with the tree
 * as it was last read.
 */
#include "ui/photo_list.h"

#include <QAction>
#include <QListWidgetItem>
#include <QPainter>
#include <QStyle>
#include <map>
#include <memory>

#include "ui/qt_text.h"
#include "ui/run_summary_text.h"

namespace lumadrin::ui {
namespace {

constexpr int kIconSide = 16;
constexpr int kAlbumRole = Qt::UserRole;      // the album's index in the tree
// LineAt tells a photo's line from an album's line only by whether this role holds a value.
constexpr int kPhotoRole = Qt::UserRole + 1;  // the photo's index in its album; none on an album's line

bool SameFolder(const std::filesystem::path& a, const std::filesystem::path& b) {
    // Exact comparison: folders whose names differ only in letter case are different folders here.
    std::error_code ec;
    // equivalent answers true only for existing entries that are the same file. For a missing
    // folder it sets ec and returns false, so the lexical comparison below still matches "src/./x"
    // with "src/x".
    if (std::filesystem::equivalent(a, b, ec)) return true;
    return std::filesystem::absolute(a, ec).lexically_normal() ==
           std::filesystem::absolute(b, ec).lexically_normal();
}

// An icon drawn `indent` pixels from the left of a double-width one: the photos sit under their album's
// line by the width of an icon.
QIcon Indented(const QIcon& icon, int indent, qreal ratio) {
    // At ratio 2 the canvas is 64 x 32 device pixels and paints as 32 x 16. An indent of 0 puts
    // the icon in the left half (albums), and an indent of kIconSide puts it in the right half
    // (photos).
    QPixmap canvas(QSize(2 * kIconSide, kIconSide) * ratio);
    canvas.setDevicePixelRatio(ratio);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.drawPixmap(QPoint(indent, 0), icon.pixmap(QSize(kIconSide, kIconSide), ratio));
    return QIcon(canvas);
}

// The captions written in the window for the albums of `held` (those that differ from what their files gave,
// `as_read`) into those of `fresh`, by album path and photo name: a tree read again keeps them for what is
// still there, and takes the rest from the files as they are now.
void KeepCaptions(AlbumTree& fresh, const AlbumTree& held, const AlbumTree& as_read) {
    // Maps photo name to caption and skips rows with no name. Where a name repeats, try_emplace
    // keeps the first row's caption.
    const auto captions_by_name = [](const CaptionTable& table) {
        std::map<std::string, std::string> captions;
        for (const CaptionRow& row : table.Rows())
            if (!row.name.empty()) captions.try_emplace(row.name, row.caption);
        return captions;
    };
    std::map<std::string, std::map<std::string, std::string>> written;
    // Albums are paired by index. held and as_read come from one read (tree_ and its copy
    // tree_as_read_), so their albums line up; the loop stops at the shorter one.
    for (std::size_t a = 0; a < held.albums.size() && a < as_read.albums.size(); ++a) {
        auto edited = captions_by_name(held.albums[a].captions);
        const auto read = captions_by_name(as_read.albums[a].captions);
        // Drops every caption equal to what the file gave, leaving only those written in the
        // window. For example, held "a.jpg" "Moře" with read "a.jpg" "Moře" is dropped; held
        // "b.jpg" "Hory" with read "b.jpg" "" is kept. A name absent from read counts as written.
        std::erase_if(edited, [&read](const auto& entry) {
            const auto was = read.find(entry.first);
            return was != read.end() && was->second == entry.second;
        });
        if (!edited.empty()) written.emplace(held.albums[a].path, std::move(edited));
    }
    // Captions are matched by album path and photo name. Names no longer in an album are ignored,
    // and new photos keep what their files gave.
    for (Album& album : fresh.albums) {
        const auto before = written.find(album.path);
        if (before == written.end()) continue;
        // Caption rows are numbered from 1 to RowCount.
        for (int row = 1; row <= album.captions.RowCount(); ++row)
            if (const auto kept = before->second.find(album.captions.Name(row)); kept != before->second.end())
                album.captions.SetCaption(row, kept->second);
    }
}

}  // namespace

// The top album has an empty path and is named after the source folder. For "C:/Fotky/" the normal
// form ends in a separator and has no filename, so the parent path's filename "Fotky" is used.
// When even that is empty, as for a root, the whole folder is shown.
QString AlbumName(const Album& album) {
    if (!album.path.empty()) return FromCp1250(album.path);
    const std::filesystem::path folder = album.source.lexically_normal();
    const std::filesystem::path name =
        folder.has_filename() ? folder.filename() : folder.parent_path().filename();
    return name.empty() ? PathToQString(folder) : PathToQString(name);
}

TPhotoList::TPhotoList(const std::string& collation_locale, QWidget* parent)
    : TFileList(parent), collator_(collation_locale) {
    setIconSize(QSize(kIconSide, kIconSide));
    setToolTip(Ui("dvojklik zobrazí náhled, pravé tlačítko menu"));
    setContextMenuPolicy(Qt::CustomContextMenu);
    seznampopup = new QMenu(this);
    zobrazitobrzek1 = seznampopup->addAction(Ui("zobrazit obrázek"));
    odstranitzgalerie1 = seznampopup->addAction(Ui("odstranit z galerie"));
    vratitodstranene1 = seznampopup->addAction(Ui("vrátit odstraněné"));
    vratitodstranene1->setShortcut(QKeySequence::Undo);
    vratitodstranene1->setShortcutContext(Qt::WidgetShortcut);
    vratitodstranene1->setEnabled(false);
    // The action is added to the widget itself so that its Ctrl+Z works while the list has focus
    // and the menu is closed; WidgetShortcut keeps it from firing elsewhere.
    addAction(vratitodstranene1);
    connect(vratitodstranene1, &QAction::triggered, this, &TPhotoList::vratitodstranene1Click);
    // For a scroll area the requested position is in viewport coordinates, hence the mapping from
    // the viewport.
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { seznampopup->popup(viewport()->mapToGlobal(at)); });
    connect(this, &TFileList::DoubleClicked, this, &TPhotoList::PreviewRequested);
    connect(zobrazitobrzek1, &QAction::triggered, this, &TPhotoList::PreviewRequested);
    connect(odstranitzgalerie1, &QAction::triggered, this, &TPhotoList::odstranitzgalerie1Click);
}

bool TPhotoList::Read(const std::filesystem::path& folder) {
    // This is skipped only when plain photos of the same folder are already shown; after the album
    // view, the folder is always read again. A read clears the undo stack, because its copies
    // belong to the old list.
    if (!shows_albums_ && folder_ && SameFolder(*folder_, folder)) return false;
    images_.Read(folder, collator_);
    removals_.clear();
    vratitodstranene1->setEnabled(false);
    folder_ = folder;
    shows_albums_ = false;
    ShowPhotos();
    return true;
}

// shows_albums_ and folder_ are set before the read. If the read throws, tree_read_ goes false, so
// ShowsAlbums is false and the next call reads again instead of returning early.
bool TPhotoList::ReadAlbums(const std::filesystem::path& source, const std::filesystem::path& target) {
    if (ShowsAlbums() && SameFolder(tree_source_, source) && SameFolder(tree_target_, target)) return false;
    shows_albums_ = true;
    removals_.clear();
    vratitodstranene1->setEnabled(false);
    folder_ = source;
    AlbumTree fresh;
    try {
        fresh = ReadAlbumTree(source, target, collator_);
    } catch (...) {
        tree_read_ = false;
        images_ = SourceImageList();
        clear();
        throw;
    }
    // The copy is taken before KeepCaptions changes fresh, so tree_as_read_ holds the files'
    // captions for the next comparison.
    AlbumTree as_read = fresh;
    // Captions carry over only for the same source; a new target alone still keeps them.
    if (tree_read_ && SameFolder(tree_source_, source)) KeepCaptions(fresh, tree_, tree_as_read_);
    tree_as_read_ = std::move(as_read);
    tree_ = std::move(fresh);
    tree_source_ = source;
    tree_target_ = target;
    tree_read_ = true;
    // Images() then reports the first album's photos, or an empty list when the tree has no
    // albums.
    images_ = tree_.albums.empty() ? SourceImageList() : tree_.albums.front().photos;
    ShowAlbums();
    return true;
}

void TPhotoList::ShowPhotos() {
    // Row n is images_ index n, which SelectedPhoto and the removal rely on.
    clear();
    setIconSize(QSize(kIconSide, kIconSide));
    odstranitzgalerie1->setEnabled(true);
    const QIcon file_icon = style()->standardIcon(QStyle::SP_FileIcon);
    for (const std::string& name : images_.names()) new QListWidgetItem(file_icon, FromCp1250(name), this);
}

void TPhotoList::ShowAlbums() {
    clear();
    setIconSize(QSize(2 * kIconSide, kIconSide));
    odstranitzgalerie1->setEnabled(false);
    const qreal ratio = devicePixelRatioF();
    const QIcon album_icon = Indented(style()->standardIcon(QStyle::SP_DirIcon), 0, ratio);
    const QIcon file_icon = Indented(style()->standardIcon(QStyle::SP_FileIcon), kIconSide, ratio);
    QFont album_font = font();
    album_font.setBold(true);
    // Rows run as an album's line followed by its photos. Album 0 with two photos gives row 0
    // (album 0), rows 1 and 2 (album 0, photos 0 and 1), and row 3 for album 1.
    for (std::size_t a = 0; a < tree_.albums.size(); ++a) {
        const Album& album = tree_.albums[a];
        auto* line = new QListWidgetItem(
            album_icon, QStringLiteral("%1 (%2)").arg(AlbumName(album), CzechNumber(album.photos.size())),
            this);
        line->setFont(album_font);
        line->setToolTip(FromCp1250(album.title));
        line->setData(kAlbumRole, QVariant::fromValue<qulonglong>(a));
        for (std::size_t p = 0; p < album.photos.size(); ++p) {
            auto* photo = new QListWidgetItem(file_icon, FromCp1250(album.photos[p]), this);
            photo->setData(kAlbumRole, QVariant::fromValue<qulonglong>(a));
            photo->setData(kPhotoRole, QVariant::fromValue<qulonglong>(p));
        }
    }
}

TPhotoList::Line TPhotoList::LineAt(int row) const {
    // With no selection (row −1), or outside the album view, the result is a Line with kNoAlbum
    // and no photo.
    const QListWidgetItem* line = row < 0 ? nullptr : item(row);
    if (!ShowsAlbums() || line == nullptr) return {};
    Line found{static_cast<std::size_t>(line->data(kAlbumRole).toULongLong()), std::nullopt};
    if (const QVariant photo = line->data(kPhotoRole); photo.isValid())
        found.photo = static_cast<std::size_t>(photo.toULongLong());
    return found;
}

std::size_t TPhotoList::ChosenAlbum() const {
    if (!ShowsAlbums()) return kNoAlbum;
    // The selection decides first. Failing that, the first album with photos is chosen, then album
    // 0 if any albums exist.
    if (const Line line = LineAt(SelectedRow()); line.album != kNoAlbum) return line.album;
    for (std::size_t a = 0; a < tree_.albums.size(); ++a)
        if (!tree_.albums[a].photos.empty()) return a;
    return tree_.albums.empty() ? kNoAlbum : 0;
}

std::optional<std::filesystem::path> TPhotoList::SelectedPhoto() const {
    const int row = SelectedRow();
    if (shows_albums_) {
        const Line line = LineAt(row);
        // An album's own line selects no photo.
        if (!line.photo) return std::nullopt;
        const Album& album = tree_.albums[line.album];
        return album.photos.PathOf(*line.photo);
    }
    // In the plain view the row is an index into images_.
    if (images_.empty() || row < 0) return std::nullopt;
    return images_.PathOf(static_cast<std::size_t>(row));
}

void TPhotoList::odstranitzgalerie1Click() {
    const int row = SelectedRow();
    if (row < 0 || shows_albums_) return;
    // The copy is stored before Remove, so undo brings back the exact list and row.
    removals_.emplace_back(images_, row);
    vratitodstranene1->setEnabled(true);
    images_.Remove(static_cast<std::size_t>(row));
    // takeItem hands over ownership; the unique_ptr deletes the taken line.
    std::unique_ptr<QListWidgetItem> removed(takeItem(row));
}

void TPhotoList::vratitodstranene1Click() {
    if (removals_.empty() || shows_albums_) return;
    const int row = removals_.back().second;
    // The last copy replaces the list, and the whole list is redrawn to match it; the removed row
    // is then selected again.
    images_ = std::move(removals_.back().first);
    removals_.pop_back();
    vratitodstranene1->setEnabled(!removals_.empty());
    ShowPhotos();
    setCurrentRow(row);
}

}  // namespace lumadrin::ui
