#pragma once
// The main window: the options of a gallery (TOptionsPanel), the list of source photos (TPhotoList) and the
// build's bar (TBuildBar) under a one-item menu. It ties them together: the source folder however it is
// named, the captions, the build run (it is the run's view), the other windows, and the program's start
// (its constructor) and end (its close saves the options and the last folders).
// Glossary: TForm1 is the window's class as designed; the controls keep the names of the design (see
// options_panel.h, photo_list.h and build_bar.h). zdrojcesta source folder, cilcesta target folder,
// popisky captions, vytvoritgalerii build the gallery, storno cancel, ulozit / nacist save / load the
// settings, jazykcesta the page vocabulary file.
#include <QWidget>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "builder/album_tree.h"
#include "builder/build_run.h"
#include "builder/caption_table.h"
#include "builder/source_list.h"
#include "platform/regional.h"
#include "settings/gallery_settings.h"
#include "ui/main_window_layout.h"
#include "ui/options_panel.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QToolBar;
class QUrl;

namespace lumadrin::ui {

class TBuildBar;
class TCompanionWindows;
class TDialogs;
class TColorSwatch;
class TFileList;
class TMouseCheckBox;
class TPhotoList;
class TSpinField;
class TTextField;

// What start-up needs from outside the window.
struct TStartup {
    bool php_argument = false;              // the first command-line argument is exactly "php"
    std::filesystem::path settings_folder;  // where lumadrin.ini and jazyk.ini live
};

// The folder files dropped from the desktop stand for: the one folder dropped, or the folder of the files
// dropped, all from one folder; std::nullopt for anything else.
std::optional<std::filesystem::path> DroppedFolder(const QList<QUrl>& urls);

// The last source and target folders, kept from one start to the next in a file of their own beside
// lumadrin.ini (a gallery's copy of the settings and a settings file the user saves never carry them).
inline constexpr const char* kFolderStateFileName = "lumadrin-slozky.ini";

// True when the first argument (after the program name) is byte for byte "php".
bool FirstArgumentIsPhp(int argc, const char* const* argv);

class TForm1 : public QWidget, public BuildRunView {
    Q_OBJECT
  public:
    // FormCreate: the width from the argument, lumadrin.ini, jazyk.ini and jazykcesta.
    TForm1(const TStartup& startup, TDialogs& dialogs, QWidget* parent = nullptr);
    ~TForm1() override;

    void SetCompanions(TCompanionWindows* companions) { companions_ = companions; }

    // The window's options as a settings record (integer fields within their ranges).
    GallerySettings Settings() const;
    // What "Vytvořit galerii" builds: the options the window shows. Without the PHP options (the narrow
    // window) a static gallery, whatever they hold; they are kept as they are for the wide window.
    GallerySettings BuildSettings() const;
    // Puts a loaded record into the window: every stored field (the two folders stay), integers clamped, the
    // EXIF rule only when `exif` really changes, the multi-page box without its rows rule, no fit check.
    void PutSettings(const GallerySettings& settings);

    // Reads the photo list from `folder` unless that folder is the one listed already. The list alone: the
    // source picker's browsing shows each folder's photos this way. With albums on, the source (the folder
    // the source field names) is listed as its album tree; a tree that cannot be read is shown as a failure.
    void ReadSourceList(const std::filesystem::path& folder);
    // `folder` becomes the source of the gallery, however it was named (typed, pasted, picked, dropped, or
    // at the start of a build): the list is read from it and its captions are, for every photo, the first
    // of: the caption written in this session for that folder (captions of a folder left stay for the
    // session), the caption the target's popisky.txt holds when the target is a gallery of this source, the
    // photo's name; "popisky" is enabled when there are photos.
    void UseSourceFolder(const std::filesystem::path& folder);
    const SourceImageList& SourceList() const;
    // Whether the source listed has photos (with albums, in any of its albums).
    bool SourceHasPhotos() const;
    // The folder the photo list was read from, if any.
    const std::optional<std::filesystem::path>& ListedFolder() const;
    CaptionTable& Captions() { return captions_; }
    // The captions editor tells of a change of the window's captions, and of a file that holds them now
    // (saved to it, or loaded from it).
    void CaptionsWritten();
    void CaptionsKeptInFile();
    // Whether captions were written that no file and no finished build holds (of this or another folder of
    // the session).
    bool HasUnkeptCaptions() const;
    // What the captions editor edits: the captions of the album chosen in the photo list when it shows
    // albums (EditedAlbum() is that album then), else Captions(). EditedPhotoPath() is the file of one of
    // their photos.
    CaptionTable& EditedCaptions();
    const Album* EditedAlbum() const;
    std::filesystem::path EditedPhotoPath(const std::string& cp1250_name) const;
    const std::filesystem::path& jazykcesta() const { return jazykcesta_; }
    bool Running() const { return running_; }

    // BuildRunView
    void SetRunState(RunState state) override;
    void SetProgressRange(int count) override;
    void SetProgressPosition(int position) override;
    void SetStatusText(const std::string& text) override;
    bool CancelRequested() override;
    void ClearCancelRequest() override;
    void ProcessPendingEvents() override;
    void KeepResponsive() override;
    void ShowWarning(const std::string& text) override;
    void ShowNotice(const std::string& text) override;
    void ShowError(const std::string& text) override;
    void OpenInBrowser(const std::filesystem::path& file) override;
    // The status line says how the run ended; after a finished run its target opens the gallery.
    void RunEnded(const RunSummary& summary) override;

    // What the other windows ask of this one.
    // The source picker's folder goes into the source field and becomes the source (UseSourceFolder).
    void TakeSourceFolder(const std::string& folder);
    // The target picker's folder goes into the target field.
    void TakeTargetFolder(const std::string& folder);
    // Whether photos are shown turned upright, as the gallery will show them (otocit).
    bool TurnsPhotosUpright() const;
    // The folder the source field names, where the caption list dialogs open.
    std::filesystem::path SourceFieldFolder() const;
    // The texts of the two folder fields (Windows-1250), where the pickers open.
    std::string SourceFieldText() const;
    std::string TargetFieldText() const;

  signals:
    // The window has closed for good (a run that was going on when the user closed it stopped first): the
    // program ends.
    void Closed();

  public slots:
    void zdrojcestabClick();
    void cilcestabClick();
    void popiskybClick();
    void Action1Execute();
    void vytvoritgaleriibClick();
    void stornobClick();
    void flb1DblClick();
    void zobrazitobrzek1Click();
    void odstranitzgalerie1Click();
    void ulozitnbClick();
    void nacistnbClick();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // A folder, or photos of one folder, dropped on the window become the source, as the source picker's
    // "potvrdit" makes its folder.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    // The window's parts (their controls are named as in the design of the window) and its own controls.
    // The other windows go through the functions above; the tests reach the controls through a derived
    // class.
    TOptionsPanel* options_ = nullptr;
    TPhotoList* photo_list_ = nullptr;
    TBuildBar* build_bar_ = nullptr;
    QToolBar* menubar = nullptr;
    QAction* Action1 = nullptr;
    QCheckBox* stornochb = nullptr;   // never visible: the cancel flag of a running build
    QAction* stornoescape = nullptr;  // Escape during a run: as "Storno"

  private:
    void CreateControls(int client_width);
    // Lists the folder the source field names, unless it is listed already. A new source fills the target
    // field only while it is empty or names the source before: a target the user chose is never replaced.
    void FollowSourceField();
    // With albums: true unless the target lies inside the source's album tree and holds photos, which the
    // gallery would leave out; then the user is asked, naming the target.
    bool TargetOutsideAlbumTree();
    // A typed source folder that is not there is said at once.
    void SayWhenSourceIsMissing();
    // True when the target folder is there, or the user agreed to create it and it was created.
    bool TargetIsThere();
    // The folder the target field names, absolute (empty for an empty field).
    std::filesystem::path TargetFieldFolder() const;
    // Whether "popisky" has captions to edit.
    bool HasCaptionsToEdit() const;
    void FormClose();
    // The folders of the last session into the two fields, where they still exist.
    void RestoreFolders();
    void RememberFolders() const;
    // How the window's captions came to be, for what may replace them.
    enum class CaptionsOrigin { kNames, kGallery, kWritten };
    struct SessionCaptions {
        CaptionTable table;
        std::vector<CaptionRow> kept;  // what a file or a build holds of them
        CaptionsOrigin origin = CaptionsOrigin::kNames;
    };
    // The captions for the list just read from `folder` (see UseSourceFolder).
    void TakeCaptionsOf(const std::filesystem::path& folder);
    // Captions that are still the photos' names take those of the target when it is a gallery of the source.
    void TakeGalleryCaptions();
    // Asks about captions no file or build holds before the window closes: false when the user stays.
    bool AskAboutUnkeptCaptions();
    // Runs a handler; a failure ends it with a message box showing its text.
    void Guarded(const std::function<void()>& handler);

    TDialogs& dialogs_;
    TCompanionWindows* companions_ = nullptr;
    std::filesystem::path settings_folder_;
    std::filesystem::path jazykcesta_;
    RegionalSettings regional_;
    int list_reads_ = 0;    // how many times the list was read
    int seeded_list_ = -1;  // the read the captions were last seeded from
    CaptionTable captions_;
    std::string missing_source_said_;
    std::filesystem::path previous_source_;  // the folder the source field named last (absolute)
    std::filesystem::path captions_folder_;  // the folder captions_ are of
    // What a file or a build holds of captions_; at the start, the one empty row of an empty table.
    std::vector<CaptionRow> kept_captions_ = CaptionTable().Rows();
    CaptionsOrigin captions_origin_ = CaptionsOrigin::kNames;
    std::map<std::filesystem::path, SessionCaptions> session_captions_;  // of the folders left
    bool php_shown_ = false;  // the wide window, with the PHP options
    bool shown_ = false;
    bool running_ = false;
    bool closing_saved_ = false;
    bool close_after_run_ = false;
};

}  // namespace lumadrin::ui
