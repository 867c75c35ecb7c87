/*
 * Folder picker windows: a drive chooser, a list of the path from the root as a staircase followed
 * by the current folder's subfolders, a system dialog button, a shortened path label and a confirm
 * button. Every change of folder goes through OpenFolder. It refuses paths that cannot be written
 * in Windows-1250 and folders that cannot be read, then rebuilds the lines, notes the drive's last
 * folder and calls FolderChanged. Every close goes through closeEvent, which calls Apply after
 * Confirm and Cancelled otherwise. The source picker keeps the main window's photo list in step
 * while browsing; the target picker can also create a folder.
 */
#include "ui/folder_picker.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStorageInfo>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>

#include "builder/caption_table.h"
#include "builder/source_list.h"
#include "platform/error.h"
#include "ui/anchor_layout.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"
#include "ui/qt_text.h"
#include "ui/screen_fit.h"
#include "ui/widgets.h"

namespace lumadrin::ui {
namespace {

// Each level indents a line by 8 pixels, so level 3 starts 24 pixels in; the level is stored in
// the item's UserRole.
constexpr int kLevelIndent = 8;
constexpr int kLevelRole = Qt::UserRole;

// Indents each line of the folder list by its level, the path from the root reading as a staircase.
class LevelIndentDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem indented(option);
        // Moving the left edge shifts the icon and the text together.
        indented.rect.setLeft(indented.rect.left() + Indent(index));
        QStyledItemDelegate::paint(painter, indented, index);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The hint grows by the same indent, so the most indented line still fits its width.
        return QStyledItemDelegate::sizeHint(option, index) + QSize(Indent(index), 0);
    }

  private:
    static int Indent(const QModelIndex& index) { return index.data(kLevelRole).toInt() * kLevelIndent; }
};

std::filesystem::path NormalFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    // If absolute fails, the result is empty and the given folder is kept; normalizing turns
    // "/home/a/../b/" into "/home/b/".
    std::filesystem::path normal = std::filesystem::absolute(folder, ec).lexically_normal();
    if (normal.empty()) normal = folder;
    // No trailing separator except at the root.
    if (normal.has_relative_path() && !normal.has_filename()) normal = normal.parent_path();
    return normal;
}

// Whether `folder` is `root` or lies inside it, level by level.
bool IsWithin(const std::filesystem::path& folder, const std::filesystem::path& root) {
    // Compares whole components, so root "/media/x" holds "/media/x/y" but not "/media/xy"; "/"
    // holds every absolute path.
    return std::mismatch(root.begin(), root.end(), folder.begin(), folder.end()).first == root.end();
}

// Where media and other disks are mounted for people to use; every other mount (the system's own, a
// container's, a snap's) is no place for photos.
bool OffersFileSystem(const QString& root) {
    // The trailing slash means only mounts below these folders count, never "/mnt" itself.
    for (const char* media : {"/media/", "/mnt/", "/run/media/"})
        if (root.startsWith(QString::fromLatin1(media))) return true;
    return false;
}

QPushButton* MakeConfirmButton(QWidget* parent) {
    auto* button =
        new QPushButton(parent->style()->standardIcon(QStyle::SP_DialogOkButton), Ui("potvrdit"), parent);
    button->setCursor(Qt::PointingHandCursor);
    QFont bold = button->font();
    bold.setBold(true);
    button->setFont(bold);
    button->setStyleSheet(QStringLiteral("QPushButton { color: #FF0000; }"));
    return button;
}

}  // namespace

QString ShortenedPath(const QString& path, const QFontMetrics& metrics, int width) {
    // A path that fits is returned unchanged.
    if (metrics.horizontalAdvance(path) <= width) return path;
    const QChar separator = QLatin1Char('/');
    // For example, "/home/u/a/b" splits into "", "home", "u", "a", "b".
    QStringList levels = path.split(separator);  // "" first for the root
    const QString ellipsis = QString(QChar(0x2026));
    // Replace the levels after the root, from the front, by one "…", keeping at least the last level.
    for (qsizetype dropped = 1; dropped + 1 < levels.size(); ++dropped) {
        QStringList kept = levels.mid(0, 1);
        kept << ellipsis;
        kept << levels.mid(dropped + 1);
        const QString candidate = kept.join(separator);
        if (metrics.horizontalAdvance(candidate) <= width) return candidate;
    }
    // When even the last level is too wide, Qt cuts the middle of the whole path.
    return metrics.elidedText(path, Qt::ElideMiddle, width);
}

std::vector<std::filesystem::path> OfferedDriveRoots(const QStringList& mounted_roots) {
    // The root is offered always, before any mount.
    std::vector<std::filesystem::path> roots{std::filesystem::path("/")};
    for (const QString& mounted : mounted_roots) {
        if (!OffersFileSystem(mounted)) continue;
        const std::filesystem::path root = NormalFolder(PathFromQString(mounted));
        std::error_code ec;
        if (!std::filesystem::is_directory(root, ec)) continue;  // a file mounted over another
        // A root mounted more than once is listed once.
        if (std::find(roots.begin(), roots.end(), root) == roots.end()) roots.push_back(root);
    }
    // Sorted so the order does not depend on the order in which the mounts are reported.
    std::sort(roots.begin(), roots.end());
    return roots;
}

TFolderPicker::TFolderPicker(TDialogs& dialogs, const QString& title, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      dialogs_(dialogs),
      collator_(RegionalSettingsFromEnvironment().collation_locale) {
    setWindowTitle(title);
    setAttribute(Qt::WA_WindowPropagation);  // the main window's font
    // The folder list takes what the window gains or loses, down to a few lines.
    auto* layout = new TAnchorLayout(this, QSize(kPickerClientWidth, kPickerClientHeight), QSize(0, 350));
    DriveComboBox1 = new QComboBox(this);
    DriveComboBox1->setAccessibleName(Ui("disk"));
    DriveComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    layout->Put(DriveComboBox1, {5, 10, 145, 19});
    folder_list_ = new TFolderList(this);
    folder_list_->setAccessibleName(Ui("složky"));
    folder_list_->setIconSize(QSize(16, 16));
    folder_list_->setItemDelegate(new LevelIndentDelegate(folder_list_));
    layout->Put(folder_list_, {5, 35, 281, 442}, kGrows);
    systemovyb = new QPushButton(style()->standardIcon(QStyle::SP_DirIcon), Ui("systémový dialog"), this);
    systemovyb->setCursor(Qt::PointingHandCursor);
    layout->Put(systemovyb, {5, 481, 130, 23}, kFollowsBottom);
    path_label_ = new QLabel(this);
    layout->Put(path_label_, {5, 508, 282, 14}, kFollowsBottom | kGrowsWide);
    confirm_ = MakeConfirmButton(this);
    layout->Put(confirm_, {190, 5, 85, 25}, kFollowsRight);
    // Tab goes from the folders to "potvrdit" and the drives.
    setTabOrder(folder_list_, confirm_);
    setTabOrder(confirm_, systemovyb);
    setTabOrder(systemovyb, DriveComboBox1);

    connect(DriveComboBox1, &QComboBox::activated, this, &TFolderPicker::DriveComboBox1Change);
    connect(folder_list_, &TFolderList::Opened, this, &TFolderPicker::FolderListOpen);
    connect(folder_list_, &TFolderList::EnterPressed, this, &TFolderPicker::FolderListEnter);
    connect(confirm_, &QPushButton::clicked, this, &TFolderPicker::Confirm);
    connect(systemovyb, &QPushButton::clicked, this, &TFolderPicker::systemovybClick);

    PressButtonsByEnter(this);
    // Both pickers start at the working folder of the program's start.
    std::error_code ec;
    // A failure to read the working folder is ignored here, as is a failure to list it below.
    folder_ = NormalFolder(std::filesystem::current_path(ec));
    RefreshDrives();
    ShowFolderLines(Subfolders(folder_, ec));

    FitToScreen(this, QSize(kPickerClientWidth, kPickerClientHeight));
}

bool TFolderPicker::OpenFolder(const std::filesystem::path& requested) {
    const std::filesystem::path folder = NormalFolder(requested);
    const QString shown = PathToQString(folder);
    Unmappable bad{};
    // The path must be writable in Windows-1250, because FolderText hands it on in that encoding;
    // the offending character is named.
    if (!ToCp1250(shown, &bad)) {
        dialogs_.Warning(
            this,
            Ui("Složku %1 nelze vybrat: její cesta obsahuje znak %2, který kódování Windows-1250 "
               "nezná.")
                .arg(shown, QString::fromStdString(DescribeCharacter(bad.character))),
            WarningButton::Ok);
        return false;
    }
    std::error_code ec;
    // The subfolders are read before folder_ changes, so a failure leaves the picker on the folder
    // it showed.
    const std::vector<std::string> subfolders = Subfolders(folder, ec);
    if (ec) {
        // The system's text in Czech, whatever the locale the window runs in.
        dialogs_.Error(
            this, Ui("Umístění %1 nelze přečíst: %2").arg(shown, FromCp1250(SystemErrorText(ec.value()))));
        return false;
    }

    // FolderChanged runs only for a different path; reopening the same folder just refreshes its
    // lines.
    const bool changed = folder != folder_;
    folder_ = folder;
    ShowFolderLines(subfolders);
    if (changed) FolderChanged();
    return true;
}

std::vector<std::string> TFolderPicker::Subfolders(const std::filesystem::path& folder,
                                                   std::error_code& ec) const {
    // Hidden folders (a leading dot) are left out, as hidden files are left out of the photo list.
    std::vector<std::string> subfolders;
    // An error opening the folder or stepping to the next entry ends the loop and reaches the
    // caller through ec.
    std::filesystem::directory_iterator entries(folder, ec);
    for (; !ec && entries != std::filesystem::directory_iterator(); entries.increment(ec)) {
        // An entry whose kind cannot be read counts as no folder; is_directory follows links, so a
        // link to a folder is listed.
        std::error_code kind;
        std::string name = entries->path().filename().string();
        if (!name.starts_with('.') && entries->is_directory(kind)) subfolders.push_back(std::move(name));
    }
    // Sorted by the collator, not by byte order.
    std::sort(subfolders.begin(), subfolders.end(),
              [this](const std::string& a, const std::string& b) { return collator_.Less(a, b); });
    return subfolders;
}

void TFolderPicker::ShowFolderLines(const std::vector<std::string>& subfolders) {
    folder_list_->clear();
    // line_folders_ runs parallel to the rows: row i opens line_folders_[i].
    line_folders_.clear();
    const QIcon open_icon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed_icon = style()->standardIcon(QStyle::SP_DirClosedIcon);
    auto add_line = [&](const QIcon& icon, const QString& text, int level,
                        const std::filesystem::path& target) {
        auto* item = new QListWidgetItem(icon, text, folder_list_);
        item->setData(kLevelRole, level);
        line_folders_.push_back(target);
    };

    // The path from the root, one level per line, then the subfolders one level further in.
    std::filesystem::path walked;
    int level = 0;
    // For "/home/u/Photos" the lines are "/" at level 0, "home" at 1, "u" at 2 and "Photos" at 3,
    // and its subfolders follow at level 4.
    for (const auto& part : folder_) {
        if (part.empty()) continue;
        walked /= part;
        add_line(open_icon, level == 0 ? PathToQString(walked) : PathToQString(part), level, walked);
        ++level;
    }
    // The current folder's own line; with no path lines this is -1 and no row is current.
    const int current_row = folder_list_->count() - 1;
    for (const std::string& name : subfolders)
        add_line(closed_icon, PathToQString(std::filesystem::path(name)), level, folder_ / name);
    folder_list_->setCurrentRow(current_row);

    ShowPath();
    const int drive = DriveOf(folder_);
    // The drive remembers this folder, so choosing the drive later returns here.
    if (drive >= 0) drives_[static_cast<std::size_t>(drive)].last_folder = folder_;
    SelectDriveOfFolder();
}

void TFolderPicker::ShowPath() {
    // Recomputed on every resize, because the label's width decides how much of the path fits.
    path_label_->setText(
        ShortenedPath(PathToQString(folder_), path_label_->fontMetrics(), path_label_->width()));
    path_label_->setToolTip(PathToQString(folder_));
}

void TFolderPicker::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ShowPath();
}

void TFolderPicker::FolderListOpen(int row) {
    if (row < 0 || row >= static_cast<int>(line_folders_.size())) return;
    OpenFolder(line_folders_[static_cast<std::size_t>(row)]);
}

void TFolderPicker::FolderListEnter(int row) {
    if (row < 0 || row >= static_cast<int>(line_folders_.size())) return;
    // Enter on the current folder's line confirms it; on any other line it opens that folder.
    if (line_folders_[static_cast<std::size_t>(row)] == folder_) {
        Confirm();
    } else {
        OpenFolder(line_folders_[static_cast<std::size_t>(row)]);
    }
}

void TFolderPicker::systemovybClick() {
    const auto chosen = dialogs_.ChooseFolder(this, windowTitle(), folder_);
    // Confirms only when the folder from the system dialog could be opened.
    if (chosen && OpenFolder(*chosen)) Confirm();
}

void TFolderPicker::ShowAt(const std::string& field_text) {
    // A picker that is already shown keeps its folder; Opening runs before the empty-field check,
    // so the subclass records its state in either case.
    if (isVisible()) return;
    Opening();
    if (field_text.empty()) return;
    std::error_code ec;
    std::filesystem::path folder = NormalFolder(PathOfText(field_text));
    // Walks up to the nearest folder that exists, e.g. "/home/u/gone/x" to "/home/u"; it stops at
    // the root.
    while (!std::filesystem::is_directory(folder, ec) && folder.has_relative_path())
        folder = folder.parent_path();
    if (folder != folder_) OpenFolder(folder);
}

void TFolderPicker::Confirm() {
    // The flag tells closeEvent that this close is a confirmation.
    confirming_ = true;
    close();
}

void TFolderPicker::closeEvent(QCloseEvent* event) {
    const bool confirmed = confirming_;
    // Reset before Apply, so the next close by Escape or the title bar counts as cancelled.
    confirming_ = false;
    // The window always closes, even when Apply then warns and takes nothing.
    event->accept();
    if (confirmed) {
        Apply();
    } else {
        Cancelled();
    }
}

void TFolderPicker::RefreshDrives() {
    std::vector<Drive> drives;
    // Carries each drive's last folder over to the refreshed list; roots that are new start with
    // none.
    const auto remembered = [this](const std::filesystem::path& root) {
        for (const Drive& drive : drives_)
            if (drive.root == root) return drive.last_folder;
        return std::filesystem::path();
    };
    const std::filesystem::path home = NormalFolder(PathFromQString(QDir::homePath()));
    // The home folder comes first and is marked as home; the offered roots follow it.
    drives.push_back({home, remembered(home), true});
    QStringList mounted;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid()) mounted << volume.rootPath();
    const std::vector<std::filesystem::path> roots = OfferedDriveRoots(mounted);
    for (const auto& root : roots) drives.push_back({root, remembered(root), false});
    drives_ = std::move(drives);

    DriveComboBox1->clear();
    int widest = 0;
    for (const Drive& drive : drives_) {
        const QIcon icon =
            style()->standardIcon(drive.home ? QStyle::SP_DirHomeIcon : QStyle::SP_DriveHDIcon);
        DriveComboBox1->addItem(icon, PathToQString(drive.root));
        DriveComboBox1->setItemData(DriveComboBox1->count() - 1, PathToQString(drive.root), Qt::ToolTipRole);
        widest = std::max(widest, DriveComboBox1->fontMetrics().horizontalAdvance(PathToQString(drive.root)));
    }
    // The list shows whole paths, as wide as the longest (the chooser itself cuts them).
    DriveComboBox1->view()->setMinimumWidth(widest + DriveComboBox1->iconSize().width() + 32);
    // The index is -1 when no drive holds the folder, which clears the choice.
    SelectDriveOfFolder();
}

int TFolderPicker::DriveOf(const std::filesystem::path& folder) const {
    // The entry with the longest root that holds the folder (the home folder counts as a drive of its own).
    int best = -1;
    std::size_t best_length = 0;
    for (std::size_t i = 0; i < drives_.size(); ++i) {
        const std::size_t length = drives_[i].root.native().size();
        if (IsWithin(folder, drives_[i].root) && (best < 0 || length > best_length)) {
            best = static_cast<int>(i);
            best_length = length;
        }
    }
    return best;
}

void TFolderPicker::SelectDriveOfFolder() {
    DriveComboBox1->setCurrentIndex(DriveOf(folder_));
    DriveComboBox1->setToolTip(DriveComboBox1->currentText());
}

void TFolderPicker::DriveComboBox1Change(int index) {
    if (index < 0 || index >= static_cast<int>(drives_.size())) return;
    const Drive& drive = drives_[static_cast<std::size_t>(index)];
    std::error_code ec;
    const bool return_to_last =
        !drive.last_folder.empty() && std::filesystem::is_directory(drive.last_folder, ec);
    // When opening fails, the chooser goes back to the drive of the folder still shown.
    if (!OpenFolder(return_to_last ? drive.last_folder : drive.root)) SelectDriveOfFolder();
}

std::optional<std::string> TFolderPicker::FolderText() {
    Unmappable bad{};
    auto text = ToCp1250(PathToQString(folder_), &bad);
    // A path that cannot be written in Windows-1250 gives a warning and nullopt; the starting
    // folder was never checked by OpenFolder.
    if (!text) dialogs_.Warning(this, UnmappableMessage(bad.character), WarningButton::Ok);
    return text;
}

void TFolderPicker::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous show, from the window system, keeps the drive list; only a show by the program
    // refreshes it.
    if (event->spontaneous()) return;
    RefreshDrives();
    // Up and Down move through the folders, not to another drive.
    folder_list_->setFocus();
}

void TFolderPicker::keyPressEvent(QKeyEvent* event) {
    // Escape closes without confirming, so Cancelled runs.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    // "potvrdit" is the picker's default button.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        Confirm();
        return;
    }
    QWidget::keyPressEvent(event);
}

// --- the source picker ---

Tcestaform::Tcestaform(TForm1& form, TDialogs& dialogs)
    : TFolderPicker(dialogs, Ui("Vybrat zdrojovou složku"), &form), form_(form) {
    setObjectName(QStringLiteral("cestaform"));
}

void Tcestaform::FolderChanged() {
    // The main window's photo list follows each folder the user browses to.
    form_.ReadSourceList(Folder());
}

void Tcestaform::Opening() {
    // Recorded when the picker opens, so that a cancel can show this folder again.
    listed_before_ = form_.ListedFolder();
}

void Tcestaform::potvrditb1Click() {
    Confirm();
}

void Tcestaform::Apply() {
    const auto text = FolderText();
    // Nothing is taken when the path cannot be written in Windows-1250.
    if (!text) return;
    form_.TakeSourceFolder(*text);
    // The warning follows the taking, so the folder is set even when it holds no photos.
    if (!form_.SourceHasPhotos())
        dialogs_.Warning(this, Ui("Ve vybraném umístění není žádný obrázek !"), WarningButton::Ok);
}

void Tcestaform::Cancelled() {
    // The source field may have been typed into meanwhile: the list shows what it names.
    const std::string field = form_.SourceFieldText();
    // A field the user typed into wins over the folder recorded at opening.
    if (!field.empty()) {
        form_.ReadSourceList(NormalFolder(PathOfText(field)));
    } else if (listed_before_) {
        form_.ReadSourceList(*listed_before_);
    }
}

// --- the target picker ---

Tcestadirform::Tcestadirform(TForm1& form, TDialogs& dialogs)
    : TFolderPicker(dialogs, Ui("Vybrat cílovou složku"), &form), form_(form) {
    setObjectName(QStringLiteral("cestadirform"));
    dirpopup = new QMenu(this);
    vytvoitadres1 = dirpopup->addAction(Ui("vytvořit adresář"));
    dirdlb1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(dirdlb1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { dirpopup->popup(dirdlb1->viewport()->mapToGlobal(at)); });
    connect(vytvoitadres1, &QAction::triggered, this, &Tcestadirform::vytvoitadres1Click);
}

void Tcestadirform::potvrditb2Click() {
    Confirm();
}

void Tcestadirform::vytvoitadres1Click() {
    const auto name = dialogs_.InputText(this, Ui("zadat"), Ui("název adresáře"));
    if (!name) return;
    const auto refuse = [this, &name](const QString& reason) {
        dialogs_.Warning(this, Ui("Složku „%1“ nelze vytvořit: %2").arg(*name, reason), WarningButton::Ok);
    };
    // One new level inside the current folder: no separators, no "." or "..", nothing the gallery's texts
    // cannot hold.
    if (name->trimmed().isEmpty()) return refuse(Ui("název je prázdný."));
    // "/" would make more than one level and NUL cannot occur in a name; "." and ".." name folders
    // that exist already.
    if (name->contains(QLatin1Char('/')) || name->contains(QChar(0)) || *name == QStringLiteral(".") ||
        *name == QStringLiteral(".."))
        return refuse(Ui("název složky nesmí obsahovat znak / ani být . nebo .."));
    Unmappable bad{};
    if (!ToCp1250(*name, &bad))
        return refuse(Ui("název obsahuje znak %1, který kódování Windows-1250 nezná.")
                          .arg(QString::fromStdString(DescribeCharacter(bad.character))));
    const std::filesystem::path created = Folder() / PathFromQString(*name);
    std::error_code ec;
    // If checking fails, the name counts as free and create_directory reports the reason.
    if (std::filesystem::exists(created, ec))
        return refuse(Ui("v %1 už takový název je.").arg(PathToQString(Folder())));
    // create_directory returns false when the folder exists; that case was refused above, so here
    // ec holds the reason.
    if (!std::filesystem::create_directory(created, ec)) {
        // The system's reason, in Czech whatever the locale.
        dialogs_.Error(this, Ui("Složku %1 nelze vytvořit: %2")
                                 .arg(PathToQString(created), FromCp1250(SystemErrorText(ec.value()))));
        return;
    }
    // The new folder becomes the current one, ready to be confirmed.
    OpenFolder(created);
}

void Tcestadirform::Apply() {
    // Nothing is taken when the path cannot be written in Windows-1250; FolderText has already
    // warned.
    if (const auto text = FolderText()) form_.TakeTargetFolder(*text);
}

}  // namespace lumadrin::ui
