#include "ui/main_window.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>

#include "platform/ini_file.h"
#include "settings/page_vocabulary.h"
#include "settings/settings_file.h"
#include "ui/accessibility.h"
#include "ui/build_bar.h"
#include "ui/companion_windows.h"
#include "ui/dialogs.h"
#include "ui/gallery_captions.h"
#include "ui/jpeg_reasons.h"
#include "ui/photo_list.h"
#include "ui/qt_text.h"
#include "ui/screen_fit.h"
#include "ui/widgets.h"

// Resources of a static library must be registered by name, outside any namespace.
static void InitUiResources() {
    Q_INIT_RESOURCE(ui);
}

namespace lumadrin::ui {
namespace {

constexpr const char* kSettingsFileName = "lumadrin.ini";

QFont WindowFont() {
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("Helvetica"),
                      QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

// One row per photo of the list, as a new folder seeds the table, but a name that had a caption keeps it.
void SeedKeepingCaptions(CaptionTable& captions, const SourceImageList& images) {
    std::map<std::string, std::string> written;
    for (const CaptionRow& row : captions.Rows())
        if (!row.name.empty()) written.try_emplace(row.name, row.caption);
    SeedCaptionTable(captions, images);
    for (int row = 1; row <= static_cast<int>(images.size()); ++row)
        if (const auto kept = written.find(captions.Name(row)); kept != written.end())
            captions.SetCaption(row, kept->second);
}

bool SameRows(const std::vector<CaptionRow>& a, const std::vector<CaptionRow>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const CaptionRow& x, const CaptionRow& y) {
        return x.name == y.name && x.caption == y.caption;
    });
}

}  // namespace

std::optional<std::filesystem::path> DroppedFolder(const QList<QUrl>& urls) {
    std::optional<std::filesystem::path> folder;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile()) return std::nullopt;
        const std::filesystem::path path = PathFromQString(url.toLocalFile()).lexically_normal();
        std::error_code ec;
        std::filesystem::path holder;
        if (std::filesystem::is_directory(path, ec)) {
            if (urls.size() > 1) return std::nullopt;  // several folders: which one?
            holder = path;
        } else if (std::filesystem::is_regular_file(path, ec)) {
            holder = path.parent_path();
        } else {
            return std::nullopt;
        }
        if (holder.has_relative_path() && !holder.has_filename()) holder = holder.parent_path();
        if (folder && *folder != holder) return std::nullopt;
        folder = holder;
    }
    return folder;
}

bool FirstArgumentIsPhp(int argc, const char* const* argv) {
    return argc > 1 && argv[1] != nullptr && std::strcmp(argv[1], "php") == 0;
}

TForm1::TForm1(const TStartup& startup, TDialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      dialogs_(dialogs),
      settings_folder_(startup.settings_folder),
      regional_(RegionalSettingsFromEnvironment()) {
    InitUiResources();
    InstallAccessibleRoles();
    setWindowTitle(Ui("Vytvoř webovou galerii"));
    setFont(WindowFont());
    // 1. The first argument decides the width (what lies beyond it is hidden); its tick on "php" is
    // replaced by the stored value below.
    const int client_width =
        startup.php_argument ? kWideOuterWidth - kFrameWidth : kNarrowOuterWidth - kFrameWidth;
    CreateControls(client_width);
    php_shown_ = options_->ShowsPhpOptions();
    if (startup.php_argument) options_->phpchb->setChecked(true);

    // 2. The stored options.
    GallerySettings settings = Settings();
    try {
        LoadSettings(settings_folder_ / kSettingsFileName, settings);
    } catch (const std::exception& e) {
        // A file no settings file can be (too large to read) is taken as none: every option its default.
        GallerySettings defaults;
        defaults.zdrojcesta = settings.zdrojcesta;
        defaults.cilcesta = settings.cilcesta;
        settings = defaults;
        dialogs_.Error(this, FromCp1250(e.what()));
    }
    PutSettings(settings);

    // 3. and 4. The page vocabulary; the window opens even when it cannot be written.
    jazykcesta_ = settings_folder_ / kPageVocabularyFileName;
    try {
        jazykcesta_ = EnsurePageVocabulary(settings_folder_);
    } catch (const std::exception& e) {
        dialogs_.Error(this, FromCp1250(e.what()));
    }

    RestoreFolders();
    setAcceptDrops(true);

    const QSize designed(client_width, kClientHeight);
    FitToScreen(this, designed);
    // Lower than designed, the options scroll up and down; the scroll bar's width is added where the screen
    // has room, so that they need not scroll sideways too.
    if (height() < designed.height())
        FitToScreen(this, designed + QSize(style()->pixelMetric(QStyle::PM_ScrollBarExtent), 0));
}

TForm1::~TForm1() {
    // QWidget's destructor moves the focus away from the source field after this window's members are gone.
    disconnect(options_->zdrojcestale, &QLineEdit::editingFinished, this, &TForm1::FollowSourceField);
}

void TForm1::CreateControls(int client_width) {
    // The menu bar on top, the build's bar at the bottom, and between them the options and the list, which
    // scroll when the screen is smaller than the window as designed.
    auto* window_layout = new QVBoxLayout(this);
    window_layout->setContentsMargins(0, 0, 0, 0);
    window_layout->setSpacing(0);
    auto* scroller = new QScrollArea(this);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setFocusPolicy(Qt::NoFocus);
    scroller->setWidgetResizable(true);

    menubar = new QToolBar(this);
    menubar->setMovable(false);
    menubar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    menubar->setIconSize(QSize(16, 16));
    menubar->setStyleSheet(
        QStringLiteral("QToolButton { color: #FF0000; font-weight: bold; border: 1px solid "
                       "transparent; } QToolButton:focus { border: 1px dotted #000000; }"));
    Action1 = new QAction(QIcon(QStringLiteral(":/lumadrin/lumadrin.png")), Ui("O programu"), this);
    Action1->setShortcut(QKeySequence(Qt::Key_F1));
    Action1->setShortcutContext(Qt::WindowShortcut);
    Action1->setToolTip(Ui("O programu (F1)"));
    menubar->addAction(Action1);
    // A Tab stop like any button: the keyboard reaches it without knowing its key.
    menubar->widgetForAction(Action1)->setFocusPolicy(Qt::TabFocus);
    menubar->setFixedHeight(kMenuHeight);
    connect(Action1, &QAction::triggered, this, &TForm1::Action1Execute);

    options_ = new TOptionsPanel(dialogs_, client_width, nullptr);
    photo_list_ = new TPhotoList(regional_.collation_locale, options_);
    photo_list_->setAccessibleName(Ui("fotografie galerie"));
    options_->PlaceList(photo_list_);
    scroller->setWidget(options_);
    build_bar_ = new TBuildBar(client_width, this);

    stornochb = new QCheckBox(this);
    stornochb->hide();
    stornoescape = new QAction(this);
    stornoescape->setShortcut(QKeySequence(Qt::Key_Escape));
    // Only while this window has the focus: Escape in the about window or a picker closes that one.
    stornoescape->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    stornoescape->setEnabled(false);
    addAction(stornoescape);
    connect(stornoescape, &QAction::triggered, this, &TForm1::stornobClick);

    window_layout->addWidget(menubar);
    window_layout->addWidget(scroller, 1);
    window_layout->addWidget(build_bar_);

    // Reading order: the folders and the name with "popisky" beside it, the general group's left column then
    // its right one, the two photo groups, the list, the PHP options, the settings files, the build, and the
    // menu.
    const TOptionsPanel& o = *options_;
    TStatusLine* status = build_bar_->StatusLine();
    // clang-format off
    const QList<QWidget*> tab_order{
        o.zdrojcestale, o.zdrojcestab, o.cilcestale, o.cilcestab, o.nazevle, o.popiskyb, o.sirkastrankyspin,
        o.pozadishape, o.textshape, o.otocitchb, o.sloupcespin, o.vicestranekchb, o.radkyspin, o.nazvychb,
        o.otevritvprohlizecichb, o.vynechatchb, o.velikostobrazkule, o.obrazekkompresespin, o.vzhledcb, o.velikostnahledle,
        o.nahledshape, o.ramecekchb, o.nahledkompresespin, o.albachb, photo_list_, o.phpchb, o.dalsichb, o.nahledychb,
        o.nazevgaleriechb, o.nazevobrazkuchb, o.diskusechb, o.exifchb, o.kamerachb, o.rozlisenichb,
        o.velikostchb, o.caschb, o.clonachb, o.isochb, o.bleskchb, o.emaille, o.ulozitnb, o.hesloe, o.zrusitheslob, o.nacistnb,
        build_bar_->vytvoritgaleriib, build_bar_->stornob, status, menubar->widgetForAction(Action1)};
    // clang-format on
    // Qt leaves a control that takes no focus out of the order it is given; the status line takes it only
    // while it holds a text.
    status->setFocusPolicy(Qt::StrongFocus);
    for (qsizetype i = 1; i < tab_order.size(); ++i) setTabOrder(tab_order[i - 1], tab_order[i]);
    status->SetPlainText(QString());
    PressButtonsByEnter(this);

    connect(o.zdrojcestab, &QPushButton::clicked, this, &TForm1::zdrojcestabClick);
    connect(o.cilcestab, &QPushButton::clicked, this, &TForm1::cilcestabClick);
    connect(o.popiskyb, &QPushButton::clicked, this, &TForm1::popiskybClick);
    connect(o.ulozitnb, &QPushButton::clicked, this, &TForm1::ulozitnbClick);
    connect(o.nacistnb, &QPushButton::clicked, this, &TForm1::nacistnbClick);
    connect(build_bar_->vytvoritgaleriib, &QPushButton::clicked, this, &TForm1::vytvoritgaleriibClick);
    connect(build_bar_->stornob, &QPushButton::clicked, this, &TForm1::stornobClick);
    connect(build_bar_, &TBuildBar::GalleryLinkActivated, this,
            [this](const QString& index) { dialogs_.OpenWithDesktop(PathFromQString(index)); });
    connect(photo_list_, &TPhotoList::PreviewRequested, this, &TForm1::flb1DblClick);
    // A typed or pasted source is listed when the user leaves the field or presses Enter, not at every key; a
    // folder that is not there is said at once, not only by the build.
    connect(o.zdrojcestale, &QLineEdit::editingFinished, this, &TForm1::FollowSourceField);
    connect(o.zdrojcestale, &QLineEdit::editingFinished, this, &TForm1::SayWhenSourceIsMissing);
    // What the status line says of the last run is not said of other folders.
    for (TTextField* field : {o.zdrojcestale, o.cilcestale})
        connect(field, &QLineEdit::textChanged, this, [this] {
            if (!running_) build_bar_->SetStatusText(QString());
        });
    // The albums box changes what the list shows; with albums the target decides which folders are left
    // out (it and what lies in it).
    connect(o.albachb, &QCheckBox::toggled, this, &TForm1::FollowSourceField);
    connect(o.cilcestale, &QLineEdit::editingFinished, this, [this] {
        if (options_->albachb->isChecked()) FollowSourceField();
        TakeGalleryCaptions();
    });
}

GallerySettings TForm1::Settings() const {
    return options_->Settings();
}

GallerySettings TForm1::BuildSettings() const {
    GallerySettings s = Settings();
    if (!php_shown_) {
        // The options that would add PHP files, the discussion folder or EXIF lines to a static gallery.
        s.php = false;
        s.diskuse = false;
        s.exif = false;
    }
    return s;
}

void TForm1::PutSettings(const GallerySettings& s) {
    options_->PutSettings(s);
}

void TForm1::ReadSourceList(const std::filesystem::path& folder) {
    std::error_code ec;
    if (options_->albachb->isChecked() && !SourceFieldText().empty() &&
        std::filesystem::absolute(SourceFieldFolder(), ec).lexically_normal() == folder.lexically_normal()) {
        // Only the source is read as a tree: a folder browsed in the source picker (the home folder, say)
        // shows its own photos, without a walk through everything below it.
        try {
            photo_list_->ReadAlbums(folder, TargetFieldFolder());
        } catch (const std::exception& e) {
            dialogs_.Error(this, FromCp1250(e.what()));
        }
        return;
    }
    if (!photo_list_->Read(folder)) return;
    ++list_reads_;
    const SourceImageList& images = photo_list_->Images();
    if (images.error() != 0 && images.error() != ENOENT && images.error() != ENOTDIR)
        dialogs_.Error(this, FromCp1250(UnreadableFolderMessage(folder, images.error())));
    if (!images.unreachable().empty()) {
        QString names;
        for (const UnlistedFile& file : images.unreachable())
            names += QStringLiteral("\n") + QString::fromStdString(file.name) + QStringLiteral(": ") +
                     FromCp1250(file.reason);
        dialogs_.Warning(this,
                         Ui("Tyto soubory ze složky %1 nejsou v seznamu, protože se k nim nelze dostat:")
                                 .arg(PathToQString(folder)) +
                             names,
                         WarningButton::Ok);
    }
    if (!images.skipped().empty()) {
        QString names;
        for (const std::string& name : images.skipped())
            names += QStringLiteral("\n") + QString::fromStdString(name);
        dialogs_.Warning(
            this,
            Ui("Tyto soubory ze složky %1 nejsou v seznamu, protože jejich jména obsahují znaky, které "
               "kódování Windows-1250 nezná:")
                    .arg(PathToQString(folder)) +
                names,
            WarningButton::Ok);
    }
}

const SourceImageList& TForm1::SourceList() const {
    return photo_list_->Images();
}

bool TForm1::SourceHasPhotos() const {
    if (photo_list_->ShowsAlbums()) return photo_list_->Albums().PhotoCount() > 0;
    return !photo_list_->Images().empty();
}

bool TForm1::HasCaptionsToEdit() const {
    if (photo_list_->ShowsAlbums()) return photo_list_->Albums().PhotoCount() > 0;
    return captions_.HasEntries();
}

CaptionTable& TForm1::EditedCaptions() {
    const std::size_t album = photo_list_->ChosenAlbum();
    return album == kNoAlbum ? captions_ : photo_list_->Albums().albums[album].captions;
}

const Album* TForm1::EditedAlbum() const {
    const std::size_t album = photo_list_->ChosenAlbum();
    return album == kNoAlbum ? nullptr : &photo_list_->Albums().albums[album];
}

std::filesystem::path TForm1::EditedPhotoPath(const std::string& cp1250_name) const {
    const Album* album = EditedAlbum();
    return (album ? album->photos : SourceList()).PathOfListed(cp1250_name);
}

std::filesystem::path TForm1::TargetFieldFolder() const {
    const std::string text = TargetFieldText();
    if (text.empty()) return {};
    std::error_code ec;
    return std::filesystem::absolute(PathOfText(text), ec).lexically_normal();
}

const std::optional<std::filesystem::path>& TForm1::ListedFolder() const {
    return photo_list_->Folder();
}

void TForm1::UseSourceFolder(const std::filesystem::path& folder) {
    ReadSourceList(folder);
    if (seeded_list_ != list_reads_) {
        seeded_list_ = list_reads_;
        TakeCaptionsOf(folder);
    }
    options_->popiskyb->setEnabled(!running_ && HasCaptionsToEdit());
}

void TForm1::TakeCaptionsOf(const std::filesystem::path& folder) {
    const SourceImageList& images = photo_list_->Images();
    if (folder == captions_folder_) {
        // The same folder read again: new photos get their names, the others keep their captions.
        const bool kept = SameRows(captions_.Rows(), kept_captions_);
        SeedKeepingCaptions(captions_, images);
        if (kept) kept_captions_ = captions_.Rows();
        return;
    }
    // The captions of the folder left stay for the session, to be found again when it is chosen again.
    if (!captions_folder_.empty())
        session_captions_.insert_or_assign(captions_folder_,
                                           SessionCaptions{captions_, kept_captions_, captions_origin_});
    captions_folder_ = folder;
    if (const auto earlier = session_captions_.find(folder); earlier != session_captions_.end()) {
        captions_ = std::move(earlier->second.table);
        kept_captions_ = std::move(earlier->second.kept);
        captions_origin_ = earlier->second.origin;
        session_captions_.erase(earlier);
        const bool kept = SameRows(captions_.Rows(), kept_captions_);
        SeedKeepingCaptions(captions_, images);
        if (kept) kept_captions_ = captions_.Rows();
        return;
    }
    captions_.Clear();
    SeedCaptionTable(captions_, images);
    kept_captions_ = captions_.Rows();
    captions_origin_ = CaptionsOrigin::kNames;
    TakeGalleryCaptions();
}

void TForm1::TakeGalleryCaptions() {
    if (captions_origin_ != CaptionsOrigin::kNames || captions_folder_.empty()) return;
    const auto rows = CaptionsOfGallery(TargetFieldFolder(), photo_list_->Images());
    if (!rows) return;
    std::map<std::string, std::string> held;
    for (const CaptionRow& row : *rows) held.insert_or_assign(row.name, row.caption);
    for (int row = 1; row <= static_cast<int>(photo_list_->Images().size()); ++row)
        if (const auto caption = held.find(captions_.Name(row)); caption != held.end())
            captions_.SetCaption(row, caption->second);
    kept_captions_ = captions_.Rows();
    captions_origin_ = CaptionsOrigin::kGallery;
}

void TForm1::CaptionsWritten() {
    if (&EditedCaptions() == &captions_) captions_origin_ = CaptionsOrigin::kWritten;
}

void TForm1::CaptionsKeptInFile() {
    if (&EditedCaptions() == &captions_) kept_captions_ = captions_.Rows();
}

bool TForm1::HasUnkeptCaptions() const {
    if (!SameRows(captions_.Rows(), kept_captions_)) return true;
    for (const auto& [folder, session] : session_captions_)
        if (!SameRows(session.table.Rows(), session.kept)) return true;
    return false;
}

bool TForm1::AskAboutUnkeptCaptions() {
    std::vector<std::pair<std::filesystem::path, const CaptionTable*>> unkept;
    if (!SameRows(captions_.Rows(), kept_captions_)) unkept.emplace_back(captions_folder_, &captions_);
    for (const auto& [folder, session] : session_captions_)
        if (!SameRows(session.table.Rows(), session.kept)) unkept.emplace_back(folder, &session.table);
    for (const auto& [folder, table] : unkept) {
        switch (dialogs_.AskToSave(this, Ui("Rozepsané popisky"),
                                   Ui("Popisky fotografií ze složky %1 nejsou uložené v žádném souboru ani v "
                                      "galerii. Chcete je uložit?")
                                       .arg(PathToQString(folder)))) {
            case SaveChoice::Save:
                if (!SaveCaptionsAsked(dialogs_, this, folder, *table)) return false;
                break;
            case SaveChoice::Discard:
                break;
            case SaveChoice::Cancel:
                return false;
        }
    }
    return true;
}

void TForm1::TakeSourceFolder(const std::string& folder) {
    options_->zdrojcestale->SetText1250(folder);
    FollowSourceField();
}

void TForm1::TakeTargetFolder(const std::string& folder) {
    options_->cilcestale->SetText1250(folder);
    if (options_->albachb->isChecked()) FollowSourceField();
    TakeGalleryCaptions();
}

bool TForm1::TurnsPhotosUpright() const {
    return options_->otocitchb->isChecked();
}

std::filesystem::path TForm1::SourceFieldFolder() const {
    return PathOfText(options_->zdrojcestale->Text1250());
}

std::string TForm1::SourceFieldText() const {
    return options_->zdrojcestale->Text1250();
}

std::string TForm1::TargetFieldText() const {
    return options_->cilcestale->Text1250();
}

void TForm1::FollowSourceField() {
    const std::string text = options_->zdrojcestale->Text1250();
    if (text.empty()) return;  // names no folder; a build refuses it
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::absolute(PathOfText(text), ec).lexically_normal();
    if (ec) return;
    if (folder != previous_source_) {
        // A target the user chose stays; an empty one, or one that is still the source before, follows.
        const std::filesystem::path target = TargetFieldFolder();
        if (target.empty() || target == previous_source_) options_->cilcestale->SetText1250(text);
        previous_source_ = folder;
    }
    UseSourceFolder(folder);
}

void TForm1::SayWhenSourceIsMissing() {
    const std::string text = SourceFieldText();
    std::error_code ec;
    if (text.empty() || text == missing_source_said_ || std::filesystem::exists(PathOfText(text), ec)) return;
    missing_source_said_ = text;  // once per text: leaving the field again says nothing new
    dialogs_.Warning(this, Ui("Zdrojová složka %1 neexistuje.").arg(FromCp1250(text)), WarningButton::Ok);
}

bool TForm1::TargetIsThere() {
    const std::filesystem::path target = TargetFieldFolder();
    std::error_code ec;
    if (target.empty() || std::filesystem::exists(target, ec)) return true;
    if (!dialogs_.Question(this, Ui("Cílová složka"),
                           Ui("Cílová složka %1 neexistuje. Vytvořit ji?").arg(PathToQString(target))))
        return false;
    if (std::filesystem::create_directories(target, ec); ec) {
        dialogs_.Error(this, Ui("Cílovou složku %1 nelze vytvořit: %2")
                                 .arg(PathToQString(target), QString::fromLocal8Bit(ec.message())));
        return false;
    }
    return true;
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shown_) return;
    shown_ = true;
    options_->zdrojcestale->setFocus(Qt::OtherFocusReason);
    if (!options_->zdrojcestale->text().isEmpty()) {
        FollowSourceField();  // the source of the last session
        return;
    }
    std::error_code ec;
    ReadSourceList(std::filesystem::current_path(ec));
}

void TForm1::RestoreFolders() {
    try {
        const IniFile state(settings_folder_ / kFolderStateFileName);
        for (TTextField* field : {options_->zdrojcestale, options_->cilcestale}) {
            const std::string folder =
                state.ReadString("slozky", field == options_->zdrojcestale ? "zdroj" : "cil", "");
            std::error_code ec;
            if (!folder.empty() && std::filesystem::is_directory(PathOfText(folder), ec))
                field->SetText1250(folder);
            if (field == options_->zdrojcestale && !field->text().isEmpty())
                previous_source_ = std::filesystem::absolute(PathOfText(folder), ec).lexically_normal();
        }
    } catch (const std::exception&) {
        // No folders to offer: the fields start empty.
    }
}

void TForm1::RememberFolders() const {
    try {
        IniFile state(settings_folder_ / kFolderStateFileName);
        state.WriteString("slozky", "zdroj", options_->zdrojcestale->Text1250());
        state.WriteString("slozky", "cil", options_->cilcestale->Text1250());
        state.Save();
    } catch (const std::exception&) {
        // Only a convenience: the settings themselves are saved (and their failure shown) separately.
    }
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls() && DroppedFolder(event->mimeData()->urls()))
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
    const auto folder = DroppedFolder(event->mimeData()->urls());
    if (!folder) return;
    event->acceptProposedAction();
    Unmappable bad{};
    const auto text = ToCp1250(PathToQString(*folder), &bad);
    if (!text) {
        dialogs_.Warning(this, UnmappableMessage(bad.character), WarningButton::Ok);
        return;
    }
    TakeSourceFolder(*text);
    if (!SourceHasPhotos())
        dialogs_.Warning(this, Ui("Ve vybraném umístění není žádný obrázek !"), WarningButton::Ok);
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (!closing_saved_) {
        // A build is never left running unseen: closing stops it, as "Storno" does, once the user agrees.
        if (running_ &&
            !dialogs_.Question(this, Ui("Vytváření galerie"), Ui("Zastavit vytváření a zavřít?"))) {
            event->ignore();
            return;
        }
        if (!AskAboutUnkeptCaptions()) {
            event->ignore();
            return;
        }
        closing_saved_ = true;
        FormClose();
    }
    if (running_) {
        // The window closes once the run has stopped at its next poll.
        close_after_run_ = true;
        stornochb->setChecked(true);
        event->ignore();
        return;
    }
    event->accept();
    emit Closed();
}

void TForm1::FormClose() {
    RememberFolders();
    try {
        SaveSettings(settings_folder_ / kSettingsFileName, Settings());
    } catch (const std::exception& e) {
        dialogs_.Error(this, FromCp1250(e.what()));
    }
}

void TForm1::Guarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        dialogs_.Error(this, FromCp1250(e.what()));
    }
}

// --- BuildRunView ---

void TForm1::SetRunState(RunState state) {
    const bool running = state == RunState::Running;
    build_bar_->SetRunning(running);
    stornoescape->setEnabled(running);
    options_->popiskyb->setEnabled(!running && HasCaptionsToEdit());
}

void TForm1::SetProgressRange(int count) {
    build_bar_->SetProgressRange(count);
}

void TForm1::SetProgressPosition(int position) {
    build_bar_->SetProgressPosition(position);
}

void TForm1::SetStatusText(const std::string& text) {
    build_bar_->SetStatusText(FromCp1250(text));
}

bool TForm1::CancelRequested() {
    return stornochb->isChecked();
}

void TForm1::ClearCancelRequest() {
    stornochb->setChecked(false);
}

void TForm1::ProcessPendingEvents() {
    QCoreApplication::processEvents();
}

// While a photo is still being made on a worker thread the window repaints and takes clicks; a click on
// "Storno" only sets the flag, which the run reads at its next poll.
void TForm1::KeepResponsive() {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void TForm1::ShowWarning(const std::string& text) {
    // An unusable target ("Cesta není platná"): the box tells, there is nothing to say yes to.
    dialogs_.Warning(this, FromMessage(text), WarningButton::Ok);
}

void TForm1::ShowNotice(const std::string& text) {
    // libjpeg's reasons in Czech; its own words in the box's details.
    QString originals;
    const QString czech = WithCzechJpegReasons(FromMessage(text), &originals);
    dialogs_.Notice(this, czech,
                    originals.isEmpty() ? QString() : Ui("Hlášení knihovny JPEG:\n") + originals);
}

void TForm1::ShowError(const std::string& text) {
    dialogs_.Error(this, WithCzechJpegReasons(FromMessage(text)));
}

void TForm1::OpenInBrowser(const std::filesystem::path& file) {
    dialogs_.OpenWithDesktop(file);
}

void TForm1::RunEnded(const RunSummary& summary) {
    // The gallery's popisky.txt holds the captions now.
    if (summary.outcome == BuildOutcome::Finished && !options_->albachb->isChecked())
        kept_captions_ = captions_.Rows();
    build_bar_->ShowRunEnd(summary);
}

// --- Handlers ---

void TForm1::zdrojcestabClick() {
    if (companions_) companions_->ShowSourcePicker();
}

void TForm1::cilcestabClick() {
    if (companions_) companions_->ShowTargetPicker();
}

void TForm1::popiskybClick() {
    if (companions_) companions_->ShowCaptionsEditor();
}

void TForm1::Action1Execute() {
    if (companions_) companions_->ShowAbout();
}

void TForm1::vytvoritgaleriibClick() {
    if (running_ || !options_->SizesAreWholeNumbers()) return;
    Guarded([this] {
        // The build reads the folder the field names; the list may still show another one (a source picker
        // left open on it), and its names would then be looked for in the wrong folder.
        // With albums, it reads the tree again when the target changed: what lies in it is left out.
        FollowSourceField();
        const bool albums = options_->albachb->isChecked();
        // A tree that could not be read was just shown as a failure; with no source named the run refuses.
        if (albums && !photo_list_->ShowsAlbums() && !SourceFieldText().empty()) return;
        if (albums && !TargetOutsideAlbumTree()) return;
        if (!TargetIsThere()) return;
        // The run works on copies: the list and the options stay editable while it goes.
        const GallerySettings settings = BuildSettings();
        const SourceImageList images = albums ? SourceImageList() : photo_list_->Images();
        const CaptionTable captions = albums ? CaptionTable() : captions_;
        const AlbumTree tree = albums && photo_list_->ShowsAlbums() ? photo_list_->Albums() : AlbumTree();
        const BuildEnvironment environment = StandardBuildEnvironment(jazykcesta_, regional_);
        // A click on "Storno" after the last photo's poll is left set by that run; it is not meant for this
        // one.
        ClearCancelRequest();
        running_ = true;
        struct RunningReset {
            bool& flag;
            ~RunningReset() { flag = false; }
        } reset{running_};
        if (albums) {
            BuildGallery(settings, tree, *this, environment);
        } else {
            BuildGallery(settings, images, captions, *this, environment);
        }
    });
    if (close_after_run_) {
        close();
        return;
    }
    // The buttons the focus was on were disabled by the run: it goes to the line that says how it ended,
    // not back to the first field, where the next key would replace the source folder.
    TStatusLine* status = build_bar_->StatusLine();
    if (status->focusPolicy() != Qt::NoFocus) status->setFocus(Qt::OtherFocusReason);
}

bool TForm1::TargetOutsideAlbumTree() {
    std::error_code ec;
    const std::filesystem::path source = std::filesystem::weakly_canonical(SourceFieldFolder(), ec);
    const std::filesystem::path target = std::filesystem::weakly_canonical(TargetFieldFolder(), ec);
    if (source.empty() || target.empty()) return true;
    const std::filesystem::path inside = target.lexically_relative(source);
    if (inside.empty() || inside == "." || *inside.begin() == "..") return true;
    // The target and what lies in it are no album (a gallery's own folder may lie in the source), so photos
    // in it would be left out of the gallery without a word, and the gallery written among them.
    bool holds_photos = false;
    for (auto entry = std::filesystem::directory_iterator(target, ec);
         !ec && entry != std::filesystem::directory_iterator() && !holds_photos; entry.increment(ec)) {
        std::string extension = entry->path().extension().string();
        for (char& c : extension)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        holds_photos = (extension == ".jpg" || extension == ".jpeg") && entry->is_regular_file(ec);
    }
    if (!holds_photos) return true;
    return dialogs_.Question(
        this, Ui("Cílová složka"),
        Ui("Cílová složka %1 leží ve stromu alb zdrojové složky %2 a jsou v ní fotografie: "
           "v galerii nebudou a galerie se zapíše mezi ně. Přesto vytvořit galerii?")
            .arg(PathToQString(target), PathToQString(source)));
}

void TForm1::stornobClick() {
    stornochb->setChecked(true);
}

void TForm1::flb1DblClick() {
    const auto photo = photo_list_->SelectedPhoto();
    if (photo && companions_) companions_->ShowPreview(*photo);
}

void TForm1::zobrazitobrzek1Click() {
    flb1DblClick();
}

void TForm1::odstranitzgalerie1Click() {
    photo_list_->odstranitzgalerie1Click();
}

void TForm1::ulozitnbClick() {
    Guarded([this] {
        if (const auto path = dialogs_.SaveFileName(this)) SaveSettings(*path, Settings());
    });
}

void TForm1::nacistnbClick() {
    Guarded([this] {
        const auto path = dialogs_.OpenFileName(this);
        if (!path) return;
        // A file that is not there (the dialog takes any name) changes no field: the message names it.
        GallerySettings settings = Settings();
        LoadNamedSettings(*path, settings);
        PutSettings(settings);
    });
}

}  // namespace lumadrin::ui
