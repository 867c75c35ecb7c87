#pragma once
// The two folder pickers: the source picker (the folder of the photos; the main window's photo list follows
// it while browsing, "potvrdit" makes it the source) and the target picker (the folder that receives the
// gallery; it can create a folder). Each opens at the folder its field names and keeps its own current folder
// for as long as the program runs; only "potvrdit" (or Enter on the folder shown, or a folder chosen in the
// system's dialog) applies it, any other way of closing changes nothing and only hides.
// Glossary: cesta path, cestaform the source picker, cestadirform the target picker, dlb1 / dirdlb1 the
// folder list, cestalabel / cestadirlabel the path shown, potvrdit confirm, dirpopup the folder list's menu,
// vytvoitadres1 "create folder", DriveComboBox1 the drive chooser.
#include <QString>
#include <QStringList>
#include <QWidget>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/regional.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;

namespace lumadrin::ui {

class TDialogs;
class TFolderList;
class TForm1;

inline constexpr int kPickerClientWidth = 292;
inline constexpr int kPickerClientHeight = 523;

// The full path shortened to `width` pixels: the first levels after the root give way to "…" one by one,
// keeping the root and the last levels readable.
QString ShortenedPath(const QString& path, const QFontMetrics& metrics, int width);

// The drives the chooser offers besides the home folder: the root "/" always (a container or a sandbox may
// list no file system mounted there), then the file systems in `mounted_roots` mounted under /media, /mnt or
// /run/media (where media and disks for people's files go) that are folders, each once, sorted.
std::vector<std::filesystem::path> OfferedDriveRoots(const QStringList& mounted_roots);

class TFolderPicker : public QWidget {
    Q_OBJECT
  public:
    // The current folder: absolute, no trailing separator except at the root.
    const std::filesystem::path& Folder() const { return folder_; }
    // Makes `folder` the current folder. A folder that cannot be read, or whose path the gallery's texts
    // (Windows-1250) cannot hold, is reported by a message box and the picker keeps its folder: false.
    bool OpenFolder(const std::filesystem::path& folder);
    // The folder each line of the folder list stands for.
    const std::vector<std::filesystem::path>& LineFolders() const { return line_folders_; }
    // The mounted file systems and the home folder, read again (media come and go).
    void RefreshDrives();

    QComboBox* DriveComboBox1 = nullptr;
    QPushButton* systemovyb = nullptr;  // "systémový dialog": the system's own folder dialog instead

  public slots:
    // The user chose an entry of the drive chooser: its last folder (or its root) becomes current.
    void DriveComboBox1Change(int index);
    // A double click or Enter on a line of the folder list.
    void FolderListOpen(int row);
    // Enter on a line: the line of the current folder applies it, as "potvrdit" does; another line opens.
    void FolderListEnter(int row);
    // The system's folder dialog, opened at the current folder: a folder chosen there is applied.
    void systemovybClick();

  public:
    // Before the picker is shown: it moves to the folder `field_text` names (or its nearest existing
    // parent), unless it is open already or the text names no folder (it then keeps the folder it had).
    void ShowAt(const std::string& field_text);

  protected:
    TFolderPicker(TDialogs& dialogs, const QString& title, QWidget* parent);
    // The current folder has changed to a different folder.
    virtual void FolderChanged() {}
    // The picker is about to be shown at a folder of the main window's.
    virtual void Opening() {}
    // "potvrdit" (or Enter on the current folder): the picker's folder is applied and the picker closes.
    // Any other way of closing (Escape, the close button) changes nothing.
    void Confirm();
    virtual void Apply() = 0;
    void closeEvent(QCloseEvent* event) override;
    // The window closed without "potvrdit".
    virtual void Cancelled() {}
    // The folder as the gallery's texts hold it; a message box and std::nullopt when they cannot.
    std::optional<std::string> FolderText();

    // The folder list takes the focus each time the picker opens.
    void showEvent(QShowEvent* event) override;
    // Escape closes the picker as its close button does; Enter that no control took applies the folder.
    void keyPressEvent(QKeyEvent* event) override;
    // The path is shortened again to the label's new width.
    void resizeEvent(QResizeEvent* event) override;

    TDialogs& dialogs_;
    TFolderList* folder_list_ = nullptr;
    QLabel* path_label_ = nullptr;
    QPushButton* confirm_ = nullptr;

  private:
    struct Drive {
        std::filesystem::path root;
        std::filesystem::path last_folder;  // where the chooser returns to on this drive
        bool home = false;
    };
    // The names of the visible subfolders, in the order of the photo list.
    std::vector<std::string> Subfolders(const std::filesystem::path& folder, std::error_code& ec) const;
    void ShowFolderLines(const std::vector<std::string>& subfolders);
    void ShowPath();
    void SelectDriveOfFolder();
    int DriveOf(const std::filesystem::path& folder) const;

    FileNameCollator collator_;
    std::filesystem::path folder_;
    std::vector<std::filesystem::path> line_folders_;
    std::vector<Drive> drives_;
    bool confirming_ = false;
};

// cestaform: the folder of the source photos.
class Tcestaform : public TFolderPicker {
    Q_OBJECT
  public:
    Tcestaform(TForm1& form, TDialogs& dialogs);

    TFolderList* const dlb1 = folder_list_;
    QLabel* const cestalabel = path_label_;
    QPushButton* const potvrditb1 = confirm_;

  public slots:
    // Seeds the captions from the photo list and puts the folder into both folder fields, then closes.
    void potvrditb1Click();

  protected:
    void FolderChanged() override;
    void Opening() override;
    // Both folder fields take the current folder, the captions are seeded; then the empty-folder warning.
    void Apply() override;
    // The photo list goes back to the folder the source field names (with the field empty, to the one it
    // showed before the picker opened).
    void Cancelled() override;

  private:
    TForm1& form_;
    std::optional<std::filesystem::path> listed_before_;
};

// cestadirform: the folder that receives the gallery.
class Tcestadirform : public TFolderPicker {
    Q_OBJECT
  public:
    Tcestadirform(TForm1& form, TDialogs& dialogs);

    TFolderList* const dirdlb1 = folder_list_;
    QLabel* const cestadirlabel = path_label_;
    QPushButton* const potvrditb2 = confirm_;
    QMenu* dirpopup = nullptr;
    QAction* vytvoitadres1 = nullptr;

  public slots:
    void potvrditb2Click();
    // "vytvořit adresář": asks for a name, creates the folder inside the current one and opens it. A name
    // that cannot be a new folder here, or a refused creation, is reported with the reason.
    void vytvoitadres1Click();

  protected:
    // The target field takes the current folder.
    void Apply() override;

  private:
    TForm1& form_;
};

}  // namespace lumadrin::ui
