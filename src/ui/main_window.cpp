#include "ui/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QLabel>
#include <QListWidgetItem>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <type_traits>

#include "platform/ini_file.h"
#include "settings/page_vocabulary.h"
#include "settings/settings_file.h"
#include "ui/anchor_layout.h"
#include "ui/companion_windows.h"
#include "ui/dialogs.h"
#include "ui/qt_text.h"
#include "ui/run_summary_text.h"
#include "ui/screen_fit.h"
#include "ui/widgets.h"

// Resources of a static library must be registered by name, outside any namespace.
static void InitUiResources() {
    Q_INIT_RESOURCE(ui);
}

namespace lumadrin::ui {
namespace {

constexpr const char* kSettingsFileName = "lumadrin.ini";
constexpr int kFieldHeight = 21;
constexpr int kLabelHeight = 14;
constexpr int kCheckBoxHeight = 17;
constexpr int kMenuHeight = 25;                            // the options start right below it
constexpr int kProgressHeight = 16;                        // above the status line
constexpr int kStatusTop = kClientHeight - kStatusHeight;  // the status line, to the bottom
constexpr int kProgressTop = kStatusTop - kProgressHeight;
constexpr int kButtonsTop = 465;    // the row of the build's buttons, below the groups and the list
constexpr int kButtonsWidth = 260;  // "Vytvořit galerii" and "Storno" with their margins

QFont WindowFont() {
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("Helvetica"),
                      QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

QLabel* MakeLabel(QWidget* parent, const char* text, int x, int y, int width) {
    auto* label = new QLabel(Ui(text), parent);
    label->setGeometry(x, y, width, kLabelHeight);
    return label;
}

// A text field with its label above it, as the window's labelled fields are laid out.
TTextField* MakeLabelledField(QWidget* parent, const char* label_text, int x, int y, int width) {
    auto* field = new TTextField(parent);
    field->setGeometry(x, y, width, kFieldHeight);
    MakeLabel(parent, label_text, x, y - kLabelHeight - 1, width)->setBuddy(field);
    return field;
}

QCheckBox* MakeCheckBox(QWidget* parent, const char* text, int x, int y, int width) {
    auto* box = new QCheckBox(Ui(text), parent);
    box->setGeometry(x, y, width, kCheckBoxHeight);
    return box;
}

QPushButton* MakeButton(QWidget* parent, const char* text, QStyle::StandardPixmap picture, QRect geometry) {
    auto* button = new QPushButton(parent->style()->standardIcon(picture), Ui(text), parent);
    button->setGeometry(geometry);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

TSpinField* MakeSpin(QWidget* parent, IntegerRange range, QRect geometry) {
    auto* spin = new TSpinField(range, parent);
    spin->setGeometry(geometry);
    return spin;
}

TColorSwatch* MakeSwatch(QWidget* parent, int x, int y) {
    auto* swatch = new TColorSwatch(parent);
    swatch->setGeometry(x, y, 40, 25);
    swatch->setCursor(Qt::PointingHandCursor);
    return swatch;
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

bool SameFolder(const std::filesystem::path& a, const std::filesystem::path& b) {
    // Exact comparison: folders whose names differ only in letter case are different folders here.
    std::error_code ec;
    if (std::filesystem::equivalent(a, b, ec)) return true;
    return std::filesystem::absolute(a, ec).lexically_normal() ==
           std::filesystem::absolute(b, ec).lexically_normal();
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

bool ColumnsFit(std::int32_t thumbnail_side, std::int32_t page_width, std::int32_t columns) {
    return std::int64_t{page_width} >= std::int64_t{columns} * (std::int64_t{thumbnail_side} + 1) + 2;
}

TForm1::TForm1(const TStartup& startup, TDialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      dialogs_(dialogs),
      settings_folder_(startup.settings_folder),
      regional_(RegionalSettingsFromEnvironment()),
      collator_(regional_.collation_locale) {
    InitUiResources();
    setWindowTitle(Ui("Vytvoř webovou galerii"));
    setFont(WindowFont());
    CreateControls(startup.php_argument ? kWideOuterWidth - kFrameWidth : kNarrowOuterWidth - kFrameWidth);
    BindSettings();

    // 1. The first argument decides the width; its tick on "php" is replaced by the stored value below.
    // What lies beyond the right edge (at the narrow width the PHP options and the settings buttons) is
    // hidden rather than merely cut off: Tab must not stop on a box that Space would then tick unseen.
    const QRect designed_body(QPoint(0, 0), body_layout_->Designed());
    for (int i = 0; i < body_layout_->count(); ++i) {
        QWidget* control = body_layout_->itemAt(i)->widget();
        if (control && !designed_body.contains(body_layout_->DesignedPlace(control))) control->hide();
    }
    php_shown_ = startup.php_argument;
    if (startup.php_argument) phpchb->setChecked(true);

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

    const QSize designed(body_layout_->Designed().width(), kClientHeight);
    FitToScreen(this, designed);
    // Lower than designed, the options scroll up and down; the scroll bar's width is added where the screen
    // has room, so that they need not scroll sideways too.
    if (height() < designed.height())
        FitToScreen(this, designed + QSize(style()->pixelMetric(QStyle::PM_ScrollBarExtent), 0));
}

TForm1::~TForm1() {
    // QWidget's destructor moves the focus away from the source field after this window's members are gone.
    disconnect(zdrojcestale, &QLineEdit::editingFinished, this, &TForm1::FollowSourceField);
}

void TForm1::CreateControls(int client_width) {
    // The menu bar on top, the progress bar and the status line at the bottom, and between them the options
    // and the list, which scroll when the screen is smaller than the window as designed.
    auto* window_layout = new QVBoxLayout(this);
    window_layout->setContentsMargins(0, 0, 0, 0);
    window_layout->setSpacing(0);
    auto* scroller = new QScrollArea(this);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setFocusPolicy(Qt::NoFocus);
    scroller->setWidgetResizable(true);
    auto* body = new QWidget;
    body_layout_ = new TAnchorLayout(body, QSize(client_width, kButtonsTop - kMenuHeight));
    // The build's buttons stay in view below the options, however low the window.
    auto* buttons = new QWidget(this);
    auto* buttons_layout = new TAnchorLayout(buttons, QSize(client_width, kProgressTop - kButtonsTop),
                                             QSize(client_width - kButtonsWidth, 0));
    // Places a control of the window at its designed place in window coordinates.
    const auto place = [this](QWidget* control, QRect designed, unsigned anchors = kStays) {
        body_layout_->Put(control, designed.translated(0, -kMenuHeight), anchors);
    };
    const auto place_button = [buttons_layout](QWidget* control, QRect designed) {
        buttons_layout->Put(control, designed.translated(0, -kButtonsTop));
    };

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

    // General options.
    parametrygb = new QGroupBox(Ui("Obecné parametry"), body);
    place(parametrygb, {5, 25, 485, 260}, kGrowsWide);
    QWidget* g = parametrygb;
    zdrojcestale = MakeLabelledField(g, "Kde se nacházejí obrázky:", 8, 34, 386);
    zdrojcestab = MakeButton(g, "procházet", QStyle::SP_DirOpenIcon, {400, 32, 80, 25});
    cilcestale = MakeLabelledField(g, "Kam uložit galerii:", 8, 76, 386);
    cilcestab = MakeButton(g, "procházet", QStyle::SP_DirOpenIcon, {400, 74, 80, 25});
    nazevle = MakeLabelledField(g, "Název webové galerie:", 8, 119, 386);

    MakeLabel(g, "Šířka stránky v bodech:", 8, 157, 120);
    sirkastrankyspin = MakeSpin(g, kPageWidthRange, {130, 153, 60, kFieldHeight});
    MakeLabel(g, "Barva pozadí stránky:", 8, 190, 120);
    pozadishape = MakeSwatch(g, 130, 184);
    MakeLabel(g, "Barva textu:", 8, 222, 120);
    textshape = MakeSwatch(g, 130, 216);

    MakeLabel(g, "Počet sloupců na stránce:", 215, 157, 130);
    sloupcespin = MakeSpin(g, kColumnsRange, {345, 153, 50, kFieldHeight});
    vicestranekchb = new TMouseCheckBox(Ui("Vícestránkový režim:"), g);
    vicestranekchb->setGeometry(215, 182, 128, kCheckBoxHeight);
    radkyspin = MakeSpin(g, kRowsRange, {345, 180, 50, kFieldHeight});
    radkylabel = MakeLabel(g, "řádků/stránku", 400, 184, 80);
    nazvychb = MakeCheckBox(g, "Zobrazovat názvy obrázků/popisky", 215, 204, 260);
    otevritvprohlizecichb = MakeCheckBox(g, "Otevřít výsledek v prohlížeči", 215, 223, 260);
    // The options beyond the original layout, in the free corner under the colours and under the right
    // column.
    otocitchb = MakeCheckBox(g, "otočit fotografie podle EXIF", 8, 242, 200);
    vynechatchb = MakeCheckBox(g, "vynechat poškozené fotografie", 215, 242, 260);

    // A wider window widens the folder fields and the name, the "procházet" buttons keeping to their right;
    // the options stay where they are.
    auto* general = new TAnchorLayout(g, parametrygb->size());
    const QList<QWidget*> widening{zdrojcestale, cilcestale, nazevle};
    for (QWidget* control : g->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const auto* label = qobject_cast<QLabel*>(control);
        unsigned anchors = kStays;
        if (widening.contains(control) || (label && widening.contains(label->buddy()))) anchors = kGrowsWide;
        if (control == zdrojcestab || control == cilcestab) anchors = kFollowsRight;
        general->Put(control, control->geometry(), anchors);
    }

    // Sits over the right end of the general group, beside the gallery name, but belongs to the window.
    popiskyb = MakeButton(body, "popisky", QStyle::SP_FileDialogDetailedView, {});
    place(popiskyb, {405, 142, 80, 26}, kFollowsRight);
    popiskyb->setEnabled(false);

    velkyobrazekgb = new QGroupBox(Ui("Parametry velký obrázek"), body);
    place(velkyobrazekgb, {5, 295, 150, 170});
    velikostobrazkule = MakeLabelledField(velkyobrazekgb, "Velikost obrázku (max x,y):", 8, 33, 134);
    MakeLabel(velkyobrazekgb, "Jpeg komprese:", 8, 64, 134);
    obrazekkompresespin = MakeSpin(velkyobrazekgb, kQualityRange, {8, 79, 60, kFieldHeight});

    nahledgb = new QGroupBox(Ui("Parametry náhled"), body);
    place(nahledgb, {160, 295, 150, 170});
    velikostnahledle = MakeLabelledField(nahledgb, "Velikost náhledu (x,y):", 8, 33, 134);
    MakeLabel(nahledgb, "Barva pozadí plátna:", 8, 64, 134);
    nahledshape = MakeSwatch(nahledgb, 8, 79);
    ramecekchb = MakeCheckBox(nahledgb, "rámeček", 60, 83, 80);
    MakeLabel(nahledgb, "Jpeg komprese:", 8, 112, 134);
    nahledkompresespin = MakeSpin(nahledgb, kQualityRange, {8, 127, 60, kFieldHeight});

    phpgb = new QGroupBox(Ui("Možnosti php"), body);
    place(phpgb, {500, 25, 240, 361}, kFollowsRight);
    // Top to bottom; the seven EXIF items are indented under "Zobrazovat exif".
    const struct {
        QCheckBox** box;
        const char* text;
        bool exif_item;
    } php_options[] = {
        {&phpchb, "Vytvořit galerii v PHP", false},
        {&dalsichb, "Zobrazovat odkazy další/předchozí", false},
        {&nahledychb, "Zobrazovat náhledy další/předchozí", false},
        {&nazevgaleriechb, "Zobrazovat název galerie", false},
        {&nazevobrazkuchb, "Zobrazovat název obrázku", false},
        {&diskusechb, "Vytvořit diskusi", false},
        {&exifchb, "Zobrazovat exif", false},
        {&kamerachb, "Kamera", true},
        {&rozlisenichb, "Rozlišení originál", true},
        {&velikostchb, "Velikost [kB] originál", true},
        {&caschb, "Čas", true},
        {&clonachb, "Clona", true},
        {&isochb, "ISO", true},
        {&bleskchb, "Blesk", true},
    };
    int y = 20;
    for (const auto& option : php_options) {
        const int x = option.exif_item ? 30 : 10;
        *option.box = MakeCheckBox(phpgb, option.text, x, y, 230 - x);
        y += 20;
    }
    emaille = MakeLabelledField(phpgb, "Hodnocení obrázků zasílat na email:", 10, 321, 220);

    flb1 = new TFileList(body);
    place(flb1, {315, 300, 175, 165}, kGrows);
    flb1->setIconSize(QSize(16, 16));
    flb1->setToolTip(Ui("dvojklik zobrazí náhled, pravé tlačítko menu"));
    flb1->setContextMenuPolicy(Qt::CustomContextMenu);
    seznampopup = new QMenu(this);
    zobrazitobrzek1 = seznampopup->addAction(Ui("zobrazit obrázek"));
    odstranitzgalerie1 = seznampopup->addAction(Ui("odstranit z galerie"));
    connect(flb1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { seznampopup->popup(flb1->viewport()->mapToGlobal(at)); });

    vytvoritgaleriib = MakeButton(buttons, "Vytvořit galerii", QStyle::SP_DialogApplyButton, {});
    place_button(vytvoritgaleriib, {5, 470, 160, 36});
    QFont bold = vytvoritgaleriib->font();
    bold.setPixelSize(13);
    bold.setBold(true);
    vytvoritgaleriib->setFont(bold);
    stornob = new QPushButton(Ui("Storno"), buttons);
    place_button(stornob, {180, 475, 75, 25});
    stornob->setCursor(Qt::PointingHandCursor);
    stornob->setEnabled(false);
    stornochb = new QCheckBox(this);
    stornochb->hide();
    stornoescape = new QAction(this);
    stornoescape->setShortcut(QKeySequence(Qt::Key_Escape));
    // Only while this window has the focus: Escape in the about window or a picker closes that one.
    stornoescape->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    stornoescape->setEnabled(false);
    addAction(stornoescape);
    connect(stornoescape, &QAction::triggered, this, &TForm1::stornobClick);

    ulozitnb = MakeButton(body, "uložit nastavení", QStyle::SP_DialogSaveButton, {});
    place(ulozitnb, {505, 395, 111, 25}, kFollowsRight);
    nacistnb = MakeButton(body, "načíst nastavení", QStyle::SP_DialogOpenButton, {});
    place(nacistnb, {505, 425, 111, 25}, kFollowsRight);
    scroller->setWidget(body);

    pb1 = new QProgressBar(this);
    pb1->setTextVisible(false);
    pb1->setRange(0, 100);
    pb1->setValue(0);
    pb1->setFixedHeight(kProgressHeight);
    sb1 = new QStatusBar(this);
    sb1->setSizeGripEnabled(false);
    sb1->setFixedHeight(kClientHeight - kStatusTop);
    window_layout->addWidget(menubar);
    window_layout->addWidget(scroller, 1);
    window_layout->addWidget(buttons);
    window_layout->addWidget(pb1);
    window_layout->addWidget(sb1);
    status_text_ = new TStatusLine(sb1);
    status_text_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    connect(status_text_, &QLabel::linkActivated, this,
            [this](const QString& index) { dialogs_.OpenWithDesktop(PathFromQString(index)); });
    sb1->addWidget(status_text_, 1);

    // Reading order: the folders and the name with "popisky" beside it, the general group's left column then
    // its right one, the two photo groups, the list, the PHP options, the settings files, and the build.
    // clang-format off
    const QList<QWidget*> tab_order{
        zdrojcestale, zdrojcestab, cilcestale, cilcestab, nazevle, popiskyb, sirkastrankyspin, pozadishape,
        textshape, otocitchb, sloupcespin, vicestranekchb, radkyspin, nazvychb, otevritvprohlizecichb,
        vynechatchb, velikostobrazkule, obrazekkompresespin, velikostnahledle, nahledshape, ramecekchb, nahledkompresespin,
        flb1, phpchb, dalsichb, nahledychb, nazevgaleriechb, nazevobrazkuchb, diskusechb, exifchb, kamerachb,
        rozlisenichb, velikostchb, caschb, clonachb, isochb, bleskchb, emaille, ulozitnb, nacistnb,
        vytvoritgaleriib, stornob, status_text_, menubar->widgetForAction(Action1)};
    // clang-format on
    // Qt leaves a control that takes no focus out of the order it is given; the status line takes it only
    // while it holds a text.
    status_text_->setFocusPolicy(Qt::StrongFocus);
    for (qsizetype i = 1; i < tab_order.size(); ++i) setTabOrder(tab_order[i - 1], tab_order[i]);
    status_text_->SetPlainText(QString());
    PressButtonsByEnter(this);

    connect(zdrojcestab, &QPushButton::clicked, this, &TForm1::zdrojcestabClick);
    connect(cilcestab, &QPushButton::clicked, this, &TForm1::cilcestabClick);
    connect(popiskyb, &QPushButton::clicked, this, &TForm1::popiskybClick);
    connect(vytvoritgaleriib, &QPushButton::clicked, this, &TForm1::vytvoritgaleriibClick);
    connect(stornob, &QPushButton::clicked, this, &TForm1::stornobClick);
    connect(flb1, &TFileList::DoubleClicked, this, &TForm1::flb1DblClick);
    connect(zobrazitobrzek1, &QAction::triggered, this, &TForm1::zobrazitobrzek1Click);
    connect(odstranitzgalerie1, &QAction::triggered, this, &TForm1::odstranitzgalerie1Click);
    connect(ulozitnb, &QPushButton::clicked, this, &TForm1::ulozitnbClick);
    connect(nacistnb, &QPushButton::clicked, this, &TForm1::nacistnbClick);
    connect(vicestranekchb, &TMouseCheckBox::MouseReleased, this, &TForm1::vicestranekchbMouseUp);
    connect(exifchb, &QCheckBox::toggled, this, &TForm1::exifchbClick);
    connect(pozadishape, &TColorSwatch::Pressed, this, &TForm1::pozadishapeMouseDown);
    connect(textshape, &TColorSwatch::Pressed, this, &TForm1::textshapeMouseDown);
    connect(nahledshape, &TColorSwatch::Pressed, this, &TForm1::nahledshapeMouseDown);
    connect(velikostnahledle, &TTextField::Exited, this, &TForm1::velikostnahledleExit);
    connect(sirkastrankyspin, &TSpinField::Exited, this, &TForm1::sirkastrankyspinExit);
    connect(sloupcespin, &TSpinField::Exited, this, &TForm1::sloupcespinExit);
    // A typed or pasted source is listed when the user leaves the field or presses Enter, not at every key.
    connect(zdrojcestale, &QLineEdit::editingFinished, this, &TForm1::FollowSourceField);
    for (TTextField* field :
         {zdrojcestale, cilcestale, nazevle, velikostobrazkule, velikostnahledle, emaille})
        connect(field, &TTextField::Refused, this, &TForm1::TypedTextRefused);
}

void TForm1::BindSettings() {
    using S = GallerySettings;
    settings_table_ = {
        TextBinding{nazevle, &S::nazev},
        SpinBinding{sirkastrankyspin, &S::sirkastranky},
        SpinBinding{sloupcespin, &S::sloupce},
        SpinBinding{radkyspin, &S::radky},
        SwatchBinding{pozadishape, &S::pozadistranky},
        SwatchBinding{textshape, &S::barvatextu},
        BoxBinding{vicestranekchb, &S::vicestranek},  // the rows rule follows mouse clicks only
        BoxBinding{nazvychb, &S::nazvy},
        BoxBinding{otevritvprohlizecichb, &S::otevrit},
        BoxBinding{otocitchb, &S::otocit},
        BoxBinding{vynechatchb, &S::vynechat},
        TextBinding{velikostobrazkule, &S::velikostobrazku},
        TextBinding{velikostnahledle, &S::velikostnahledu},
        SwatchBinding{nahledshape, &S::pozadinahledu},
        BoxBinding{ramecekchb, &S::ramecek},
        SpinBinding{obrazekkompresespin, &S::kompreseobrazek},
        SpinBinding{nahledkompresespin, &S::kompresenahled},
        BoxBinding{phpchb, &S::php},
        BoxBinding{dalsichb, &S::dalsi},
        BoxBinding{nazevgaleriechb, &S::nazevgalerie},
        BoxBinding{nazevobrazkuchb, &S::nazevobrazku},
        BoxBinding{diskusechb, &S::diskuse},
        BoxBinding{exifchb, &S::exif},  // runs the EXIF rule only when a load really changes it
        BoxBinding{kamerachb, &S::kamera},
        BoxBinding{rozlisenichb, &S::rozliseni},
        BoxBinding{velikostchb, &S::velikost},
        BoxBinding{caschb, &S::cas},
        BoxBinding{clonachb, &S::clona},
        BoxBinding{isochb, &S::iso},
        BoxBinding{bleskchb, &S::blesk},
        TextBinding{emaille, &S::email},
        BoxBinding{nahledychb, &S::nahledypruchozi},
    };
}

GallerySettings TForm1::Settings() const {
    GallerySettings s;
    for (const SettingBinding& binding : settings_table_) {
        std::visit(
            [&s](const auto& b) {
                using B = std::decay_t<decltype(b)>;
                if constexpr (std::is_same_v<B, TextBinding>) s.*b.field = b.control->Text1250();
                if constexpr (std::is_same_v<B, SpinBinding>)
                    s.*b.field = b.control->Range().Clamp(b.control->Value());
                if constexpr (std::is_same_v<B, BoxBinding>) s.*b.field = b.control->isChecked();
                if constexpr (std::is_same_v<B, SwatchBinding>) s.*b.field = b.control->Color();
            },
            binding);
    }
    s.zdrojcesta = zdrojcestale->Text1250();
    s.cilcesta = cilcestale->Text1250();
    return s;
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
    for (const SettingBinding& binding : settings_table_) {
        std::visit(
            [&s](const auto& b) {
                using B = std::decay_t<decltype(b)>;
                if constexpr (std::is_same_v<B, TextBinding>) b.control->SetText1250(s.*b.field);
                if constexpr (std::is_same_v<B, SpinBinding>) b.control->SetValue(s.*b.field);
                if constexpr (std::is_same_v<B, BoxBinding>) b.control->setChecked(s.*b.field);
                if constexpr (std::is_same_v<B, SwatchBinding>) b.control->SetColor(s.*b.field);
            },
            binding);
    }
}

void TForm1::ReadSourceList(const std::filesystem::path& folder) {
    if (listed_folder_ && SameFolder(*listed_folder_, folder)) return;
    images_.Read(folder, collator_);
    listed_folder_ = folder;
    ++list_reads_;
    flb1->clear();
    const QIcon file_icon = style()->standardIcon(QStyle::SP_FileIcon);
    for (const std::string& name : images_.names()) new QListWidgetItem(file_icon, FromCp1250(name), flb1);
    if (!images_.skipped().empty()) {
        QString names;
        for (const std::string& name : images_.skipped())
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

void TForm1::UseSourceFolder(const std::filesystem::path& folder) {
    ReadSourceList(folder);
    if (seeded_list_ != list_reads_) {
        seeded_list_ = list_reads_;
        SeedKeepingCaptions(captions_, images_);
    }
    popiskyb->setEnabled(!running_ && captions_.HasEntries());
}

void TForm1::TakeSourceFolder(const std::string& folder) {
    zdrojcestale->SetText1250(folder);
    cilcestale->SetText1250(folder);
    FollowSourceField();
}

void TForm1::TakeTargetFolder(const std::string& folder) {
    cilcestale->SetText1250(folder);
}

bool TForm1::TurnsPhotosUpright() const {
    return otocitchb->isChecked();
}

std::filesystem::path TForm1::SourceFieldFolder() const {
    return PathOfText(zdrojcestale->Text1250());
}

std::string TForm1::SourceFieldText() const {
    return zdrojcestale->Text1250();
}

std::string TForm1::TargetFieldText() const {
    return cilcestale->Text1250();
}

void TForm1::FollowSourceField() {
    const std::string text = zdrojcestale->Text1250();
    if (text.empty()) return;  // names no folder; a build refuses it
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::absolute(PathOfText(text), ec);
    if (!ec) UseSourceFolder(folder.lexically_normal());
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shown_) return;
    shown_ = true;
    zdrojcestale->setFocus(Qt::OtherFocusReason);
    if (!zdrojcestale->text().isEmpty()) {
        FollowSourceField();  // the source of the last session
        return;
    }
    std::error_code ec;
    ReadSourceList(std::filesystem::current_path(ec));
}

void TForm1::RestoreFolders() {
    try {
        const IniFile state(settings_folder_ / kFolderStateFileName);
        for (TTextField* field : {zdrojcestale, cilcestale}) {
            const std::string folder =
                state.ReadString("slozky", field == zdrojcestale ? "zdroj" : "cil", "");
            std::error_code ec;
            if (!folder.empty() && std::filesystem::is_directory(PathOfText(folder), ec))
                field->SetText1250(folder);
        }
    } catch (const std::exception&) {
        // No folders to offer: the fields start empty.
    }
}

void TForm1::RememberFolders() const {
    try {
        IniFile state(settings_folder_ / kFolderStateFileName);
        state.WriteString("slozky", "zdroj", zdrojcestale->Text1250());
        state.WriteString("slozky", "cil", cilcestale->Text1250());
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
    if (images_.empty())
        dialogs_.Warning(this, Ui("Ve vybraném umístění není žádný obrázek !"), WarningButton::Ok);
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (!closing_saved_) {
        closing_saved_ = true;
        FormClose();
    }
    if (running_) {
        // The run goes on to its end (the settings are saved already); the window closes after it.
        close_after_run_ = true;
        hide();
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
    stornob->setEnabled(running);
    stornoescape->setEnabled(running);
    vytvoritgaleriib->setEnabled(!running);
    popiskyb->setEnabled(!running && captions_.HasEntries());
}

void TForm1::SetProgressRange(int count) {
    // A bar whose range is 0 to 0 shows a busy animation in Qt; an empty run shows an empty bar instead.
    pb1->setRange(0, count > 0 ? count : 1);
}

void TForm1::SetProgressPosition(int position) {
    pb1->setValue(position);
}

void TForm1::SetStatusText(const std::string& text) {
    status_text_->SetPlainText(FromCp1250(text));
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
    dialogs_.Warning(this, FromCp1250(text), WarningButton::Ok);
}

void TForm1::ShowNotice(const std::string& text) {
    dialogs_.Warning(this, FromCp1250(text), WarningButton::Ok);
}

void TForm1::ShowError(const std::string& text) {
    dialogs_.Error(this, FromCp1250(text));
}

void TForm1::OpenInBrowser(const std::filesystem::path& file) {
    dialogs_.OpenWithDesktop(file);
}

void TForm1::RunEnded(const RunSummary& summary) {
    const QString text = RunSummaryText(summary, false);
    if (summary.outcome != BuildOutcome::Finished) {
        status_text_->SetPlainText(text);
        return;
    }
    // The target folder, at the end of the text, is the link to the gallery.
    const QString target = PathToQString(summary.target);
    status_text_->SetLinkText(text.left(text.size() - target.size()), target,
                              PathToQString(summary.target / "index.html"));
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
    if (running_ || !SizesAreWholeNumbers()) return;
    Guarded([this] {
        // The build reads the folder the field names; the list may still show another one (a source picker
        // left open on it), and its names would then be looked for in the wrong folder.
        FollowSourceField();
        // The run works on copies: the list and the options stay editable while it goes.
        const GallerySettings settings = BuildSettings();
        const SourceImageList images = images_;
        const CaptionTable captions = captions_;
        const BuildEnvironment environment = StandardBuildEnvironment(jazykcesta_, regional_);
        // A click on "Storno" after the last photo's poll is left set by that run; it is not meant for this
        // one.
        ClearCancelRequest();
        running_ = true;
        struct RunningReset {
            bool& flag;
            ~RunningReset() { flag = false; }
        } reset{running_};
        BuildGallery(settings, images, captions, *this, environment);
    });
    if (close_after_run_) {
        close();
        return;
    }
    // The buttons the focus was on were disabled by the run: it goes to the line that says how it ended,
    // not back to the first field, where the next key would replace the source folder.
    if (status_text_->focusPolicy() != Qt::NoFocus) status_text_->setFocus(Qt::OtherFocusReason);
}

void TForm1::stornobClick() {
    stornochb->setChecked(true);
}

void TForm1::flb1DblClick() {
    const int row = flb1->SelectedRow();
    if (images_.empty() || row < 0) return;
    const auto photo = PathOfName(images_.folder(), images_[static_cast<std::size_t>(row)]);
    if (companions_) companions_->ShowPreview(photo);
}

void TForm1::zobrazitobrzek1Click() {
    flb1DblClick();
}

void TForm1::odstranitzgalerie1Click() {
    const int row = flb1->SelectedRow();
    if (row < 0) return;
    images_.Remove(static_cast<std::size_t>(row));
    std::unique_ptr<QListWidgetItem> removed(flb1->takeItem(row));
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

void TForm1::vicestranekchbMouseUp() {
    const bool ticked = vicestranekchb->isChecked();
    radkyspin->setEnabled(ticked);
    radkylabel->setEnabled(ticked);
}

void TForm1::exifchbClick() {
    const bool ticked = exifchb->isChecked();
    for (QCheckBox* item : {kamerachb, rozlisenichb, velikostchb, caschb, clonachb, isochb, bleskchb})
        item->setEnabled(ticked);
}

void TForm1::ChooseColor(TColorSwatch* swatch) {
    // The dialog opens at the swatch's colour, the one a change starts from.
    if (const auto chosen = dialogs_.ChooseColor(this, swatch->Color())) swatch->SetColor(*chosen);
}

void TForm1::pozadishapeMouseDown() {
    ChooseColor(pozadishape);
    nahledshape->SetColor(pozadishape->Color());
}

void TForm1::textshapeMouseDown() {
    ChooseColor(textshape);
}

void TForm1::nahledshapeMouseDown() {
    ChooseColor(nahledshape);
}

bool TForm1::SizesAreWholeNumbers() {
    const struct {
        const TTextField* field;
        const char* message;
    } sizes[] = {{velikostobrazkule, "Velikost obrázku „%1“ není celé číslo."},
                 {velikostnahledle, "Velikost náhledu „%1“ není celé číslo."}};
    for (const auto& size : sizes) {
        std::int32_t value = 0;
        if (TryParseInteger(size.field->Text1250(), value)) continue;
        dialogs_.Error(this, Ui(size.message).arg(size.field->text()));
        return false;
    }
    return true;
}

void TForm1::FitCheck() {
    std::int32_t size = 0;
    if (!TryParseInteger(velikostnahledle->Text1250(), size)) {
        dialogs_.Error(this, Ui("Velikost náhledu „%1“ není celé číslo.").arg(velikostnahledle->text()));
        return;
    }
    Guarded([this, size] {
        if (ColumnsFit(size, sirkastrankyspin->Value(), sloupcespin->Value())) return;
        dialogs_.Warning(this,
                         Ui("Zvolený počet sloupců s náhledy o rozměru %1 zřejmě nevyjde na šířku stránky !")
                             .arg(velikostnahledle->text()),
                         WarningButton::Ok);
    });
}

void TForm1::velikostnahledleExit() {
    FitCheck();
}

void TForm1::sirkastrankyspinExit() {
    FitCheck();
}

void TForm1::sloupcespinExit() {
    FitCheck();
}

void TForm1::TypedTextRefused(const QString& message) {
    dialogs_.Warning(this, message, WarningButton::Ok);
}

}  // namespace lumadrin::ui
