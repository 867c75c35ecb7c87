#pragma once
// The main window: every option of a gallery, the source and target folders, the list of source photos, and
// the build run with its progress. Created first; its constructor does the program's start-up work and its
// close saves the options.
// Glossary: TForm1 is the window's class as designed. A control's name is a settings key or a Czech word and
// its kind: le text field, b / nb button, spin number field, chb check box, gb group box, shape colour
// swatch. zdrojcesta source folder, cilcesta target folder, pozadi background, velkyobrazek large image,
// nahled thumbnail, komprese JPEG quality, parametry options, popisky captions, flb1 the photo list
// (seznampopup its menu: zobrazitobrzek show the photo, odstranitzgalerie remove from the gallery),
// vytvoritgalerii build the gallery, storno cancel, ulozit / nacist save / load the settings, jazykcesta the
// page vocabulary file. Settings keys are explained in settings/gallery_settings.h.
#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "builder/build_run.h"
#include "builder/caption_table.h"
#include "builder/source_list.h"
#include "platform/regional.h"
#include "settings/gallery_settings.h"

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

class TCompanionWindows;
class TDialogs;
class TAnchorLayout;
class TColorSwatch;
class TFileList;
class TMouseCheckBox;
class TSpinField;
class TStatusLine;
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

// Whether `columns` thumbnails of `thumbnail_side` pixels fit on a page `page_width` pixels wide (cell border
// and spacing included). Computed in 64 bits: the fields hold whatever whole number was typed.
bool ColumnsFit(std::int32_t thumbnail_side, std::int32_t page_width, std::int32_t columns);

inline constexpr int kNarrowOuterWidth = 500;
inline constexpr int kWideOuterWidth = 750;
inline constexpr int kFrameWidth = 8;  // left and right window borders together
// The status line below the progress bar has room for two lines of text, so that a long message wraps
// rather than widening the window.
inline constexpr int kStatusHeight = 33;
inline constexpr int kClientHeight = 529 + kStatusHeight;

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
    // source picker's browsing shows each folder's photos this way.
    void ReadSourceList(const std::filesystem::path& folder);
    // `folder` becomes the source of the gallery, however it was named (typed, pasted, picked, dropped, or
    // at the start of a build): the list is read from it and the captions are seeded from the list's names,
    // keeping the captions already written for names still there; "popisky" is enabled when there are
    // photos.
    void UseSourceFolder(const std::filesystem::path& folder);
    const SourceImageList& SourceList() const { return images_; }
    // The folder the photo list was read from, if any.
    const std::optional<std::filesystem::path>& ListedFolder() const { return listed_folder_; }
    CaptionTable& Captions() { return captions_; }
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
    // The source picker's folder goes into the source field and, as the default target, the target field;
    // it becomes the source (UseSourceFolder).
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
    // The window has closed for good (after a run that was going on when the user closed it): the program
    // ends.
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
    void vicestranekchbMouseUp();
    void exifchbClick();
    void pozadishapeMouseDown();
    void textshapeMouseDown();
    void nahledshapeMouseDown();
    // The exit handlers of velikostnahledle, sirkastrankyspin and sloupcespin: the fit check.
    void velikostnahledleExit();
    void sirkastrankyspinExit();
    void sloupcespinExit();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // A folder, or photos of one folder, dropped on the window become the source, as the source picker's
    // "potvrdit" makes its folder.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    // The controls, named as in the design of the window. The other windows go through the functions above;
    // the tests reach the controls through a derived class.
    QToolBar* menubar = nullptr;
    QAction* Action1 = nullptr;
    QGroupBox* parametrygb = nullptr;
    TTextField* zdrojcestale = nullptr;
    QPushButton* zdrojcestab = nullptr;
    TTextField* cilcestale = nullptr;
    QPushButton* cilcestab = nullptr;
    TTextField* nazevle = nullptr;
    TSpinField* sirkastrankyspin = nullptr;
    TSpinField* sloupcespin = nullptr;
    TColorSwatch* pozadishape = nullptr;
    TColorSwatch* textshape = nullptr;
    TMouseCheckBox* vicestranekchb = nullptr;
    TSpinField* radkyspin = nullptr;
    QLabel* radkylabel = nullptr;
    QCheckBox* nazvychb = nullptr;
    QCheckBox* otevritvprohlizecichb = nullptr;
    QCheckBox* otocitchb = nullptr;    // turn photos upright by their EXIF orientation
    QCheckBox* vynechatchb = nullptr;  // leave damaged photos out instead of stopping the build
    QPushButton* popiskyb = nullptr;
    QGroupBox* velkyobrazekgb = nullptr;
    TTextField* velikostobrazkule = nullptr;
    TSpinField* obrazekkompresespin = nullptr;
    QGroupBox* nahledgb = nullptr;
    TTextField* velikostnahledle = nullptr;
    TColorSwatch* nahledshape = nullptr;
    QCheckBox* ramecekchb = nullptr;
    TSpinField* nahledkompresespin = nullptr;
    QGroupBox* phpgb = nullptr;
    QCheckBox* phpchb = nullptr;
    QCheckBox* dalsichb = nullptr;
    QCheckBox* nahledychb = nullptr;
    QCheckBox* nazevgaleriechb = nullptr;
    QCheckBox* nazevobrazkuchb = nullptr;
    QCheckBox* diskusechb = nullptr;
    QCheckBox* exifchb = nullptr;
    QCheckBox* kamerachb = nullptr;
    QCheckBox* rozlisenichb = nullptr;
    QCheckBox* velikostchb = nullptr;
    QCheckBox* caschb = nullptr;
    QCheckBox* clonachb = nullptr;
    QCheckBox* isochb = nullptr;
    QCheckBox* bleskchb = nullptr;
    TTextField* emaille = nullptr;
    TFileList* flb1 = nullptr;
    QMenu* seznampopup = nullptr;
    QAction* zobrazitobrzek1 = nullptr;
    QAction* odstranitzgalerie1 = nullptr;
    QPushButton* vytvoritgaleriib = nullptr;
    QPushButton* stornob = nullptr;
    QCheckBox* stornochb = nullptr;   // never visible: the cancel flag of a running build
    QAction* stornoescape = nullptr;  // Escape during a run: as "Storno"
    QPushButton* ulozitnb = nullptr;
    QPushButton* nacistnb = nullptr;
    QProgressBar* pb1 = nullptr;
    QStatusBar* sb1 = nullptr;

  private:
    void CreateControls(int client_width);
    // The settings table: each stored option and the control that holds it, read by Settings() and written
    // by PutSettings().
    void BindSettings();
    // Lists the folder the source field names, unless it is listed already.
    void FollowSourceField();
    void FormClose();
    // The folders of the last session into the two fields, where they still exist.
    void RestoreFolders();
    void RememberFolders() const;
    void FitCheck();
    // The two size fields hold whole numbers; otherwise a message box says which does not: false.
    bool SizesAreWholeNumbers();
    void ChooseColor(TColorSwatch* swatch);
    void TypedTextRefused(const QString& message);
    // Runs a handler; a failure ends it with a message box showing its text.
    void Guarded(const std::function<void()>& handler);

    template <typename Control, typename Value>
    struct Binding {
        Control* control;
        Value GallerySettings::*field;
    };
    using TextBinding = Binding<TTextField, std::string>;
    using SpinBinding = Binding<TSpinField, std::int32_t>;
    using BoxBinding = Binding<QCheckBox, bool>;
    using SwatchBinding = Binding<TColorSwatch, std::int32_t>;
    using SettingBinding = std::variant<TextBinding, SpinBinding, BoxBinding, SwatchBinding>;

    TDialogs& dialogs_;
    std::vector<SettingBinding> settings_table_;
    TCompanionWindows* companions_ = nullptr;
    std::filesystem::path settings_folder_;
    std::filesystem::path jazykcesta_;
    RegionalSettings regional_;
    FileNameCollator collator_;
    SourceImageList images_;
    std::optional<std::filesystem::path> listed_folder_;
    int list_reads_ = 0;    // how many times the list was read
    int seeded_list_ = -1;  // the read the captions were last seeded from
    CaptionTable captions_;
    TAnchorLayout* body_layout_ = nullptr;  // the options and the list, between the menu and the progress bar
    TStatusLine* status_text_ = nullptr;    // the one panel of sb1
    bool php_shown_ = false;                // the wide window, with the PHP options
    bool shown_ = false;
    bool running_ = false;
    bool closing_saved_ = false;
    bool close_after_run_ = false;
};

}  // namespace lumadrin::ui
