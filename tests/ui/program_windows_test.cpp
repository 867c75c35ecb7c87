// The preview (the fit rule, replacing and hiding, unreadable photos, colour spaces), the about window, the
// layout of every companion window, and the whole road of a gallery through the windows only.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "exif/exif_fixture.h"
#include "php/program_identity.h"
#include "platform/cp1250.h"
#include "support/jpeg_fixture.h"
#include "ui/about_window.h"
#include "ui/captions_editor.h"
#include "ui/fitted_image.h"
#include "ui/folder_picker.h"
#include "ui/preview_window.h"
#include "ui/qt_text.h"
#include "ui/widgets.h"
#include "window_fixture.h"

using lumadrin::Cz;
using lumadrin::testing::ProgramUnderTest;
using lumadrin::testing::ReadFile;
using lumadrin::testing::U;
using lumadrin::testing::WriteFile;
using lumadrin::ui::FitPicture;
using lumadrin::ui::PathToQString;
namespace fs = std::filesystem;
namespace jpeg = lumadrin::test;

namespace {

// Encodes the image with the test JPEG encoder and writes the bytes to `path`, replacing any file
// already there.
void WriteJpeg(const fs::path& path, const jpeg::Image& image) {
    WriteFile(path, jpeg::Encode(image));
}

// Builds an image in which every pixel repeats `pixel`, so the number of components follows its
// length: {128} gives one component, {200, 120, 40} three, and four values four. For 160 x 120
// with three components the pixel vector ends up 19200 * 3 = 57600 bytes long.
jpeg::Image Filled(int width, int height, std::vector<std::uint8_t> pixel) {
    const int components = static_cast<int>(pixel.size());
    jpeg::Image image{width, height, components, {}};
    for (int i = 0; i < width * height; ++i)
        image.pixels.insert(image.pixels.end(), pixel.begin(), pixel.end());
    return image;
}

// Every visible text fits its control, and no two visible siblings overlap or leave their parent.
void ExpectTidyLayout(QWidget* window) {
    // Only visible labels with text are measured; the label's own font gives the text's advance
    // and height, and a failure prints the text so the offending label can be found.
    for (auto* label : window->findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty()) continue;
        const QFontMetrics metrics(label->font());
        QVERIFY2(
            metrics.horizontalAdvance(label->text()) <= label->width() && metrics.height() <= label->height(),
            qPrintable(label->text()));
    }
    // A check box's size hint already includes its indicator and spacing, so comparing it to the
    // width catches a text cut short beside the box.
    for (auto* box : window->findChildren<QCheckBox*>())
        if (box->isVisible()) QVERIFY2(box->sizeHint().width() <= box->width(), qPrintable(box->text()));
    // Every group box is measured, visible or not, with 8 pixels allowed beyond the title's
    // advance for the frame around it.
    for (auto* group : window->findChildren<QGroupBox*>()) {
        const int title = QFontMetrics(group->font()).horizontalAdvance(group->title()) + 8;
        QVERIFY2(title <= group->width(), qPrintable(group->title()));
    }
    // A button needs its text's advance, plus 8 pixels, plus the icon width and 4 more when it has
    // an icon. A 60-pixel text beside a 16-pixel icon needs 60 + 20 + 8 = 88 pixels.
    for (auto* button : window->findChildren<QPushButton*>()) {
        const int picture = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        const int needed = QFontMetrics(button->font()).horizontalAdvance(button->text()) + picture + 8;
        QVERIFY2(needed <= button->width(), qPrintable(button->text()));
    }
    // Overlap is only checked among siblings, so the window, every group box and any widget named
    // "client" each serve as a parent whose direct children are compared.
    QList<QWidget*> parents{window};
    for (auto* child : window->findChildren<QWidget*>())
        if (qobject_cast<QGroupBox*>(child) || child->objectName() == QStringLiteral("client"))
            parents << child;
    for (QWidget* parent : parents) {
        QList<QWidget*> children;
        // Only direct, visible children are compared, and top-level windows parented here are
        // skipped because their geometry is not in the parent's coordinates.
        for (auto* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->isVisible() && !child->isWindow()) children << child;
        // Geometry is relative to the parent, so it is tested against the parent's rect. Each pair
        // i < j is tested once, and the message names both classes.
        for (int i = 0; i < children.size(); ++i) {
            QVERIFY2(parent->rect().contains(children[i]->geometry()),
                     children[i]->metaObject()->className());
            for (int j = i + 1; j < children.size(); ++j)
                QVERIFY2(!children[i]->geometry().intersects(children[j]->geometry()),
                         qPrintable(QStringLiteral("%1 / %2").arg(children[i]->metaObject()->className(),
                                                                  children[j]->metaObject()->className())));
        }
    }
}

}  // namespace

// QTest runs each private slot as one test, in the order of declaration; each test builds its own
// program, so no state passes between them.
class ProgramWindowsTest : public QObject {
    Q_OBJECT

  private slots:
    // Keeps the application alive when the tests close or hide what is momentarily the last
    // visible window, as the about window is closed below.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    // FitPicture scales by the smaller of the two ratios, keeps the proportions, centres the
    // result and truncates to whole pixels. For 3000 x 2000 in 640 x 480 the ratios are 0.213 and
    // 0.24, giving 640 x 426.67 → 426 and a top of (480 - 426) / 2 = 27. For 1000 x 900 the height
    // ratio 0.533 wins, giving a width of 533 and a left of 53. A picture with no width yields an
    // empty rect.
    void fitRule() {
        const struct {
            QSize picture, box;
            QRect expected;
        } cases[] = {
            {{3000, 2000}, {640, 480}, {0, 27, 640, 426}},
            {{100, 50}, {640, 480}, {0, 80, 640, 320}},    // enlarged like a large photo is reduced
            {{480, 640}, {640, 480}, {140, 0, 360, 480}},  // portrait
            {{640, 480}, {640, 480}, {0, 0, 640, 480}},
            {{500, 500}, {640, 480}, {80, 0, 480, 480}},   // square: the height fills the box
            {{1000, 900}, {640, 480}, {53, 0, 533, 480}},  // wider, but too high at full width
            {{100, 3000}, {640, 480}, {312, 0, 16, 480}},
            {{3000, 2000}, {320, 240}, {0, 13, 320, 213}},  // the captions editor's box
            {{0, 10}, {640, 480}, {}},
        };
        // QCOMPARE returns from the slot on the first mismatch, so a failure reports only the
        // first wrong case.
        for (const auto& c : cases) QCOMPARE(FitPicture(c.picture, c.box), c.expected);
    }

    void previewFitsReplacesHidesAndReportsUnreadablePhotos() {
        ProgramUnderTest p;
        // The files are named a to d so that they fill the list in that order, which puts the
        // broken photo at row 3.
        const fs::path photo_folder = p.photos.path() / "fotky";
        fs::create_directories(photo_folder);
        WriteJpeg(photo_folder / "a-large.jpg", Filled(3000, 2000, {200, 120, 40}));
        WriteJpeg(photo_folder / "b-small.jpg", Filled(100, 50, {20, 120, 240}));
        WriteJpeg(photo_folder / "c-portrait.jpg", Filled(480, 640, {90, 90, 90}));
        // Only the first 300 bytes of a valid JPEG are written, which leaves a file that starts
        // right but cannot be decoded.
        WriteFile(photo_folder / "d-broken.jpg", jpeg::Encode(Filled(64, 64, {1, 2, 3})).substr(0, 300));
        p->show();
        p->ReadSourceList(photo_folder);
        auto& preview = *p.windows.obrazekform;
        QCOMPARE(preview.windowTitle(), U("orientační náhled:"));
        // The window is the 640 x 480 picture box plus 25 pixels above it, which matches Image1's
        // top at 25.
        QCOMPARE(preview.size(), QSize(640, 505));
        QCOMPARE(preview.Image1->geometry(), QRect(0, 25, 640, 480));
        QCOMPARE(preview.Image1->toolTip(), U("Zavřít"));
        QVERIFY(preview.windowFlags().testFlag(Qt::Tool));

        // A broken photo: reported, the window is not shown.
        p->flb1->setCurrentRow(3);
        // The show action opens whatever row is current, here the broken photo. Exactly one
        // message box is recorded, marked as an error, and the window must stay hidden.
        p->zobrazitobrzek1->trigger();
        QCOMPARE(p.dialogs.boxes.size(), std::size_t{1});
        QVERIFY(p.dialogs.boxes[0].error);
        QVERIFY2(p.dialogs.boxes[0].text.startsWith(PathToQString(photo_folder / "d-broken.jpg")),
                 qPrintable(p.dialogs.boxes[0].text));  // the box names the photo it speaks of
        QVERIFY(!preview.isVisible());

        const struct {
            int row;
            QRect rect;
        } photos[] = {{0, {0, 27, 640, 426}}, {1, {0, 80, 640, 320}}, {2, {140, 0, 360, 480}}};
        for (const auto& photo : photos) {
            p->flb1->setCurrentRow(photo.row);
            // The row is made current first, and then the double-click lands on the centre of that
            // row's item in the list's viewport.
            QTest::mouseDClick(p->flb1->viewport(), Qt::LeftButton, {},
                               p->flb1->visualItemRect(p->flb1->item(photo.row)).center());
            QVERIFY(preview.isVisible());  // the second and third replace the picture in the open window
            QCOMPARE(preview.Image1->PictureRect(), photo.rect);
            // With a photo shown, the title gains a space and the list text of the row, unlike the
            // bare title checked before anything was shown.
            QCOMPARE(preview.windowTitle(), U("orientační náhled: ") + p->flb1->item(photo.row)->text());
        }
        // PictureSize is the photo's own size, not the 360 x 480 it is drawn at; after the loop it
        // is the portrait, the last one shown.
        QCOMPARE(preview.Image1->PictureSize(), QSize(480, 640));
        // Readable photos add no boxes, so the count stays at the single one left by the broken
        // photo.
        QCOMPARE(p.dialogs.boxes.size(), std::size_t{1});

        // Any click on the picture hides the window, which is what its tooltip offers.
        QTest::mouseClick(preview.Image1, Qt::LeftButton, {}, QPoint(320, 240));
        QVERIFY(!preview.isVisible());
    }

    // With "otočit fotografie podle EXIF" ticked, the preview and the captions editor show a photo stored
    // sideways as the gallery will: upright.
    void previewsTurnPhotosUprightWhenTheSwitchIsOn() {
        using namespace lumadrin::fixture;
        ProgramUnderTest p;
        const fs::path photo_folder = p.photos.path() / "fotky";
        fs::create_directories(photo_folder);
        // Tag 0x0112 is the EXIF orientation, and value 6 is one of those that turn the picture by
        // a quarter, so its width and height swap only when the switch is on: 300 x 200 becomes
        // 200 x 300.
        WriteFile(photo_folder / "a.jpg",
                  EncodedJpeg(300, 200, {ExifSegment(Tiff(Ifd{}.Add(Short(0x0112, {6}))))}));
        p->show();
        p->ReadSourceList(photo_folder);
        p->flb1->setCurrentRow(0);
        auto& preview = *p.windows.obrazekform;
        // The same preview window is reused: first with the switch off, then on, and the tick must
        // also reach Settings().otocit.
        for (const bool upright : {false, true}) {
            p->otocitchb->setChecked(upright);
            QCOMPARE(p->Settings().otocit, upright);
            p->zobrazitobrzek1->trigger();
            QCOMPARE(preview.Image1->PictureSize(), upright ? QSize(200, 300) : QSize(300, 200));
        }
    }

    void previewReadsGreyAndPrintPhotosAsTheBuildDoes() {
        const struct {
            std::vector<std::uint8_t> pixel;
            QColor expected;
        } cases[] = {
            {{200, 120, 40}, QColor(200, 120, 40)},
            {{128}, QColor(128, 128, 128)},
            {{255, 0, 0, 255}, QColor(255, 0, 0)},  // inks stored inverted, as the Adobe marker says
        };
        lumadrin::test::ScratchFolder folder;
        for (const auto& c : cases) {
            // Each case overwrites the same file, and each is loaded again from disk.
            WriteJpeg(folder / "photo.jpg", Filled(160, 120, c.pixel));
            // `picture.size` is the photo's own 160 x 120. The image is drawn for the box, and
            // since 160 x 120 scales by 4 to exactly 640 x 480 it fills the box, so the centre
            // pixel (320, 240) lies on the photo.
            const auto picture = lumadrin::ui::LoadPreviewPicture(folder / "photo.jpg", QSize(640, 480));
            QCOMPARE(picture.size, QSize(160, 120));
            QCOMPARE(picture.image.size(), QSize(640, 480));
            const QColor seen = picture.image.pixelColor(320, 240);
            // The tolerance of 4 on each channel allows for the loss in JPEG encoding.
            QVERIFY2(std::abs(seen.red() - c.expected.red()) <= 4 &&
                         std::abs(seen.green() - c.expected.green()) <= 4 &&
                         std::abs(seen.blue() - c.expected.blue()) <= 4,
                     qPrintable(seen.name()));
        }
    }

    void aboutWindowShowsTheProgramAndHandsItsLinksToTheDesktop() {
        ProgramUnderTest p;
        p->show();
        // Action1 opens the about window. It is not modal, so the main window stays usable behind
        // it.
        p->Action1->trigger();
        auto& about = *p.windows.oprogramuf;
        QVERIFY(about.isVisible());
        QVERIFY(!about.isModal());
        QCOMPARE(about.windowTitle(), U("O programu"));
        QCOMPARE(about.size(), QSize(312, 173));
        QCOMPARE(about.Label1->text(), U("Nástroj pro tvorbu obrázkových galerií"));
        QCOMPARE(about.Label1->pos(), QPoint(15, 15));
        QCOMPARE(about.Label2->text(), U("freeware"));
        QVERIFY(about.Label2->font().bold());
        QCOMPARE(about.Label2->pos(), QPoint(115, 50));
        QCOMPARE(about.Label9->text(), U("Domovská stránka:"));
        QCOMPARE(about.Label9->pos(), QPoint(105, 120));
        QCOMPARE(about.Label3->text(), QString::fromLatin1(lumadrin::kHomePageUrl));
        QCOMPARE(about.Label3->pos(), QPoint(89, 142));
        QVERIFY(about.Label4->text().contains(QString::fromLatin1(lumadrin::kContactAddress)));
        QCOMPARE(about.Label4->pos(), QPoint(60, 80));
        // The version of the build, on a line of its own between the contact and the home page.
        QCOMPARE(about.VersionLabel->text(), U("verze " LUMADRIN_PROJECT_VERSION));
        QVERIFY(about.VersionLabel->isVisible());
        // Label4 sits at y 80 and Label9 at y 120, so the version line has to fit in the gap
        // between them.
        QVERIFY(about.VersionLabel->geometry().top() > about.Label4->geometry().bottom());
        QVERIFY(about.VersionLabel->geometry().bottom() < about.Label9->geometry().top());

        // A click, or Enter on the link that has the focus.
        QTest::mouseClick(about.Label3, Qt::LeftButton);
        QTest::mouseClick(about.Label4, Qt::LeftButton);
        QCOMPARE(about.Label3->focusPolicy(), Qt::StrongFocus);
        QTest::keyClick(about.Label3, Qt::Key_Return);
        const QString home = QString::fromLatin1(lumadrin::kHomePageUrl);
        QCOMPARE(
            p.dialogs.addresses,
            (QStringList{home, QStringLiteral("mailto:") + QString::fromLatin1(lumadrin::kContactAddress),
                         home}));
        about.close();
        QVERIFY(!about.isVisible());
        // F1 is handled by the main window, so that window is made active and waited for before
        // the key is sent.
        QApplication::setActiveWindow(p.form.get());
        QVERIFY(QTest::qWaitForWindowActive(p.form.get()));
        QTest::keyClick(p.form.get(), Qt::Key_F1);
        QVERIFY(about.isVisible());
    }

    void everyWindowIsLaidOutAsDesignedWithNothingClippedOrOverlapping() {
        ProgramUnderTest p;
        p->show();
        auto& w = p.windows;
        // Both pickers are cast to their common base, so the list has a single element type and
        // the same geometry is required of each.
        for (lumadrin::ui::TFolderPicker* picker :
             {static_cast<lumadrin::ui::TFolderPicker*>(w.cestaform),
              static_cast<lumadrin::ui::TFolderPicker*>(w.cestadirform)}) {
            picker->show();
            QCOMPARE(picker->size(), QSize(292, 523));
            QCOMPARE(picker->DriveComboBox1->geometry(), QRect(5, 10, 145, 19));
            QCOMPARE(picker->findChild<lumadrin::ui::TFolderList*>()->geometry(), QRect(5, 35, 281, 442));
            QCOMPARE(picker->systemovyb->geometry(), QRect(5, 481, 130, 23));
            ExpectTidyLayout(picker);
            picker->hide();
        }
        // Only the source picker's confirm button is checked here; the target picker confirms with
        // potvrditb2, as the gallery test below shows.
        QCOMPARE(w.cestaform->potvrditb1->geometry(), QRect(190, 5, 85, 25));
        QCOMPARE(w.cestaform->potvrditb1->text(), U("potvrdit"));
        QVERIFY(w.cestaform->potvrditb1->font().bold());

        auto& editor = *w.seznamform;
        editor.show();
        QCOMPARE(editor.windowTitle(), U("Popisky k obrázkům"));
        QVERIFY(editor.isModal());
        QCOMPARE(editor.client->size(), QSize(452, 504));
        // The window's height is its 504-pixel client plus whatever height the menu bar takes.
        QCOMPARE(editor.size(), QSize(452, editor.MainMenu1->height() + 504));
        // The preview and the table share the height; the group stands at the right edge.
        QCOMPARE(editor.Panel1->geometry().topLeft(), QPoint(0, 5));
        // The table may be up to 15 pixels taller than the preview panel, but never shorter.
        QVERIFY(editor.vl1->height() >= editor.Panel1->height());
        QVERIFY(editor.vl1->height() <= editor.Panel1->height() + 15);
        // The group starts at the panel's width of 326 plus a 5-pixel gap, which is 331, and 331 +
        // 121 reaches the right edge at 452.
        QCOMPARE(editor.popisnahledugb->geometry(), QRect(331, 5, 121, 81));
        QCOMPARE(editor.Panel1->width(), 326);
        QCOMPARE(editor.vl1->width(), 452);
        QCOMPARE(editor.vl1->columnWidth(0), 75);
        QVERIFY(!editor.autochb->isEnabled() && !editor.prvnislovochb->isEnabled());
        // The partially checked state means the box is tristate; both boxes start disabled.
        QCOMPARE(editor.autochb->checkState(), Qt::PartiallyChecked);
        QCOMPARE(editor.seznam1->actions().size(), 4);     // uložit, načíst, the separator, zavřít
        QCOMPARE(editor.npovda1->text(), U("&nápověda"));  // shown as "nápověda", Alt+N opens it
        ExpectTidyLayout(&editor);
        editor.hide();

        w.oprogramuf->show();
        ExpectTidyLayout(w.oprogramuf);
    }

    // Escape closes the preview, the about window and the pickers (a picker without taking its folder); a
    // picker opens with the focus in its folder list.
    void escapeClosesTheCompanionWindowsAndPickersOpenOnTheirFolders() {
        ProgramUnderTest p;
        fs::create_directories(p.photos.path() / "fotky");
        WriteJpeg(p.photos.path() / "fotky" / "a.jpg", Filled(64, 48, {200, 120, 40}));
        p->show();
        auto& w = p.windows;
        // The Escape goes to the focus widget when there is one, else to the window itself. A
        // QVERIFY inside the lambda only leaves the lambda, so a failure is recorded but the slot
        // goes on, and the message names the window by objectName.
        const auto escape = [](QWidget* window) {
            QApplication::setActiveWindow(window);
            QVERIFY(QTest::qWaitForWindowActive(window));
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window,
                            Qt::Key_Escape);
            QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
        };
        QVERIFY(w.obrazekform->ShowPhoto(p.photos.path() / "fotky" / "a.jpg", false));
        QVERIFY(QTest::qWaitForWindowActive(w.obrazekform));
        // The preview takes the focus as soon as it is active, without any click.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.obrazekform));  // without a click
        escape(w.obrazekform);
        w.ShowAbout();
        QVERIFY(QTest::qWaitForWindowActive(w.oprogramuf));
        QVERIFY(QApplication::focusWidget() && QApplication::focusWidget()->window() == w.oprogramuf);
        escape(w.oprogramuf);

        w.ShowSourcePicker();
        QVERIFY(QTest::qWaitForWindowActive(w.cestaform));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.cestaform->dlb1));
        // After browsing into a folder, Escape must close the picker without using that folder:
        // the source field stays empty and the captions button stays disabled.
        w.cestaform->OpenFolder(p.photos.path() / "fotky");
        escape(w.cestaform);
        QVERIFY(p->zdrojcestale->text().isEmpty());
        QVERIFY(!p->popiskyb->isEnabled());

        w.ShowTargetPicker();
        QVERIFY(QTest::qWaitForWindowActive(w.cestadirform));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.cestadirform->dirdlb1));
        // Expecting count() - 2 after one Up means the target picker opened with its last line
        // current.
        QTest::keyClick(w.cestadirform->dirdlb1, Qt::Key_Up);  // moves in the folder list, not the drives
        QCOMPARE(w.cestadirform->dirdlb1->currentRow(), w.cestadirform->dirdlb1->count() - 2);
        escape(w.cestadirform);
        QVERIFY(p->cilcestale->text().isEmpty());
    }

    // A larger window gives its room to the folder list, the captions table and the previewed picture.
    void resizingGrowsTheFolderListTheCaptionsTableAndThePreview() {
        ProgramUnderTest p;
        WriteJpeg(p.photos.path() / "a.jpg", Filled(3000, 2000, {200, 120, 40}));
        p->show();
        auto& w = p.windows;
        w.cestaform->show();
        // The window grows by 100 x 80. The list takes all of it, the button and the path label
        // below move down 80, the label widens by 100, and the confirm button moves right 100.
        w.cestaform->resize(292 + 100, 523 + 80);
        QCOMPARE(w.cestaform->dlb1->geometry(), QRect(5, 35, 281 + 100, 442 + 80));
        QCOMPARE(w.cestaform->systemovyb->geometry(), QRect(5, 481 + 80, 130, 23));
        QCOMPARE(w.cestaform->cestalabel->geometry(), QRect(5, 508 + 80, 282 + 100, 14));
        QCOMPARE(w.cestaform->potvrditb1->geometry(), QRect(190 + 100, 5, 85, 25));

        // The editor shares what it gains between the table and the preview, which shows the first row's
        // photo from the start and decodes it anew for its larger box.
        auto& editor = *w.seznamform;
        p->UseSourceFolder(p.photos.path());
        editor.show();
        // The first row's photo is already loaded when the editor opens, and it reports the
        // photo's own size.
        QCOMPARE(editor.Image1->PictureSize(), QSize(3000, 2000));
        const QSize designed_box = editor.Image1->size();
        const QSize editor_size = editor.size();
        const int table_height = editor.vl1->height();
        editor.resize(editor_size + QSize(200, 150));
        QCOMPARE(editor.vl1->width(), 452 + 200);
        // The table gains 75 to 79 of the extra 150 pixels, about half, and the next check
        // requires that the table and the picture together gain exactly 150.
        QVERIFY(editor.vl1->height() >= table_height + 75 && editor.vl1->height() <= table_height + 79);
        QCOMPARE(editor.Image1->width(), designed_box.width() + 200);
        QCOMPARE(editor.Image1->height() + editor.vl1->height(), designed_box.height() + table_height + 150);
        // QTRY waits for the asynchronous decode for the larger box; before it finishes, the image
        // can be smaller than the rect it fills.
        QTRY_VERIFY(editor.Image1->ImageSize().height() >= editor.Image1->PictureRect().height());
        QCOMPARE(editor.seznamsb->geometry().bottom(), editor.client->height() - 1);
        editor.hide();

        auto& preview = *w.obrazekform;
        QVERIFY(preview.ShowPhoto(p.photos.path() / "a.jpg", false));
        // The preview grows to a 940 x 600 box. Fitting 3000 x 2000 takes the ratio min(0.313,
        // 0.3) = 0.3, so the decoded image is 900 x 600, drawn 20 pixels in from the left.
        preview.resize(640 + 300, 505 + 120);
        QCOMPARE(preview.Image1->geometry(), QRect(0, 25, 940, 600));
        QCOMPARE(preview.Image1->PictureRect(), FitPicture({3000, 2000}, {940, 600}));
        QTRY_COMPARE(preview.Image1->ImageSize(), QSize(900, 600));  // decoded again for the larger box
    }

    void fromAnEmptyProgramToAGalleryWithCaptionsThroughTheWindowsOnly() {
        ProgramUnderTest p;
        const fs::path root = p.photos.path();
        const fs::path photo_folder = root / "fotky";
        fs::create_directories(photo_folder);
        for (const char* name : {"more.jpg", "hory.jpg", "les.jpg"})
            WriteJpeg(photo_folder / name, Filled(120, 80, {30, 140, 200}));
        p->show();
        QVERIFY(!p->popiskyb->isEnabled());

        // Source: up one level, into "fotky", confirmed.
        QTest::mouseClick(p->zdrojcestab, Qt::LeftButton);
        auto& source = *p.windows.cestaform;
        QVERIFY(source.isVisible());
        // Finds the row whose folder in LineFolders equals `folder` and double-clicks that row to
        // enter it. Here it goes up to the root, then into "fotky", and the main list already
        // shows the three photos before anything is confirmed.
        auto click_line = [](lumadrin::ui::TFolderPicker& picker, const fs::path& folder) {
            QListWidget* list = picker.findChild<lumadrin::ui::TFolderList*>();
            const auto& lines = picker.LineFolders();
            const int row = static_cast<int>(std::find(lines.begin(), lines.end(), folder) - lines.begin());
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                               list->visualItemRect(list->item(row)).center());
        };
        click_line(source, root);
        click_line(source, photo_folder);
        QCOMPARE(p->flb1->count(), 3);
        QTest::mouseClick(source.potvrditb1, Qt::LeftButton);
        QVERIFY(p->popiskyb->isEnabled());

        // Captions: the editor is modal; one caption written in place, closed without saving.
        bool was_modal = false;
        // The edit is queued on a zero timer before the click, so it runs from the event loop once
        // the modal editor is up. It checks the editor is the active modal widget, writes the
        // caption in column 1 of the "more.jpg" row, and closes through zavt1.
        QTimer::singleShot(0, p.form.get(), [&] {
            auto& editor = *p.windows.seznamform;
            was_modal = QApplication::activeModalWidget() == &editor;
            const int row =
                editor.vl1->findItems(QStringLiteral("more.jpg"), Qt::MatchExactly).constFirst()->row();
            editor.vl1->item(row, 1)->setText(U("Moře v létě"));
            editor.zavt1->trigger();
        });
        QTest::mouseClick(p->popiskyb, Qt::LeftButton);
        QVERIFY(was_modal);
        // The dialog fixture records exactly one question; whatever its answer, the caption still
        // has to reach popisky.txt in the checks below.
        QCOMPARE(p.dialogs.questions.size(), 1);

        // Target: a new folder beside the photos, made in the target picker.
        QTest::mouseClick(p->cilcestab, Qt::LeftButton);
        auto& target = *p.windows.cestadirform;
        click_line(target, root);
        // The answer is set beforehand, so the name prompt raised by vytvoitadres1 returns
        // "galerie" and the new folder is made in the root, the current folder.
        p.dialogs.input_answer = U("galerie");
        target.vytvoitadres1->trigger();
        QTest::mouseClick(target.potvrditb2, Qt::LeftButton);
        QCOMPARE(p->cilcestale->text(), PathToQString(root / "galerie"));

        QTest::mouseClick(p->vytvoritgaleriib, Qt::LeftButton);
        QVERIFY(fs::exists(root / "galerie" / "index.html"));
        QVERIFY(fs::exists(root / "galerie" / "nahled" / "more.jpg"));
        // The caption line is searched for in the encoding that Cz produces, since that is how the
        // file is written.
        QVERIFY(ReadFile(root / "galerie" / "popisky.txt").find(Cz("more.jpg~Moře v létě")) !=
                std::string::npos);
        // The whole road must end without a single error box.
        for (const auto& box : p.dialogs.boxes) QVERIFY2(!box.error, qPrintable(box.text));
    }
};

// QTEST_MAIN creates the QApplication and runs the slots. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(ProgramWindowsTest)
#include "program_windows_test.moc"
