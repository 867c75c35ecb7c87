#pragma once
// The options of a gallery in the main window, the part that scrolls on a small screen: the general group
// with the two folders, the large image and thumbnail groups, the PHP options, "popisky" and the settings
// file buttons, each at its designed place, with room left for the photo list. Every stored option is bound
// to its control, and the rules between the controls live here: the EXIF items follow "Zobrazovat exif",
// the rows follow "Vícestránkový režim:" when clicked, a swatch opens the colour dialog, and leaving a size
// field checks that the thumbnails fit on the page.
// Glossary: a control's name is a settings key or a Czech word and its kind: le text field, b / nb button,
// spin number field, chb check box, gb group box, shape colour swatch. zdrojcesta source folder, cilcesta
// target folder, pozadi background, velkyobrazek large image, nahled thumbnail, komprese JPEG quality,
// parametry options, popisky captions, ulozit / nacist save / load the settings. Settings keys are
// explained in settings/gallery_settings.h.
#include <QWidget>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "settings/gallery_settings.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace lumadrin::ui {

class TAnchorLayout;
class TColorSwatch;
class TDialogs;
class TMouseCheckBox;
class TSpinField;
class TTextField;

// Whether `columns` thumbnails of `thumbnail_side` pixels fit on a page `page_width` pixels wide (cell border
// and spacing included). Computed in 64 bits: the fields hold whatever whole number was typed.
bool ColumnsFit(std::int32_t thumbnail_side, std::int32_t page_width, std::int32_t columns);

class TOptionsPanel : public QWidget {
    Q_OBJECT
  public:
    // `client_width`: the window's width as designed (the narrow or the wide one); what lies beyond it is
    // hidden rather than merely cut off, so that Tab never stops on a box that Space would tick unseen.
    TOptionsPanel(TDialogs& dialogs, int client_width, QWidget* parent);

    // The options as a settings record (integer fields within their ranges), the two folders included.
    GallerySettings Settings() const;
    // Puts a loaded record into the controls: every stored field (the two folders stay), integers clamped,
    // the EXIF rule only when `exif` really changes, the multi-page box without its rows rule, no fit check.
    void PutSettings(const GallerySettings& settings);
    // The two size fields hold whole numbers; otherwise a message box says which does not: false.
    bool SizesAreWholeNumbers();
    // Places the photo list at its place among the groups, growing with the window, under the albums box.
    void PlaceList(QWidget* list);
    // Whether the PHP options are within the designed width.
    bool ShowsPhpOptions() const;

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
    QCheckBox* albachb = nullptr;      // every folder below the source an album of the gallery (alba)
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
    QComboBox* vzhledcb = nullptr;  // the gallery's look: klasický or moderní (vzhled)
    TTextField* hesloe = nullptr;   // the moderation page's password, hashed when typed (spravaheslo)
    QPushButton* zrusitheslob = nullptr;  // "zrušit heslo": no password, no moderation page
    QPushButton* ulozitnb = nullptr;
    QPushButton* nacistnb = nullptr;

  public slots:
    void vicestranekchbMouseUp();
    void exifchbClick();
    void pozadishapeMouseDown();
    void textshapeMouseDown();
    void nahledshapeMouseDown();
    // The exit handlers of velikostnahledle, sirkastrankyspin and sloupcespin: the fit check.
    void velikostnahledleExit();
    void sirkastrankyspinExit();
    void sloupcespinExit();
    // A password typed into hesloe: its hash replaces the one the options hold, the field is cleared.
    void hesloeExit();

  private:
    void CreateControls();
    // The settings table: each stored option and the control that holds it, read by Settings() and written
    // by PutSettings().
    void BindSettings();
    void FitCheck();
    void ChooseColor(TColorSwatch* swatch);
    void TypedTextRefused(const QString& message);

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

    // The placeholder and tooltip of hesloe: whether a password is set.
    void ShowAdminPasswordState();

    TDialogs& dialogs_;
    TAnchorLayout* layout_ = nullptr;
    std::string admin_password_hash_;  // spravaheslo: a bcrypt hash, or empty
    std::vector<SettingBinding> settings_table_;
};

}  // namespace lumadrin::ui
