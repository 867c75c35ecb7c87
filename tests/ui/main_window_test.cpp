// The main window: start-up, the load rules, the fit check, colours, the rows and EXIF rules, settings files,
// the photo list, typed text, the layout and Qt's Czech standard buttons.
#include <crypt.h>
#include <sys/stat.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QMimeDatabase>
#include <QDate>
#include <QTimer>
#include <QToolBar>
#include <QTranslator>

#include "platform/cp1250.h"
#include "platform/ini_file.h"
#include "platform/password_hash.h"
#include "settings/page_vocabulary.h"
#include "settings/settings_file.h"
#include "ui/qt_text.h"
#include "ui/widgets.h"
#include "window_fixture.h"

using lumadrin::Cz;
using lumadrin::GallerySettings;
using lumadrin::testing::FakeDialogs;
using lumadrin::testing::ReadFile;
using lumadrin::testing::U;
using lumadrin::testing::WindowUnderTest;
using lumadrin::testing::WriteFile;
using lumadrin::testing::WritePhoto;
using lumadrin::ui::TForm1;
using lumadrin::ui::WarningButton;

namespace {

// Key clicks, focus changes and visibleRegion checks below need a shown, active window, so the
// helper waits until the window system has really activated it before the test goes on.
void ShowActive(TForm1& form) {
    form.show();
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
}

// Types text key by key (QTest's key clicks take Latin-1 only); a surrogate pair is one key.
void TypeKeys(QWidget* field, const QString& text) {
    // Each pass sends one character, or one surrogate pair, as a single press and release, so a
    // widget's key handler sees the same text a real keyboard would deliver.
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A high surrogate starts a character outside the Basic Multilingual Plane: U+1F600 is two
        // UTF-16 units, so length is 2 and both travel in one key event.
        const qsizetype length = text[i].isHighSurrogate() ? 2 : 1;
        const QString key = text.mid(i, length);
        // Together with the loop's ++i this skips the low surrogate just sent, so it is not sent
        // again as a key of its own.
        i += length - 1;
        // Key_unknown with a text payload makes the widget insert the text as typed; the key code
        // plays no part in what gets inserted.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, key);
        QApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, key);
        QApplication::sendEvent(field, &release);
    }
}

// A click on the box itself (the middle of a wide check box may lie beyond its caption).
void ClickBox(QCheckBox* box) {
    // Six pixels from the left edge falls on the indicator, which reacts to a click whatever the
    // width of the check box.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

// Selecting everything first makes the typed text replace the field's contents instead of adding
// to them; other widgets get the keys as they are.
void TypeInto(QWidget* field, const QString& text) {
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(field)) spin->selectAll();
    if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->selectAll();
    TypeKeys(field, text);
}

// The states come back in the order of the list, so a comparison with std::vector<bool>(n, value)
// checks every widget at once.
std::vector<bool> EnabledStates(std::initializer_list<QWidget*> widgets) {
    std::vector<bool> states;
    for (QWidget* w : widgets) states.push_back(w->isEnabled());
    return states;
}

// The widgets Tab stops on, in order, from `start` until it comes round again (at most 200).
QList<QWidget*> TabStopsFrom(QWidget* start) {
    // The walk starts from the focus that setFocus gives; Tab then moves it, and
    // QApplication::focusWidget reports where it landed.
    start->setFocus();
    QList<QWidget*> stops;
    // The walk ends when focus comes back to a widget already recorded, when no widget has focus,
    // or after 200 stops, so a cycle that never returns to the start still ends.
    for (QWidget* focused = QApplication::focusWidget();
         focused && !stops.contains(focused) && stops.size() < 200; focused = QApplication::focusWidget()) {
        stops << focused;
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    return stops;
}

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

  private slots:
    // Several slots close their window; without this the closing of the last window would quit the
    // application before the remaining slots run.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    // Only an argument exactly equal to "php" in the first position counts; a different case, a
    // trailing blank, a longer word, a missing argument or a later position all give false.
    void firstArgumentPhpIsByteExact() {
        struct Case {
            std::vector<const char*> args;
            bool php;
        } cases[] = {{{"lumadrin", "php"}, true},      {{"lumadrin", "php", "x"}, true},
                     {{"lumadrin", "PHP"}, false},     {{"lumadrin", "php "}, false},
                     {{"lumadrin", "phpx"}, false},    {{"lumadrin"}, false},
                     {{"lumadrin", "x", "php"}, false}};
        // The size goes in as argc and the pointers as argv, as main would receive them.
        for (const auto& c : cases)
            QCOMPARE(lumadrin::ui::FirstArgumentIsPhp(static_cast<int>(c.args.size()), c.args.data()), c.php);
    }

    // The argument sets the width (742 wide, 492 narrow), while the stored php key decides the
    // check box, even when the two disagree.
    void widthFollowsArgumentAndStoredPhpDecidesTheBox() {
        {
            // The lambda runs before the window is built, so the settings file is already there
            // when start-up reads it.
            WindowUnderTest w(
                true, [](const auto& home) { WriteFile(home / "lumadrin.ini", "[php]\r\nphp=0\r\n"); });
            ShowActive(*w);
            QCOMPARE(w->width(), 742);
            QVERIFY(!w->phpchb->isChecked());
            // At 742 pixels the PHP group and the settings buttons lie inside the window; at 492
            // they lie beyond its right edge and have no visible region.
            QVERIFY(!w->phpgb->visibleRegion().isEmpty());
            QVERIFY(!w->ulozitnb->visibleRegion().isEmpty());
        }
        {
            WindowUnderTest w(true);  // no settings file: the default, off, replaces the argument's tick
            QVERIFY(!w->phpchb->isChecked());
        }
        {
            WindowUnderTest w(
                false, [](const auto& home) { WriteFile(home / "lumadrin.ini", "[php]\r\nphp=1\r\n"); });
            ShowActive(*w);
            QCOMPARE(w->width(), 492);
            QVERIFY(w->phpchb->isChecked());
            QVERIFY(w->phpgb->visibleRegion().isEmpty());
            QVERIFY(w->nacistnb->visibleRegion().isEmpty());
        }
    }

    // With an empty settings folder every field shows the defaults of GallerySettings, and no
    // message appears.
    void firstStartShowsTheDefaultsAndWritesTheVocabulary() {
        WindowUnderTest w;
        const GallerySettings s = w->Settings();
        QCOMPARE(s, GallerySettings{});
        QCOMPARE(w->nazevle->text(), U("Moje fotogalerie"));
        QCOMPARE(w->velikostobrazkule->text(), U("600"));
        QCOMPARE(w->velikostnahledle->text(), U("160"));
        QCOMPARE(w->emaille->text(), U("@"));
        QVERIFY(w->ramecekchb->isChecked() && w->diskusechb->isChecked() && w->kamerachb->isChecked());
        QVERIFY(!w->phpchb->isChecked() && !w->exifchb->isChecked() &&
                !w->otevritvprohlizecichb->isChecked());
        // Enabled at start although the EXIF option is off: the load did not change it, so no rule ran.
        QCOMPARE(EnabledStates({w->kamerachb, w->rozlisenichb, w->velikostchb, w->caschb, w->clonachb,
                                w->isochb, w->bleskchb, w->radkyspin, w->radkylabel}),
                 std::vector<bool>(9, true));
        // "popisky" and "Storno" wait for photos and a running build; only "Vytvořit galerii" is
        // usable at once.
        QVERIFY(!w->popiskyb->isEnabled() && !w->stornob->isEnabled() && w->vytvoritgaleriib->isEnabled());
        QVERIFY(w->zdrojcestale->text().isEmpty() && w->cilcestale->text().isEmpty());
        QVERIFY(w->stornochb->isHidden() && !w->stornochb->isChecked());
        QCOMPARE(w->windowTitle(), U("Vytvoř webovou galerii"));
        QVERIFY(w.dialogs.boxes.empty());

        // The vocabulary file sits in the settings folder, next to lumadrin.ini.
        QCOMPARE(w->jazykcesta(), w.home.path() / "jazyk.ini");
        // The vocabulary written at first start gives back a word unchanged, so "odeslat" looks
        // itself up.
        QCOMPARE(lumadrin::LookupPageWord("odeslat", w->jazykcesta()), std::string("odeslat"));
    }

    void startUpLeavesAnExistingVocabularyAndSurvivesOneThatCannotBeWritten() {
        // CRLF endings and an own translation make any rewrite visible: the file must stay byte
        // for byte as it was written.
        const std::string own = "[jazyk]\r\nstranka=Page\r\n";
        {
            WindowUnderTest w(false, [&](const auto& home) { WriteFile(home / "jazyk.ini", own); });
            QCOMPARE(ReadFile(w.home.path() / "jazyk.ini"), own);
            QVERIFY(w.dialogs.boxes.empty());
        }
        {
            lumadrin::testing::KeepWorkingFolder keep;
            lumadrin::testing::ScratchFolder home;
            FakeDialogs dialogs;
            lumadrin::ui::TStartup startup;
            // The missing folder is never created, so writing the vocabulary fails; start-up
            // reports that once as an error and goes on with the defaults.
            startup.settings_folder = home.path() / "missing";  // nothing can be written there
            TForm1 form(startup, dialogs);
            QCOMPARE(dialogs.boxes.size(), std::size_t{1});
            QVERIFY(dialogs.boxes[0].error);
            QVERIFY(dialogs.boxes[0].text.startsWith(U("Unable to write to")));
            QCOMPARE(form.jazykcesta(), home.path() / "missing" / "jazyk.ini");
            QCOMPARE(form.Settings(), GallerySettings{});
        }
    }

    // A lumadrin.ini larger than any settings file is not read: the window opens with the defaults and says
    // why.
    void startUpReportsASettingsFileNoneCanBe() {
        // The header plus kMaxFileSize blanks exceed the limit by the header's length, so the file
        // is refused before its sloupce=5 is read.
        WindowUnderTest w(false, [](const auto& home) {
            WriteFile(home / "lumadrin.ini",
                      "[hlavni]\r\nsloupce=5\r\n" + std::string(lumadrin::IniFile::kMaxFileSize, ' '));
        });
        // Three columns is the default; had the file been read, the field would show 5.
        QCOMPARE(w->sloupcespin->value(), 3);  // the default, not the file's 5
        QCOMPARE(w->nazevle->text(), U("Moje fotogalerie"));
        QCOMPARE(w.dialogs.boxes.size(), std::size_t{1});
        QVERIFY(w.dialogs.boxes[0].error);
        QCOMPARE(w.dialogs.boxes[0].text,
                 U("Soubor ") + QString::fromStdString((w.home.path() / "lumadrin.ini").string()) +
                     U(" je příliš velký (víc než 1 MiB) a nebude načten."));
    }

    void loadClampsAndRunsOnlyTheRulesOfRealChanges() {
        WindowUnderTest w(false, [](const auto& home) {
            // Each value lies outside what its field takes or is written oddly: radky=0 below the
            // minimum, 99999 above the width's maximum, and a hex column count.
            WriteFile(home / "lumadrin.ini", "[hlavni]\r\nradky=0\r\nsirkastranky=99999\r\nsloupce=0x0A\r\n");
        });
        // Out-of-range values are clamped: 0 rows becomes 1 and 99999 becomes 1600, while 0x0A is
        // read as 10.
        QCOMPARE(w->radkyspin->value(), 1);
        QCOMPARE(w->sirkastrankyspin->value(), 1600);
        QCOMPARE(w->sloupcespin->value(), 10);
        QVERIFY(w.dialogs.boxes.empty());  // no fit warning after a load

        ShowActive(*w);
        const std::initializer_list<QWidget*> items = {
            w->kamerachb, w->rozlisenichb, w->velikostchb, w->caschb, w->clonachb, w->isochb, w->bleskchb};
        // Ticking and unticking "Zobrazovat exif" leaves the items disabled.
        ClickBox(w->exifchb);
        // The load did not touch the EXIF box, so the items are still enabled; ticking runs the
        // rule, which enables all seven.
        QCOMPARE(EnabledStates(items), std::vector<bool>(7, true));
        ClickBox(w->exifchb);
        // Unticking runs the rule again and now disables all seven.
        QCOMPARE(EnabledStates(items), std::vector<bool>(7, false));

        // Unticking the multi-page box with the mouse disables the rows; a load of a ticked box does not
        // enable them.
        ClickBox(w->vicestranekchb);
        // The box is ticked by default, so this click unticks it, and the rule disables both the
        // rows spin box and its label.
        QVERIFY(!w->vicestranekchb->isChecked() && !w->radkyspin->isEnabled() && !w->radkylabel->isEnabled());

        const auto file = w.home.path() / "loaded.ini";
        // The file ticks the multi-page box but leaves exif at 0, the value the window already
        // holds, so only the kamera box really changes.
        WriteFile(file, "[hlavni]\r\nvicestranek=1\r\n[php]\r\nexif=0\r\nkamera=0\r\n");
        w.dialogs.open_answer = file;
        w->nacistnbClick();
        // The load ticked the box without running its rule, so the rows stay disabled.
        QVERIFY(w->vicestranekchb->isChecked() && !w->radkyspin->isEnabled());
        QCOMPARE(EnabledStates(items), std::vector<bool>(7, false));  // exif unchanged: no rule
        QVERIFY(!w->kamerachb->isChecked());

        // exif goes from 0 to 1, a real change, so the rule runs and enables the items; kamera=0
        // stays unticked because the rule only enables.
        WriteFile(file, "[php]\r\nexif=1\r\nkamera=0\r\n");
        w->nacistnbClick();
        QCOMPARE(EnabledStates(items), std::vector<bool>(7, true));
        QVERIFY(!w->kamerachb->isChecked() && w->rozlisenichb->isChecked());  // the rule never ticks

        // The rows follow the mouse again, and not the keyboard.
        ClickBox(w->vicestranekchb);
        // The first click unticks and the second ticks, and the tick enables the rows again.
        ClickBox(w->vicestranekchb);
        QVERIFY(w->vicestranekchb->isChecked() && w->radkyspin->isEnabled());
        w->vicestranekchb->setFocus();
        // Space toggles the box from the keyboard without running the rows rule: the box ends
        // unticked while the rows and label remain enabled.
        QTest::keyClick(w->vicestranekchb, Qt::Key_Space);
        QVERIFY(!w->vicestranekchb->isChecked() && w->radkyspin->isEnabled() && w->radkylabel->isEnabled());
        QVERIFY(w.dialogs.boxes.empty());
    }

    // The check warns when columns × (size + 1) + 2 exceeds the page width: 3 × 161 + 2 = 485 fits
    // in 720, 5 × 161 + 2 = 807 does not, and 4 × 179 + 2 = 718 just fits in 718.
    void fitCheckOnLeavingEachOfTheThreeFields() {
        const QString warning =
            U("Zvolený počet sloupců s náhledy o rozměru %1 zřejmě nevyjde na šířku stránky !");
        struct Case {
            const char* size;
            const char* width;
            const char* columns;
            QString box;  // empty: no box
            bool error;
        } cases[] = {
            {"160", "720", "3", {}, false},                    // 3 x 161 + 2 = 485
            {"160", "720", "5", warning.arg("160"), false},    // 807 > 720
            {"178", "718", "4", {}, false},                    // equality fits
            {"0160", "720", "5", warning.arg("0160"), false},  // the text as typed
            {" 160", "720", "3", {}, false},                   // leading blanks convert
            {"16O", "720", "3", U("Velikost náhledu „16O“ není celé číslo."), true},
            {"160 ", "720", "5", U("Velikost náhledu „160 “ není celé číslo."), true},
            {"160", "2000", "12", {}, false},  // the typed 2000, not the clamped 1600 (12 x 161 + 2 = 1934)
            {"160", "1600", "25", warning.arg("160"), false},  // the typed 25, not the clamped 20
        };
        for (const auto& c : cases) {
            // Each case runs three times, once for each field being left, every time in a fresh
            // window so at most one box can appear.
            for (const char* field : {"velikostnahledle", "sirkastrankyspin", "sloupcespin"}) {
                WindowUnderTest w;
                ShowActive(*w);
                // Focus starts on the name field and the typing below never moves it, so only the
                // focus change on the chosen field triggers its check.
                w->nazevle->setFocus();
                // The size is set directly rather than typed, so leading zeros and blanks stay
                // exactly as given and show up in the message text.
                w->velikostnahledle->setText(QString::fromLatin1(c.size));
                TypeInto(w->sirkastrankyspin, QString::fromLatin1(c.width));
                TypeInto(w->sloupcespin, QString::fromLatin1(c.columns));
                // The field name picks which of the three widgets loses focus; the spin boxes and
                // the line edit differ in type, so both branches cast to QWidget.
                QWidget* const leaving = std::string_view(field) == "velikostnahledle"
                                             ? static_cast<QWidget*>(w->velikostnahledle)
                                         : std::string_view(field) == "sirkastrankyspin"
                                             ? static_cast<QWidget*>(w->sirkastrankyspin)
                                             : w->sloupcespin;
                leaving->setFocus();
                w->nazevle->setFocus();

                const QString context =
                    QStringLiteral("%1/%2/%3 leaving %4").arg(c.size, c.width, c.columns, field);
                // An empty expected text means the check must stay silent; the joined texts of any
                // boxes that did appear go into the failure message.
                if (c.box.isEmpty()) {
                    QVERIFY2(w.dialogs.boxes.empty(),
                             qPrintable(context + ": " + w.dialogs.Texts().join("|")));
                } else {
                    QVERIFY2(w.dialogs.boxes.size() == 1, qPrintable(context));
                    QCOMPARE(w.dialogs.boxes[0].text, c.box);
                    QCOMPARE(w.dialogs.boxes[0].error, c.error);
                    QVERIFY(w.dialogs.boxes[0].button == WarningButton::Ok);
                }
                // The check only reports: the size text stays exactly as typed, whatever the
                // outcome.
                QCOMPARE(w->velikostnahledle->text(), QString::fromLatin1(c.size));  // nothing is changed
            }
        }
    }

    // Value() returns the typed number before clamping, value() the number the spin box holds
    // after leaving it.
    void spinFieldsClampWhenLeftAndLeaveWithoutASecondCheck() {
        WindowUnderTest w;
        ShowActive(*w);
        w->sirkastrankyspin->setFocus();
        TypeInto(w->sirkastrankyspin, QStringLiteral("2000"));
        QCOMPARE(w->sirkastrankyspin->Value(), 2000);
        w->sloupcespin->setFocus();
        // Leaving the width clamps 2000 to 1600; the check ran on 2000 with three columns, 485 ≤
        // 2000, so no box appeared.
        QCOMPARE(w->sirkastrankyspin->value(), 1600);
        TypeInto(w->sloupcespin, QStringLiteral("0"));
        w->nazevle->setFocus();
        // Typed 0 columns is clamped to 1 on leaving, and the clamped value brings no second
        // check.
        QCOMPARE(w->sloupcespin->value(), 1);
        QVERIFY(w.dialogs.boxes.empty());

        // An empty width is no whole number and counts as the minimum, 100: three columns of 160 do not fit.
        w->sloupcespin->SetValue(3);
        w->sirkastrankyspin->setFocus();
        w->sirkastrankyspin->selectAll();
        QTest::keyClick(w->sirkastrankyspin, Qt::Key_Backspace);
        // The emptied text is no whole number and is counted as 100, the minimum.
        QCOMPARE(w->sirkastrankyspin->Value(), 100);
        w->nazevle->setFocus();
        QCOMPARE(w.dialogs.Texts(),
                 QStringList{
                     U("Zvolený počet sloupců s náhledy o rozměru 160 zřejmě nevyjde na šířku stránky !")});
        QCOMPARE(w->sirkastrankyspin->value(), 100);
        w.dialogs.boxes.clear();
        // The arrows stay within the range.
        w->sloupcespin->SetValue(20);
        // At the maximum of 20 a step up leaves the value where it is.
        w->sloupcespin->stepUp();
        QCOMPARE(w->sloupcespin->value(), 20);
    }

    // The colour dialog opens at the colour of the swatch clicked; the page background also sets the canvas,
    // even when the dialog is cancelled.
    void colourDialogOpensWithTheSwatchsColourAndPageSwatchSetsCanvas() {
        // Each click takes the next entry of color_answers, and nullopt stands for a cancelled
        // dialog.
        WindowUnderTest w;
        ShowActive(*w);
        // The colours are written with red in the low byte, as the swatches store them; the
        // tooltip checks at the end show the same byte order.
        constexpr std::int32_t red = 0x0000FF, green = 0x00FF00, blue = 0xFF0000;
        const std::int32_t page = w->pozadishape->Color();
        const std::int32_t text = w->textshape->Color();
        w.dialogs.color_answers = {red, std::nullopt, green, blue, std::nullopt};

        // A right click opens the dialog as a left click does.
        QTest::mouseClick(w->pozadishape, Qt::RightButton);  // any button
        QCOMPARE(w->pozadishape->Color(), red);
        // The canvas follows the page background whenever the page swatch is chosen.
        QCOMPARE(w->nahledshape->Color(), red);
        QTest::mouseClick(w->nahledshape, Qt::LeftButton);  // cancelled
        QCOMPARE(w->nahledshape->Color(), red);
        QTest::mouseClick(w->textshape, Qt::LeftButton);
        QCOMPARE(w->textshape->Color(), green);
        QCOMPARE(w->pozadishape->Color(), red);
        QTest::mouseClick(w->nahledshape, Qt::LeftButton);
        QCOMPARE(w->nahledshape->Color(), blue);
        // The dialog is cancelled, yet the page colour is copied to the canvas again, replacing
        // the blue chosen just before.
        QTest::mouseClick(w->pozadishape, Qt::LeftButton);  // cancelled, and still copied to the canvas
        QCOMPARE(w->pozadishape->Color(), red);
        QCOMPARE(w->nahledshape->Color(), red);

        // Each dialog opened at its swatch's colour at that moment: the page's start colour, the
        // red the canvas had taken, the text's start colour, and red twice more.
        QCOMPARE(w.dialogs.color_initials, (std::vector<std::int32_t>{page, red, text, red, red}));

        const auto settings = w->Settings();
        QCOMPARE(settings.pozadistranky, red);
        QCOMPARE(settings.barvatextu, green);
        QCOMPARE(settings.pozadinahledu, red);

        // A mouse move over a swatch refreshes its tooltip with its current colour.
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), w->textshape->mapToGlobal(QPointF(5, 5)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w->textshape, &move);
        QCOMPARE(w->textshape->toolTip(), U("#00FF00"));
        w->pozadishape->SetColor(0x800000);
        QApplication::sendEvent(w->pozadishape, &move);
        // 0x800000 is shown as #000080: the low byte is written first, so the tooltip reads red,
        // green, blue.
        QCOMPARE(w->pozadishape->toolTip(), U("#000080"));
    }

    // Every field of the record, each changed from its default, goes into the window and comes back.
    void everySettingTravelsThroughTheWindowAndBack() {
        WindowUnderTest w;
        GallerySettings s;
        s.nazev = Cz("Výlet");
        s.sirkastranky = 1000;
        s.sloupce = 7;
        s.radky = 9;
        s.pozadistranky = 0x010203;
        s.barvatextu = 0x040506;
        s.velikostobrazku = "800";
        s.velikostnahledu = "120";
        s.pozadinahledu = 0x070809;
        s.kompreseobrazek = 55;
        s.kompresenahled = 66;
        s.email = "a@b.cz";
        // A pointer-to-member loop flips every flag from its default, so no boolean can slip
        // through unchanged.
        for (bool GallerySettings::*flag : {&GallerySettings::vicestranek,  &GallerySettings::nazvy,
                                            &GallerySettings::otevrit,      &GallerySettings::ramecek,
                                            &GallerySettings::php,          &GallerySettings::dalsi,
                                            &GallerySettings::nazevgalerie, &GallerySettings::nazevobrazku,
                                            &GallerySettings::diskuse,      &GallerySettings::exif,
                                            &GallerySettings::kamera,       &GallerySettings::rozliseni,
                                            &GallerySettings::velikost,     &GallerySettings::cas,
                                            &GallerySettings::clona,        &GallerySettings::iso,
                                            &GallerySettings::blesk,        &GallerySettings::nahledypruchozi,
                                            &GallerySettings::otocit,       &GallerySettings::alba})
            s.*flag = !(s.*flag);
        w->zdrojcestale->setText(U("/fotky"));
        w->cilcestale->setText(U("/galerie"));
        s.zdrojcesta = "/fotky";  // the folders come from their fields; a load leaves them
        s.cilcesta = "/galerie";
        // PutSettings fills the fields from the record, and Settings reads them back, folders
        // included.
        w->PutSettings(s);
        QCOMPARE(w->Settings(), s);
        // Without this an empty set of changes would also pass the round trip.
        QVERIFY(!(s == GallerySettings{}));
    }

    void settingsFilesThroughTheWindow() {
        WindowUnderTest w;
        ShowActive(*w);
        TypeInto(w->nazevle, U("Hory a údolí"));
        w->sloupcespin->SetValue(5);
        w->phpchb->setChecked(true);
        w->zdrojcestale->setText(U("/fotky"));

        const auto saved = w.home.path() / "moje";
        w.dialogs.save_answer = saved;
        w->ulozitnbClick();
        // The text is searched for the Windows-1250 bytes of the typed name, since the file holds
        // Cz-converted text.
        const std::string text = ReadFile(saved);  // no extension added
        QVERIFY(text.find("nazev=" + Cz("Hory a údolí")) != std::string::npos);
        QVERIFY(text.find("sloupce=5") != std::string::npos);
        QVERIFY(text.find("php=1") != std::string::npos);

        // Resetting to the defaults makes the following load show its effect.
        w->PutSettings(GallerySettings{});
        QCOMPARE(w->nazevle->text(), U("Moje fotogalerie"));
        w.dialogs.open_answer = saved;
        w->nacistnbClick();
        QCOMPARE(w->nazevle->text(), U("Hory a údolí"));
        QCOMPARE(w->sloupcespin->value(), 5);
        QCOMPARE(w->zdrojcestale->text(), U("/fotky"));  // folders are not part of the file

        w.dialogs.open_answer = std::nullopt;  // dialog closed without a choice
        w->nacistnbClick();
        QCOMPARE(w->nazevle->text(), U("Hory a údolí"));

        // The dialog takes any name; one that is no settings file changes no field, and a message names it.
        const auto pipe = w.home.path() / "roura.ini";
        // mkfifo makes a named pipe: the open dialog returns it like any file, and the load must
        // refuse it without waiting for a writer.
        QCOMPARE(mkfifo(pipe.c_str(), 0600), 0);
        const auto huge = w.home.path() / "velky.ini";
        // The header plus kMaxFileSize newlines exceed the limit, so the file is refused before
        // its name value is read.
        WriteFile(huge, "[hlavni]\r\nnazev=Velka\r\n" + std::string(lumadrin::IniFile::kMaxFileSize, '\n'));
        const struct {
            std::filesystem::path file;
            const char* says;
        } not_settings[] = {
            {w.home.path() / "no such file", "neexistuje"},
            {w.home.path(), "složka"},
            {pipe, "roura"},  // a blocking open would hang the test here
            {huge, "příliš velký"},
        };
        // For each refused choice the fields keep the values loaded earlier, and exactly one error
        // box names both the path and the reason.
        for (const auto& c : not_settings) {
            w.dialogs.boxes.clear();
            w.dialogs.open_answer = c.file;
            w->nacistnbClick();
            QCOMPARE(w->nazevle->text(), U("Hory a údolí"));
            QCOMPARE(w->sloupcespin->value(), 5);
            QCOMPARE(w.dialogs.boxes.size(), std::size_t{1});
            QVERIFY(w.dialogs.boxes[0].error);
            QVERIFY2(w.dialogs.boxes[0].text.contains(QString::fromStdString(c.file.string())) &&
                         w.dialogs.boxes[0].text.contains(U(c.says)),
                     qPrintable(w.dialogs.boxes[0].text));
        }
        w.dialogs.boxes.clear();

        // The save fails because its folder does not exist; the box starts with the same text as
        // the other write failures.
        w.dialogs.save_answer = w.home.path() / "no such folder" / "x.ini";
        w->ulozitnbClick();
        QCOMPARE(w.dialogs.boxes.size(), std::size_t{1});
        QVERIFY(w.dialogs.boxes[0].error && w.dialogs.boxes[0].text.startsWith(U("Unable to write to")));
    }

    // The moderation password is hashed as it is typed: the field forgets it, the settings keep its hash
    // only.
    void theModerationPasswordIsKeptOnlyAsItsHash() {
        WindowUnderTest w(true);
        ShowActive(*w);
        // No placeholder while no password is set.
        QVERIFY(w->hesloe->placeholderText().isEmpty());
        w->hesloe->setFocus();
        w->hesloe->setText(U("tajné heslo"));
        // Leaving the field with Tab turns the typed password into a hash: the text is cleared and
        // the placeholder says a password is set.
        QTest::keyClick(w->hesloe, Qt::Key_Tab);
        QVERIFY(w->hesloe->text().isEmpty());
        QCOMPARE(w->hesloe->placeholderText(), U("nastaveno"));
        // "zrušit heslo" removes it (no moderation page), and is there only while a password is set.
        QVERIFY(w->zrusitheslob->isEnabled());
        QCOMPARE(w->zrusitheslob->text(), U("zrušit heslo"));
        // Clicking the button empties the stored hash, removes the placeholder and disables the
        // button itself.
        w->zrusitheslob->click();
        QVERIFY(w->Settings().spravaheslo.empty());
        QVERIFY(w->hesloe->placeholderText().isEmpty() && !w->zrusitheslob->isEnabled());
        w->hesloe->setFocus();
        w->hesloe->setText(U("tajné heslo"));
        QTest::keyClick(w->hesloe, Qt::Key_Tab);
        // The second password is set before closing, and closing writes lumadrin.ini.
        QVERIFY(w->close());
        GallerySettings stored;
        lumadrin::LoadSettings(w.home.path() / "lumadrin.ini", stored);
        QVERIFY(lumadrin::IsAdminPasswordHash(stored.spravaheslo));
        // Only the hash reaches the file; the password's Windows-1250 bytes appear nowhere in it.
        QVERIFY(ReadFile(w.home.path() / "lumadrin.ini").find(Cz("tajné")) == std::string::npos);
        // The stored hash carries its own method and salt, so crypt with the same password and the
        // hash as setting must give the hash back.
        char* hash =
            crypt(Cz("tajné heslo").c_str(), stored.spravaheslo.c_str());  // what PHP's password_verify does
        QCOMPARE(std::string(hash), stored.spravaheslo);
    }

    void closingSavesTheSettingsAndReportsAFailedSave() {
        {
            WindowUnderTest w;
            ShowActive(*w);
            // The é-less but accented address checks that the typed text is saved as Windows-1250.
            TypeInto(w->emaille, U("já@example.cz"));
            QVERIFY(w->close());
            // No photos, no captions: nothing to ask about.
            QVERIFY2(w.dialogs.questions.isEmpty(), qPrintable(w.dialogs.questions.join("\n")));
            GallerySettings stored;
            lumadrin::LoadSettings(w.home.path() / "lumadrin.ini", stored);
            QCOMPARE(stored.email, Cz("já@example.cz"));
        }
        {
            WindowUnderTest w;
            ShowActive(*w);
            // With the settings folder deleted, the save on closing cannot write.
            std::filesystem::remove_all(w.home.path());  // the settings folder has gone
            QVERIFY(w->close());                         // the window closes all the same
            QCOMPARE(w.dialogs.boxes.size(), std::size_t{1});
            QVERIFY2(w.dialogs.boxes[0].error && w.dialogs.boxes[0].text.startsWith(U("Unable to write to")),
                     qPrintable(w.dialogs.boxes[0].text));
        }
    }

    void typedCharactersWindows1250CannotHoldAreRefused() {
        WindowUnderTest w;
        ShowActive(*w);
        w->nazevle->clear();
        // Every letter here, the euro sign included, exists in Windows-1250, so all of them are
        // taken.
        TypeKeys(w->nazevle, U("Žluťoučký kůň €"));
        QCOMPARE(w->Settings().nazev, Cz("Žluťoučký kůň €"));

        struct Case {
            QString typed;
            const char* reported;
        } cases[] = {{U("Ж"), "U+0416"}, {U("\U0001F600"), "U+1F600"}, {U("ñ"), "U+00F1"}};
        for (const auto& c : cases) {
            w.dialogs.boxes.clear();
            // The visible text and the Windows-1250 text are set together so they match before
            // typing.
            w->nazevle->setText(U("Zá"));
            w->nazevle->SetText1250(Cz("Zá"));
            // The cursor moves to the end without selecting, so a typed key would be appended.
            w->nazevle->end(false);
            TypeKeys(w->nazevle, c.typed);
            // The refused character leaves the text as it was, and one box appears per refused
            // key.
            QCOMPARE(w->nazevle->text(), U("Zá"));
            QCOMPARE(w.dialogs.boxes.size(), std::size_t{1});
            QVERIFY2(w.dialogs.boxes[0].text.contains(QString::fromLatin1(c.reported)),
                     qPrintable(w.dialogs.boxes[0].text));
        }
        // A paste is refused as a whole.
        w.dialogs.boxes.clear();
        w->cilcestale->SetText1250("/tmp");
        w->cilcestale->end(false);
        // The pasted text holds Cyrillic letters, so the whole insertion is refused, including the
        // slash Windows-1250 could hold.
        w->cilcestale->insert(U("/Москва"));
        QCOMPARE(w->cilcestale->text(), U("/tmp"));
        QCOMPARE(w.dialogs.boxes.size(), std::size_t{1});
    }

    void photoListOrderRemovalAndPreview() {
        WindowUnderTest w;
        const auto set = w.photos.path() / "set";
        // d.jpg is a folder, so a name ending in .jpg alone does not put an entry in the list.
        std::filesystem::create_directories(set / "d.jpg");
        WritePhoto(set / "b.JPG");
        WritePhoto(set / "A.jpeg");
        WriteFile(set / "c.txt", "x");
        // This file cannot enter the list; it is reported in a message instead.
        WriteFile(set / "\xD0\x96uk.jpg", "x");  // a name Windows-1250 cannot hold
        // The window reads its working folder on the first show, so the folder must be the current
        // one before ShowActive.
        std::filesystem::current_path(set);
        ShowActive(*w);  // the first show reads the working folder

        auto names = [&] {
            QStringList list;
            for (int i = 0; i < w->flb1->count(); ++i) list << w->flb1->item(i)->text();
            return list;
        };
        // Only the two photos are listed, sorted without regard to case, so A.jpeg comes before
        // b.JPG.
        QCOMPARE(names(), (QStringList{U("A.jpeg"), U("b.JPG")}));
        QCOMPARE(w->SourceList().size(), std::size_t{2});
        // The single box names the refused file and the folder it is in.
        QCOMPARE(w.dialogs.boxes.size(), std::size_t{1});
        QVERIFY(w.dialogs.boxes[0].text.contains(U("Жuk.jpg")));
        QVERIFY(w.dialogs.boxes[0].text.contains(lumadrin::ui::PathToQString(set)));  // and the folder

        // Nothing selected: preview and removal do nothing.
        w->zobrazitobrzek1->trigger();
        w->odstranitzgalerie1->trigger();
        QVERIFY(w.companions.previews.empty());
        QCOMPARE(names().size(), 2);

        // The menu and a double click preview the selected photo.
        w->flb1->item(1)->setSelected(true);
        w->zobrazitobrzek1->trigger();
        QTest::mouseDClick(w->flb1->viewport(), Qt::LeftButton, {},
                           w->flb1->visualItemRect(w->flb1->item(1)).center());
        QCOMPARE(w.companions.previews, (std::vector<std::filesystem::path>{set / "b.JPG", set / "b.JPG"}));

        w->flb1->clearSelection();
        w->flb1->item(0)->setSelected(true);
        // Removal drops the photo from the list and the source list only; the file stays on disk.
        w->odstranitzgalerie1->trigger();
        QCOMPARE(names(), (QStringList{U("b.JPG")}));
        QCOMPARE(w->SourceList().names(), (std::vector<std::string>{"b.JPG"}));
        QVERIFY(std::filesystem::exists(set / "A.jpeg"));
        // "vrátit odstraněné" (Ctrl+Z in the list) brings the removed photo back, in its place.
        QVERIFY(w->flb1->vratitodstranene1->isEnabled());
        QCOMPARE(w->flb1->vratitodstranene1->text(), U("vrátit odstraněné"));
        ShowActive(*w);
        w->flb1->setFocus();
        // Ctrl+Z in the focused list puts the removed photo back at its old index 0 and makes it
        // the current row.
        QTest::keyClick(w->flb1, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(names(), (QStringList{U("A.jpeg"), U("b.JPG")}));
        QCOMPARE(w->SourceList().names(), (std::vector<std::string>{"A.jpeg", "b.JPG"}));
        QCOMPARE(w->flb1->currentRow(), 0);
        // With nothing left to restore, the action is disabled.
        QVERIFY(!w->flb1->vratitodstranene1->isEnabled());
        w->odstranitzgalerie1->trigger();
        QCOMPARE(names(), (QStringList{U("b.JPG")}));

        // Reading the folder already shown keeps the current list, so the removed photo stays out.
        w->ReadSourceList(set);  // the same folder: not read again
        QCOMPARE(names(), (QStringList{U("b.JPG")}));
        w->ReadSourceList(w.photos.path() / "empty");
        QVERIFY(names().isEmpty());
        // A double click on an empty list previews nothing, so the count stays at two.
        w->flb1DblClick();  // an empty list
        QCOMPARE(w.companions.previews.size(), std::size_t{2});
        // After another folder, reading the set again lists both photos afresh, the removed one
        // included.
        w->ReadSourceList(set);
        QCOMPARE(names(), (QStringList{U("A.jpeg"), U("b.JPG")}));
    }

    void rightClickSelectsThePhotoTheMenuActsOn() {
        struct Case {
            // Row indices refer to the three photos a, b and c in their sorted order.
            int selected_before;  // -1: none
            int clicked;          // -1: the empty space below the entries
            QStringList left;     // after "odstranit z galerie"
            std::vector<std::string> previewed;
        } cases[] = {
            {0, 2, {U("a.jpg"), U("b.jpg")}, {"c.jpg"}},
            {-1, 1, {U("a.jpg"), U("c.jpg")}, {"b.jpg"}},
            {1, 1, {U("a.jpg"), U("c.jpg")}, {"b.jpg"}},
            {1, -1, {U("a.jpg"), U("b.jpg"), U("c.jpg")}, {}},
        };
        for (const auto& c : cases) {
            WindowUnderTest w;
            const auto set = w.photos.path() / "set";
            std::filesystem::create_directory(set);
            for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) WritePhoto(set / name);
            ShowActive(*w);
            w->ReadSourceList(set);
            if (c.selected_before >= 0) w->flb1->item(c.selected_before)->setSelected(true);

            // Five pixels above the viewport's bottom lies below all three entries, since the list
            // is much taller than three rows.
            const QPoint at = c.clicked >= 0 ? w->flb1->visualItemRect(w->flb1->item(c.clicked)).center()
                                             : QPoint(10, w->flb1->viewport()->height() - 5);
            QTest::mousePress(w->flb1->viewport(), Qt::RightButton, {}, at);
            QTest::mouseRelease(w->flb1->viewport(), Qt::RightButton, {}, at);
            // The right click selects the clicked row, replacing any earlier selection, or selects
            // nothing when no row is under it.
            QCOMPARE(w->flb1->SelectedRow(), c.clicked);
            w->zobrazitobrzek1->trigger();
            w->odstranitzgalerie1->trigger();

            QStringList left;
            for (int i = 0; i < w->flb1->count(); ++i) left << w->flb1->item(i)->text();
            QCOMPARE(left, c.left);
            // The source list shrinks together with the visible list.
            QCOMPARE(w->SourceList().size(), static_cast<std::size_t>(c.left.size()));
            std::vector<std::filesystem::path> previewed;
            for (const auto& name : c.previewed) previewed.push_back(set / name);
            QCOMPARE(w.companions.previews, previewed);
        }
    }

    // Tab from the first field around the whole window: at the narrow width the PHP options and the settings
    // buttons lie beyond the edge and are never stopped on; at the wide width they are.
    void tabStopsOnlyOnControlsInsideTheWindow() {
        for (const bool php_width : {false, true}) {
            WindowUnderTest w(php_width);
            ShowActive(*w);
            // The walk starts in the first field, where the cycle of Tab stops begins.
            const QList<QWidget*> stops = TabStopsFrom(w->zdrojcestale);
            QCOMPARE(stops.constFirst(), static_cast<QWidget*>(w->zdrojcestale));
            QVERIFY(stops.contains(w->vytvoritgaleriib));
            for (QWidget* stop : stops) {
                // Each stop's rectangle is mapped into the window's coordinates, so a control
                // beyond the right edge fails the containment check.
                const QRect in_window(stop->mapTo(w.form.get(), QPoint(0, 0)), stop->size());
                QVERIFY2(stop->isVisible() && w->rect().contains(in_window),
                         qPrintable(QStringLiteral("%1 %2").arg(stop->metaObject()->className(),
                                                                stop->objectName())));
            }
            // These controls lie in the PHP group and the settings buttons, which are stops only
            // in the wide window.
            for (QWidget* beyond : std::initializer_list<QWidget*>{w->phpchb, w->exifchb, w->emaille,
                                                                   w->ulozitnb, w->hesloe, w->nacistnb})
                QCOMPARE(stops.contains(beyond), php_width);
        }
    }

    // Tab follows the window's reading order: "popisky" right after the gallery name, the colour swatches in
    // their columns; Space or Enter on a swatch opens the colour dialog as a click does.
    void tabOrderFollowsTheLayoutAndReachesTheSwatches() {
        WindowUnderTest w(true);
        ShowActive(*w);
        // "popisky" is disabled until photos are read, and a disabled button is no Tab stop, so it
        // is enabled by hand to check its place.
        w->popiskyb->setEnabled(true);
        const QList<QWidget*> stops = TabStopsFrom(w->zdrojcestale);
        // clang-format off
        const QList<QWidget*> expected{
            w->zdrojcestale, w->zdrojcestab, w->cilcestale, w->cilcestab, w->nazevle, w->popiskyb,
            w->sirkastrankyspin, w->pozadishape, w->textshape, w->otocitchb, w->sloupcespin, w->vicestranekchb,
            w->radkyspin, w->nazvychb, w->otevritvprohlizecichb, w->vynechatchb, w->velikostobrazkule,
            w->obrazekkompresespin, w->vzhledcb,
            w->velikostnahledle, w->nahledshape, w->ramecekchb, w->nahledkompresespin, w->albachb, w->flb1,
            w->phpchb,
            w->dalsichb, w->nahledychb, w->nazevgaleriechb, w->nazevobrazkuchb, w->diskusechb, w->exifchb,
            w->kamerachb, w->rozlisenichb, w->velikostchb, w->caschb, w->clonachb, w->isochb, w->bleskchb,
            w->emaille, w->ulozitnb, w->hesloe, w->nacistnb, w->vytvoritgaleriib,
            w->menubar->widgetForAction(w->Action1)};
        // clang-format on
        QCOMPARE(stops, expected);  // "Storno" is disabled until a run, the status line empty

        // Space on the text swatch takes the first answer; Enter on the thumbnail swatch takes the
        // second, a cancel.
        w.dialogs.color_answers = {0x0000FF, std::nullopt};
        w->textshape->setFocus();
        QTest::keyClick(w->textshape, Qt::Key_Space);
        QCOMPARE(w->textshape->Color(), 0x0000FF);
        w->nahledshape->setFocus();
        QTest::keyClick(w->nahledshape, Qt::Key_Return);
        // Two recorded starting colours show that both keys opened the dialog.
        QCOMPARE(w.dialogs.color_initials.size(), std::size_t{2});
    }

    // A larger window gives its room to the photo list; the build buttons stay under it, the PHP options and
    // the settings buttons at the right edge, the progress bar and the status line at the bottom. A window
    // lower than designed scrolls its options and keeps the bars.
    void resizingGrowsThePhotoList() {
        WindowUnderTest w(true);
        ShowActive(*w);
        const auto in_window = [&w](const QWidget* control) {
            return QRect(control->mapTo(w.form.get(), QPoint(0, 0)), control->size());
        };
        // The window grows 200 pixels wider and 150 taller than designed.
        w->resize(742 + 200, lumadrin::ui::kClientHeight + 150);
        // The photo list takes all the extra room: 175 + 200 wide and 151 + 150 high, at the same
        // top-left corner.
        QCOMPARE(in_window(w->flb1), QRect(315, 314, 175 + 200, 151 + 150));
        // The build button moves down by the extra 150 and keeps its size.
        QCOMPARE(in_window(w->vytvoritgaleriib), QRect(5, 470 + 150, 160, 36));
        // The PHP group moves right by the extra 200 and keeps its height.
        QCOMPARE(in_window(w->phpgb), QRect(500 + 200, 25, 240, 361));
        QCOMPARE(in_window(w->nacistnb), QRect(505 + 200, 425, 111, 25));
        // The folder fields and the name widen, their buttons keep to the right, the options stay.
        QCOMPARE(in_window(w->parametrygb), QRect(5, 25, 485 + 200, 260));
        QCOMPARE(w->zdrojcestale->width(), 386 + 200);
        QCOMPARE(w->nazevle->width(), 386 + 200);
        QCOMPARE(in_window(w->zdrojcestab), QRect(5 + 400 + 200, 25 + 32, 80, 25));
        QCOMPARE(in_window(w->popiskyb), QRect(405 + 200, 142, 80, 26));
        QCOMPARE(in_window(w->sloupcespin), QRect(5 + 345, 25 + 153, 50, 21));
        QCOMPARE(in_window(w->velkyobrazekgb), QRect(5, 295, 150, 170));
        // The status line spans the new width and sits 150 lower.
        QCOMPARE(in_window(w->sb1), QRect(0, 529 + 150, 742 + 200, lumadrin::ui::kStatusHeight));

        // 300 pixels is lower than the designed height, so the options must scroll.
        w->resize(742, 300);
        const int status = lumadrin::ui::kStatusHeight;
        // The progress bar stays directly above the status line at the new bottom.
        QCOMPARE(in_window(w->pb1), QRect(0, 300 - status - 16, 742, 16));
        QCOMPARE(in_window(w->sb1), QRect(0, 300 - status, 742, status));
        w->nacistnb->setFocus();  // Tab to a control below the edge scrolls it into view
        QTest::keyClick(w->nacistnb, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->vytvoritgaleriib));
        const QRect button = in_window(w->vytvoritgaleriib);
        // The focused button must lie between the top of the options at y = 25 and the progress
        // bar, so it was scrolled into view.
        QVERIFY2(button.top() >= 25 && button.bottom() < 300 - status - 16,
                 qPrintable(QString::number(button.top())));
    }

    // A click, or Enter or Space on the focused button, reaches the companion windows; F1 (shown in the
    // tooltip) opens "O programu", which is also a Tab stop. The window opens with the focus in its first
    // field.
    void buttonsKeysAndShortcutReachTheCompanionWindows() {
        WindowUnderTest w;
        ShowActive(*w);
        // The window gives the first folder field the focus when it opens.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->zdrojcestale));
        w->popiskyb->setEnabled(true);
        QWidget* about = w->menubar->widgetForAction(w->Action1);
        const struct {
            QWidget* button;
            const char* opens;
        } cases[] = {{w->zdrojcestab, "source picker"},
                     {w->cilcestab, "target picker"},
                     {w->popiskyb, "captions editor"},
                     {about, "about"}};
        for (const auto& c : cases) {
            // 0 is a mouse click, 1 Enter and 2 Space, each on the focused control; every way must
            // record the same single call.
            for (const auto press : {0, 1, 2}) {
                w.companions.calls.clear();
                c.button->setFocus();
                QCOMPARE(QApplication::focusWidget(), c.button);
                if (press == 0) QTest::mouseClick(c.button, Qt::LeftButton);
                if (press == 1) QTest::keyClick(c.button, Qt::Key_Return);
                if (press == 2) QTest::keyClick(c.button, Qt::Key_Space);
                QCOMPARE(w.companions.calls, std::vector<std::string>{c.opens});
            }
        }
        w.companions.calls.clear();
        w->zdrojcestale->setFocus();
        QTest::keyClick(w->zdrojcestale, Qt::Key_F1);
        // Ctrl+O must not open anything here; only F1 records a call.
        QTest::keyClick(w->zdrojcestale, Qt::Key_O, Qt::ControlModifier);  // no longer: "načíst" elsewhere
        QCOMPARE(w.companions.calls, std::vector<std::string>{"about"});
        QCOMPARE(w->Action1->toolTip(), U("O programu (F1)"));

        // Enter on "Vytvořit galerii" builds (here: refuses the empty source folder).
        w->vytvoritgaleriib->setFocus();
        // The empty source field makes the build refuse at once with one box.
        QTest::keyClick(w->vytvoritgaleriib, Qt::Key_Return);
        QCOMPARE(w.dialogs.boxes.size(), std::size_t{1});
    }

    void layoutHasNoClippedOrOverlappingControls() {
        WindowUnderTest w(true);
        ShowActive(*w);
        // The designed size: 742 wide with the PHP options, kClientHeight high.
        QCOMPARE(w->size(), QSize(742, lumadrin::ui::kClientHeight));
        const auto in_window = [&w](const QWidget* control) {
            return QRect(control->mapTo(w.form.get(), QPoint(0, 0)), control->size());
        };
        QCOMPARE(in_window(w->parametrygb), QRect(5, 25, 485, 260));
        QCOMPARE(in_window(w->popiskyb), QRect(405, 142, 80, 26));
        QCOMPARE(in_window(w->albachb), QRect(315, 294, 175, 17));
        QCOMPARE(in_window(w->flb1), QRect(315, 314, 175, 151));
        QCOMPARE(in_window(w->phpgb), QRect(500, 25, 240, 361));
        QCOMPARE(in_window(w->vytvoritgaleriib), QRect(5, 470, 160, 36));
        QCOMPARE(in_window(w->stornob), QRect(180, 475, 75, 25));
        QCOMPARE(in_window(w->pb1), QRect(0, 513, 742, 16));
        QCOMPARE(in_window(w->sb1), QRect(0, 529, 742, lumadrin::ui::kStatusHeight));

        // Every visible label with text must show all of it in one line of its font.
        for (auto* label : w->findChildren<QLabel*>()) {
            if (!label->isVisible() || label->text().isEmpty()) continue;
            const QFontMetrics metrics(label->font());
            QVERIFY2(metrics.horizontalAdvance(label->text()) <= label->width() &&
                         metrics.height() <= label->height(),
                     qPrintable(label->text()));
        }
        // A check box narrower than its size hint would cut off its caption.
        for (auto* box : w->findChildren<QCheckBox*>()) {
            if (box->isVisible()) QVERIFY2(box->sizeHint().width() <= box->width(), qPrintable(box->text()));
        }
        for (auto* button : w->findChildren<QPushButton*>()) {
            // Text and picture with a little room; the style's own minimum width may exceed the designed one.
            const int picture = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
            const int needed = QFontMetrics(button->font()).horizontalAdvance(button->text()) + picture + 8;
            QVERIFY2(needed <= button->width(), qPrintable(button->text()));
        }
        // Within each group, and among the window's own controls, nothing overlaps or leaves its parent.
        QList<QWidget*> parents{w->popiskyb->parentWidget(), w->vytvoritgaleriib->parentWidget()};
        for (auto* group : w->findChildren<QGroupBox*>()) parents << group;
        for (QWidget* parent : parents) {
            QList<QWidget*> children;
            // Only direct children are compared, and toolbars are skipped.
            for (auto* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (child->isVisible() && child->isWidgetType() && !qobject_cast<QToolBar*>(child))
                    children << child;
            for (int i = 0; i < children.size(); ++i) {
                QVERIFY2(parent->rect().contains(children[i]->geometry()),
                         qPrintable(children[i]->objectName()));
                for (int j = i + 1; j < children.size(); ++j) {
                    // "popisky" is meant to sit over the group's right end, so this one pair may
                    // overlap.
                    const bool designed = (children[i] == w->popiskyb && children[j] == w->parametrygb) ||
                                          (children[j] == w->popiskyb && children[i] == w->parametrygb);
                    if (designed) continue;
                    QVERIFY2(
                        !children[i]->geometry().intersects(children[j]->geometry()),
                        qPrintable(QStringLiteral("%1 / %2").arg(children[i]->metaObject()->className(),
                                                                 children[j]->metaObject()->className())));
                }
            }
        }
        // "popisky" sits over the group's right end without covering any of its controls.
        for (auto* child : w->parametrygb->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            QVERIFY(!in_window(child).intersects(in_window(w->popiskyb)));
    }

    void standardButtonsAreCzech() {
        QTranslator translator;
        // The translator supplies the Czech texts of Qt's own dialogs and standard buttons.
        QVERIFY(lumadrin::ui::InstallCzechQtTexts(translator));
        lumadrin::ui::TQtDialogs dialogs;
        for (auto [button, expected] :
             {std::pair{WarningButton::Yes, U("Ano")}, std::pair{WarningButton::Ok, U("OK")}}) {
            QStringList seen;
            // The zero-delay timer fires inside the message box's own event loop, reads the button
            // texts without their & marks and clicks the first to close the box.
            QTimer::singleShot(0, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box) return;
                for (auto* b : box->buttons()) seen << b->text().remove('&');
                box->buttons().constFirst()->click();
            });
            // Warning blocks until the box is closed, so the lambda has run by the time the
            // comparison is made.
            dialogs.Warning(nullptr, U("Cesta není platná."), button);
            QCOMPARE(seen, QStringList{expected});
        }
        // The file dialog under any LANG: kinds of entries and dates in Czech, the texts Qt's Czech translation
        // lacks included.
        const QStringList seen{
            QGuiApplication::translate("QAbstractFileIconProvider", "Folder", "All other platforms"),
            QGuiApplication::translate("QAbstractFileIconProvider", "Drive"),
            QGuiApplication::translate("QFileSystemModel", "Date Modified"),
            QMimeDatabase().mimeTypeForName(QStringLiteral("image/jpeg")).comment(),
            QLocale().toString(QDate(2026, 12, 14), QLocale::ShortFormat)};
        // The texts must be Czech, the short date format included, whatever LANG the test runs
        // under.
        QCOMPARE(seen, (QStringList{U("Složka"), U("Disk"), U("Datum změny"), U("obrázek JPEG"), U("14.12.26")}));
        // The translator is a local object, so it is removed before it goes out of scope.
        QApplication::removeTranslator(&translator);
    }
};

// QTEST_MAIN creates the QApplication the widgets need and runs the private slots in the order
// they are declared.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
