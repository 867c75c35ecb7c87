/*
 * Builds the main window's option controls, ties each one to a field of GallerySettings, and
 * converts between the two. Every control is placed at its designed window position, moved up by
 * the menu height, in an anchor layout. The constructor then hides any control whose designed
 * place lies outside the designed client size, which removes the PHP group from a narrow window.
 * One binding table serves both Settings() and PutSettings(), so the two directions stay
 * symmetric. Slots keep dependent controls in step: the rows spin, the EXIF items, the thumbnail
 * colour, the fit warning and the admin password state.
 */
#include "ui/options_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <type_traits>

#include "platform/error.h"
#include "platform/password_hash.h"
#include "ui/accessibility.h"
#include "ui/anchor_layout.h"
#include "ui/dialogs.h"
#include "ui/main_window_layout.h"
#include "ui/qt_text.h"
#include "ui/widgets.h"

namespace lumadrin::ui {
namespace {

constexpr int kFieldHeight = 21;
constexpr int kLabelHeight = 14;
constexpr int kCheckBoxHeight = 17;

// Labels have no buddy here; callers that pair one with a control pass it to LabelControl.
QLabel* MakeLabel(QWidget* parent, const char* text, int x, int y, int width) {
    auto* label = new QLabel(Ui(text), parent);
    label->setGeometry(x, y, width, kLabelHeight);
    return label;
}

// A text field with its label above it, as the window's labelled fields are laid out.
TTextField* MakeLabelledField(QWidget* parent, const char* label_text, int x, int y, int width) {
    // The label goes one pixel above the field's top, at the field's x and width. A field at y 34
    // therefore gets its label at y 19.
    auto* field = new TTextField(parent);
    field->setGeometry(x, y, width, kFieldHeight);
    LabelControl(MakeLabel(parent, label_text, x, y - kLabelHeight - 1, width), field);
    return field;
}

QCheckBox* MakeCheckBox(QWidget* parent, const char* text, int x, int y, int width) {
    auto* box = new QCheckBox(Ui(text), parent);
    box->setGeometry(x, y, width, kCheckBoxHeight);
    return box;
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

}  // namespace

bool ColumnsFit(std::int32_t thumbnail_side, std::int32_t page_width, std::int32_t columns) {
    // The page must hold, for each column, one thumbnail side plus one pixel, and two more pixels
    // in all. Widening to 64 bits keeps large spin or parsed values from overflowing the product.
    // Example: side 100, 5 columns needs 5*101+2 = 507, so a page width of 500 fails and 507 fits.
    return std::int64_t{page_width} >= std::int64_t{columns} * (std::int64_t{thumbnail_side} + 1) + 2;
}

TOptionsPanel::TOptionsPanel(TDialogs& dialogs, int client_width, QWidget* parent)
    : QWidget(parent), dialogs_(dialogs) {
    // The designed area spans from the menu's bottom to the row of build buttons: 465-25 = 440
    // pixels high, at the given client width.
    layout_ = new TAnchorLayout(this, QSize(client_width, kButtonsTop - kMenuHeight));
    CreateControls();
    BindSettings();
    const QRect designed(QPoint(0, 0), layout_->Designed());
    // A control is hidden unless its whole designed rectangle fits the designed area. The PHP
    // group spans x 500 to 739, so it stays visible only when the client width is at least 740.
    for (int i = 0; i < layout_->count(); ++i) {
        QWidget* control = layout_->itemAt(i)->widget();
        if (control && !designed.contains(layout_->DesignedPlace(control))) control->hide();
    }
}

bool TOptionsPanel::ShowsPhpOptions() const {
    // This uses the same containment test as the constructor, so it is true exactly when the PHP
    // group was left visible.
    return QRect(QPoint(0, 0), layout_->Designed()).contains(layout_->DesignedPlace(phpgb));
}

void TOptionsPanel::PlaceList(QWidget* list) {
    // The list takes the space under the "podsložky jako alba" box (y 294+17 = 311) and reaches
    // down to the buttons row (314+151 = 465). With kGrows it follows the window's resizing.
    layout_->Put(list, QRect(315, 314, 175, 151).translated(0, -kMenuHeight), kGrows);
}

void TOptionsPanel::CreateControls() {
    // Places a control at its designed place in window coordinates.
    const auto place_ = [this](QWidget* control, QRect designed, unsigned anchors = kStays) {
        // Designed places are in window coordinates, but the panel begins under the menu, so y 25
        // in the design becomes y 0 here.
        layout_->Put(control, designed.translated(0, -kMenuHeight), anchors);
    };
    QWidget* body = this;

    // General options.
    parametrygb = new QGroupBox(Ui("Obecné parametry"), body);
    // Inside the group box, controls are created in the group's own coordinates at their designed
    // places. The group's own anchor layout is set up below, once all of them exist.
    place_(parametrygb, {5, 25, 485, 260}, kGrowsWide);
    QWidget* g = parametrygb;
    zdrojcestale = MakeLabelledField(g, "Kde se nacházejí obrázky:", 8, 34, 386);
    zdrojcestab = MakeButton(g, "procházet", QStyle::SP_DirOpenIcon, {400, 32, 80, 25});
    cilcestale = MakeLabelledField(g, "Kam uložit galerii:", 8, 76, 386);
    cilcestab = MakeButton(g, "procházet", QStyle::SP_DirOpenIcon, {400, 74, 80, 25});
    nazevle = MakeLabelledField(g, "Název webové galerie:", 8, 119, 386);

    auto* sirka_label = MakeLabel(g, "Šířka stránky v bodech:", 8, 157, 120);
    sirkastrankyspin = MakeSpin(g, kPageWidthRange, {130, 153, 60, kFieldHeight});
    LabelControl(sirka_label, sirkastrankyspin);
    auto* pozadi_label = MakeLabel(g, "Barva pozadí stránky:", 8, 190, 120);
    pozadishape = MakeSwatch(g, 130, 184);
    LabelControl(pozadi_label, pozadishape);
    auto* text_label = MakeLabel(g, "Barva textu:", 8, 222, 120);
    textshape = MakeSwatch(g, 130, 216);
    LabelControl(text_label, textshape);

    auto* sloupce_label = MakeLabel(g, "Počet sloupců na stránce:", 215, 157, 130);
    sloupcespin = MakeSpin(g, kColumnsRange, {345, 153, 50, kFieldHeight});
    LabelControl(sloupce_label, sloupcespin);
    vicestranekchb = new TMouseCheckBox(Ui("Vícestránkový režim:"), g);
    vicestranekchb->setGeometry(215, 182, 128, kCheckBoxHeight);
    radkyspin = MakeSpin(g, kRowsRange, {345, 180, 50, kFieldHeight});
    radkylabel = MakeLabel(g, "řádků/stránku", 400, 184, 80);
    LabelControl(radkylabel, radkyspin);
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
    // This runs after every child of the group is created and reads each child's current geometry
    // as its designed place. Labels widen together with the field that is their buddy. The two
    // "procházet" buttons keep their distance from the right edge, and everything else stays put.
    for (QWidget* control : g->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const auto* label = qobject_cast<QLabel*>(control);
        unsigned anchors = kStays;
        if (widening.contains(control) || (label && widening.contains(label->buddy()))) anchors = kGrowsWide;
        if (control == zdrojcestab || control == cilcestab) anchors = kFollowsRight;
        general->Put(control, control->geometry(), anchors);
    }

    // Sits over the right end of the general group, beside the gallery name, but belongs to the window.
    popiskyb = MakeButton(body, "popisky", QStyle::SP_FileDialogDetailedView, {});
    // The button is a child of the panel rather than the group, so the group's layout loop above
    // does not pick it up. It needs its own kFollowsRight.
    place_(popiskyb, {405, 142, 80, 26}, kFollowsRight);
    // It stays disabled until the window has photos whose captions can be edited.
    popiskyb->setEnabled(false);

    velkyobrazekgb = new QGroupBox(Ui("Parametry velký obrázek"), body);
    place_(velkyobrazekgb, {5, 295, 150, 170});
    velikostobrazkule = MakeLabelledField(velkyobrazekgb, "Velikost obrázku (max x,y):", 8, 33, 134);
    auto* obrazek_komprese_label = MakeLabel(velkyobrazekgb, "Jpeg komprese:", 8, 64, 134);
    obrazekkompresespin = MakeSpin(velkyobrazekgb, kQualityRange, {8, 79, 60, kFieldHeight});
    LabelControl(obrazek_komprese_label, obrazekkompresespin);
    // The look of the whole gallery; in the free part of this group so that the narrow window has it too.
    auto* vzhled_label = MakeLabel(velkyobrazekgb, "vzhled galerie:", 8, 112, 134);
    vzhledcb = new QComboBox(velkyobrazekgb);
    vzhledcb->addItem(Ui("klasický"), QString::fromLatin1(kClassicLook));
    vzhledcb->addItem(Ui("moderní"), QString::fromLatin1(kModernLook));
    vzhledcb->setGeometry(8, 127, 134, kFieldHeight + 2);
    vzhledcb->setToolTip(
        Ui("klasický: stránky jako dosud; moderní: stránky pro telefony i velké obrazovky "
           "s prohlížečem fotografií přímo na stránce"));
    LabelControl(vzhled_label, vzhledcb);

    nahledgb = new QGroupBox(Ui("Parametry náhled"), body);
    place_(nahledgb, {160, 295, 150, 170});
    velikostnahledle = MakeLabelledField(nahledgb, "Velikost náhledu (x,y):", 8, 33, 134);
    auto* platno_label = MakeLabel(nahledgb, "Barva pozadí plátna:", 8, 64, 134);
    nahledshape = MakeSwatch(nahledgb, 8, 79);
    LabelControl(platno_label, nahledshape);
    ramecekchb = MakeCheckBox(nahledgb, "rámeček", 60, 83, 80);
    auto* nahled_komprese_label = MakeLabel(nahledgb, "Jpeg komprese:", 8, 112, 134);
    nahledkompresespin = MakeSpin(nahledgb, kQualityRange, {8, 127, 60, kFieldHeight});
    LabelControl(nahled_komprese_label, nahledkompresespin);

    // Over the photo list, level with the titles of the two groups beside it: it decides what the list
    // shows, and the narrow window has it too.
    albachb = MakeCheckBox(body, "podsložky jako alba", 0, 0, 175);
    // The box is created with a throwaway geometry; place_ gives it its real one.
    place_(albachb, {315, 294, 175, kCheckBoxHeight});
    albachb->setToolTip(
        Ui("Každá podsložka s fotografiemi, v jakékoli hloubce, bude albem galerie; název a obal alba lze "
           "zadat v jejím souboru popisky-alba.txt."));

    phpgb = new QGroupBox(Ui("Možnosti php"), body);
    // The group is placed in window coordinates beyond the narrow width. On a narrow window the
    // constructor hides it, and ShowsPhpOptions reports false.
    place_(phpgb, {500, 25, 240, 361}, kFollowsRight);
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
    // The rows are 20 pixels apart starting at 20, so the 14 boxes end at y 280, above the e-mail
    // label at 306. EXIF items are indented to x 30, and every box's width stops at x 230.
    int y = 20;
    for (const auto& option : php_options) {
        const int x = option.exif_item ? 30 : 10;
        *option.box = MakeCheckBox(phpgb, option.text, x, y, 230 - x);
        y += 20;
    }
    emaille = MakeLabelledField(phpgb, "Hodnocení obrázků zasílat na email:", 10, 321, 220);

    ulozitnb = MakeButton(body, "uložit nastavení", QStyle::SP_DialogSaveButton, {});
    place_(ulozitnb, {505, 395, 111, 25}, kFollowsRight);
    nacistnb = MakeButton(body, "načíst nastavení", QStyle::SP_DialogOpenButton, {});
    place_(nacistnb, {505, 425, 111, 25}, kFollowsRight);
    // The moderation page's password: hashed as soon as it is typed, never kept.
    auto* heslo_label = new QLabel(Ui("Heslo správy:"), body);
    place_(heslo_label, {622, 393, 118, kLabelHeight}, kFollowsRight);
    hesloe = new TTextField(body);
    hesloe->setEchoMode(QLineEdit::Password);
    place_(hesloe, {622, 410, 118, kFieldHeight}, kFollowsRight);
    LabelControl(heslo_label, hesloe);
    zrusitheslob = new QPushButton(Ui("zrušit heslo"), body);
    place_(zrusitheslob, {622, 436, 118, 22}, kFollowsRight);
    // Forgetting the hash is the only way to remove a password, because the field itself is always
    // emptied once typed.
    connect(zrusitheslob, &QPushButton::clicked, this, [this] {
        admin_password_hash_.clear();
        ShowAdminPasswordState();
    });
    ShowAdminPasswordState();

    // The rows rule listens to mouse releases only, so PutSettings' setChecked does not re-enable
    // or disable the rows spin.
    connect(vicestranekchb, &TMouseCheckBox::MouseReleased, this, &TOptionsPanel::vicestranekchbMouseUp);
    // toggled fires only on an actual state change, so a load that leaves "exif" as it was does
    // not touch the seven item boxes.
    connect(exifchb, &QCheckBox::toggled, this, &TOptionsPanel::exifchbClick);
    connect(pozadishape, &TColorSwatch::Pressed, this, &TOptionsPanel::pozadishapeMouseDown);
    connect(textshape, &TColorSwatch::Pressed, this, &TOptionsPanel::textshapeMouseDown);
    connect(nahledshape, &TColorSwatch::Pressed, this, &TOptionsPanel::nahledshapeMouseDown);
    connect(velikostnahledle, &TTextField::Exited, this, &TOptionsPanel::velikostnahledleExit);
    connect(sirkastrankyspin, &TSpinField::Exited, this, &TOptionsPanel::sirkastrankyspinExit);
    connect(sloupcespin, &TSpinField::Exited, this, &TOptionsPanel::sloupcespinExit);
    // A field that refuses typed text reports it through one warning handler.
    for (TTextField* field :
         {zdrojcestale, cilcestale, nazevle, velikostobrazkule, velikostnahledle, emaille, hesloe})
        connect(field, &TTextField::Refused, this, &TOptionsPanel::TypedTextRefused);
    connect(hesloe, &QLineEdit::editingFinished, this, &TOptionsPanel::hesloeExit);
}

void TOptionsPanel::BindSettings() {
    using S = GallerySettings;
    // Each entry pairs a control with a member pointer. Settings() and PutSettings() walk the same
    // list, so a field added here round-trips in both directions. The two folders, the password
    // hash and the look are handled outside the table.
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
        BoxBinding{albachb, &S::alba},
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

GallerySettings TOptionsPanel::Settings() const {
    GallerySettings s;
    // Each alternative of the variant is handled by its own if constexpr branch. A binding type
    // with no branch would silently copy nothing.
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
    s.spravaheslo = admin_password_hash_;
    // The stored look is the combo item's data (kClassicLook or kModernLook), not its displayed
    // Czech text.
    s.vzhled = vzhledcb->currentData().toString().toStdString();
    return s;
}

void TOptionsPanel::hesloeExit() {
    const std::string password = hesloe->Text1250();
    // editingFinished also fires when focus simply leaves an empty field. An empty text must not
    // replace or clear an existing hash.
    if (password.empty()) return;
    // The plain password is cleared before hashing, so it never stays in the field, even when
    // hashing fails.
    hesloe->clear();
    try {
        admin_password_hash_ = HashAdminPassword(password);
    } catch (const Failure& failure) {
        // On failure the previous hash remains in force.
        dialogs_.Error(this, FromCp1250(failure.what()));
    }
    ShowAdminPasswordState();
}

void TOptionsPanel::ShowAdminPasswordState() {
    const bool set = !admin_password_hash_.empty();
    // The field is always empty after typing, so the placeholder is what shows that a password is
    // set.
    hesloe->setPlaceholderText(set ? Ui("nastaveno") : QString());
    zrusitheslob->setEnabled(set);
    hesloe->setToolTip(Ui(set ? "Heslo stránky sprava.php je nastavené; napište nové, chcete-li ho změnit."
                              : "Napíšete-li heslo, galerie v PHP dostane stránku sprava.php pro mazání "
                                "hodnocení; uloží se jen jeho otisk."));
}

void TOptionsPanel::PutSettings(const GallerySettings& s) {
    for (const SettingBinding& binding : settings_table_) {
        std::visit(
            [&s](const auto& b) {
                using B = std::decay_t<decltype(b)>;
                if constexpr (std::is_same_v<B, TextBinding>) b.control->SetText1250(s.*b.field);
                // Values are put unclamped here; the spin's own SetValue decides what it accepts.
                if constexpr (std::is_same_v<B, SpinBinding>) b.control->SetValue(s.*b.field);
                if constexpr (std::is_same_v<B, BoxBinding>) b.control->setChecked(s.*b.field);
                if constexpr (std::is_same_v<B, SwatchBinding>) b.control->SetColor(s.*b.field);
            },
            binding);
    }
    // Only a hash of the form the build writes is taken: a settings file may hold anything.
    admin_password_hash_ = IsAdminPasswordHash(s.spravaheslo) ? s.spravaheslo : std::string();
    ShowAdminPasswordState();
    // Index 1 is the modern item and index 0 the classic one, matching the order of addItem in
    // CreateControls.
    vzhledcb->setCurrentIndex(HasModernLook(s) ? 1 : 0);
}

void TOptionsPanel::vicestranekchbMouseUp() {
    const bool ticked = vicestranekchb->isChecked();
    // The label greys out together with the spin it describes.
    radkyspin->setEnabled(ticked);
    radkylabel->setEnabled(ticked);
}

void TOptionsPanel::exifchbClick() {
    const bool ticked = exifchb->isChecked();
    // The seven EXIF details are enabled only while "Zobrazovat exif" is ticked; their ticks are
    // kept either way.
    for (QCheckBox* item : {kamerachb, rozlisenichb, velikostchb, caschb, clonachb, isochb, bleskchb})
        item->setEnabled(ticked);
}

void TOptionsPanel::ChooseColor(TColorSwatch* swatch) {
    // The dialog opens at the swatch's colour, the one a change starts from.
    if (const auto chosen = dialogs_.ChooseColor(this, swatch->Color())) swatch->SetColor(*chosen);
}

void TOptionsPanel::pozadishapeMouseDown() {
    ChooseColor(pozadishape);
    // The thumbnail canvas is set to the page background after the dialog, whether or not a new
    // colour was chosen. A separate change of the canvas has to come afterwards.
    nahledshape->SetColor(pozadishape->Color());
}

void TOptionsPanel::textshapeMouseDown() {
    ChooseColor(textshape);
}

void TOptionsPanel::nahledshapeMouseDown() {
    ChooseColor(nahledshape);
}

bool TOptionsPanel::SizesAreWholeNumbers() {
    // The fields are checked in order and the check stops at the first that does not parse. Only
    // one error shows, and false is returned.
    const struct {
        const TTextField* field;
        const char* message;
    } sizes[] = {{velikostobrazkule, "Velikost obrázku „%1“ není celé číslo."},
                 {velikostnahledle, "Velikost náhledu „%1“ není celé číslo."}};
    for (const auto& size : sizes) {
        std::int32_t value = 0;
        if (TryParseInteger(size.field->Text1250(), value)) continue;
        // The message quotes the field's displayed text, not its Windows-1250 form.
        dialogs_.Error(this, Ui(size.message).arg(size.field->text()));
        return false;
    }
    return true;
}

void TOptionsPanel::FitCheck() {
    std::int32_t size = 0;
    // A thumbnail size that does not parse gives the same error as SizesAreWholeNumbers, and no
    // fit warning follows.
    if (!TryParseInteger(velikostnahledle->Text1250(), size)) {
        dialogs_.Error(this, Ui("Velikost náhledu „%1“ není celé číslo.").arg(velikostnahledle->text()));
        return;
    }
    // This uses the spins' current values. Example: thumbnail 150, 4 columns needs 4*151+2 = 606,
    // so a page of 600 brings up the warning.
    if (ColumnsFit(size, sirkastrankyspin->Value(), sloupcespin->Value())) return;
    dialogs_.Warning(this,
                     Ui("Zvolený počet sloupců s náhledy o rozměru %1 zřejmě nevyjde na šířku stránky !")
                         .arg(velikostnahledle->text()),
                     WarningButton::Ok);
}

void TOptionsPanel::velikostnahledleExit() {
    // Leaving any of the three controls that enter into the fit (thumbnail size, page width,
    // columns) re-runs the same check.
    FitCheck();
}

void TOptionsPanel::sirkastrankyspinExit() {
    FitCheck();
}

void TOptionsPanel::sloupcespinExit() {
    FitCheck();
}

void TOptionsPanel::TypedTextRefused(const QString& message) {
    // The text comes already composed from the refusing field and is shown as a plain warning with
    // only OK.
    dialogs_.Warning(this, message, WarningButton::Ok);
}

}  // namespace lumadrin::ui
