// The folder pickers: the photo list following the source picker, confirming and closing, an empty folder,
// the target after the source, "vytvořit adresář", folders that cannot be opened, the drive chooser and the
// shortened path.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "platform/cp1250.h"
#include "ui/folder_picker.h"
#include "ui/qt_text.h"
#include "ui/widgets.h"
#include "window_fixture.h"

using lumadrin::Cz;
using lumadrin::test::ScopedEnv;
using lumadrin::testing::ProgramUnderTest;
using lumadrin::testing::ScratchFolder;
using lumadrin::testing::U;
using lumadrin::testing::WritePhoto;
using lumadrin::ui::PathToQString;
using lumadrin::ui::TFolderPicker;
using lumadrin::ui::WarningButton;
namespace fs = std::filesystem;

namespace {

QStringList ListedPhotos(const lumadrin::testing::FormUnderTest& form) {
    QStringList names;
    for (int i = 0; i < form.flb1->count(); ++i) names << form.flb1->item(i)->text();
    return names;
}

int LineOf(const TFolderPicker& picker, const fs::path& folder) {
    const auto& lines = picker.LineFolders();
    const auto found = std::find(lines.begin(), lines.end(), folder);
    return found == lines.end() ? -1 : static_cast<int>(found - lines.begin());
}

QListWidget* FolderList(TFolderPicker& picker) {
    return picker.findChild<lumadrin::ui::TFolderList*>();
}

// A double click on the line of `folder`, as the user opens it.
void DoubleClickLine(TFolderPicker& picker, const fs::path& folder) {
    QListWidget* list = FolderList(picker);
    const int line = LineOf(picker, folder);
    QVERIFY2(line >= 0, folder.c_str());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                       list->visualRect(list->model()->index(line, 0)).center());
}

QStringList LineTexts(TFolderPicker& picker) {
    QStringList texts;
    QListWidget* list = FolderList(picker);
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
}

}  // namespace

class FolderPickerTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void photoListFollowsEveryStepAndOnlyConfirmSeedsTheCaptions() {
        ProgramUnderTest p;
        const fs::path root = p.photos.path();
        const fs::path summer = root / "Fotky léto";
        fs::create_directories(summer / "výběr");
        fs::create_directories(root / ".skryta");
        for (const char* name : {"b.jpg", "A.JPG", "Dovolená.2004.jpg"}) WritePhoto(summer / name);
        WritePhoto(root / "x.jpg");
        p->show();
        p.windows.ShowSourcePicker();
        auto& picker = *p.windows.cestaform;
        QVERIFY(picker.isVisible());
        QCOMPARE(picker.Folder(), root / "empty");  // the working folder at start

        // Enter on the parent's line: the path lines, then the visible subfolders in order.
        picker.dlb1->setCurrentRow(LineOf(picker, root));
        QTest::keyClick(picker.dlb1, Qt::Key_Return);
        QCOMPARE(picker.Folder(), root);
        QCOMPARE(LineTexts(picker).mid(LineOf(picker, root) + 1), (QStringList{U("empty"), U("Fotky léto")}));
        QCOMPARE(LineTexts(picker).first(), U("/"));
        QCOMPARE(ListedPhotos(*p), QStringList{U("x.jpg")});

        DoubleClickLine(picker, summer);
        QCOMPARE(picker.Folder(), summer);
        QCOMPARE(picker.dlb1->currentRow(), LineOf(picker, summer));
        QCOMPARE(ListedPhotos(*p), (QStringList{U("A.JPG"), U("b.jpg"), U("Dovolená.2004.jpg")}));
        QVERIFY(!p->Captions().HasEntries());
        QVERIFY(!p->popiskyb->isEnabled());

        QTest::mouseClick(picker.potvrditb1, Qt::LeftButton);
        QVERIFY(!picker.isVisible());
        QCOMPARE(p->Captions().RowCount(), 3);
        QCOMPARE(p->Captions().Name(3), Cz("Dovolená.2004.jpg"));
        QCOMPARE(p->Captions().Caption(3), Cz("Dovolená"));
        QCOMPARE(p->zdrojcestale->text(), PathToQString(summer));
        QCOMPARE(p->cilcestale->text(), PathToQString(summer));
        QCOMPARE(p->zdrojcestale->Text1250(), Cz(summer.string()));
        QVERIFY(p->popiskyb->isEnabled());
        QVERIFY(p.dialogs.boxes.empty());

        // The picker keeps its folder between showings.
        p.windows.ShowSourcePicker();
        QCOMPARE(picker.Folder(), summer);
    }

    // Escape and the close button change nothing: the fields, the captions and, once the picker is gone,
    // the photo list are as they were before it opened; only "potvrdit" or Enter on the folder applies.
    void closingWithoutConfirmingChangesNothing() {
        ProgramUnderTest p;
        const fs::path a = p.photos.path() / "a";
        const fs::path b = p.photos.path() / "b";
        fs::create_directories(a);
        fs::create_directories(b);
        WritePhoto(a / "a1.jpg");
        WritePhoto(a / "a2.jpg");
        WritePhoto(b / "b1.jpg");
        p->show();
        auto& picker = *p.windows.cestaform;
        p.windows.ShowSourcePicker();
        picker.OpenFolder(a);
        picker.potvrditb1Click();

        const auto cancels = {
            +[](QWidget* window) { window->close(); },
            +[](QWidget* window) { QTest::keyClick(window, Qt::Key_Escape); },
        };
        for (const auto cancel : cancels) {
            p.windows.ShowSourcePicker();
            QCOMPARE(picker.Folder(), a);  // where the source field points
            picker.OpenFolder(b);
            QCOMPARE(ListedPhotos(*p), QStringList{U("b1.jpg")});  // the list follows while browsing
            cancel(&picker);
            QVERIFY(!picker.isVisible());
            QCOMPARE(p->zdrojcestale->text(), PathToQString(a));
            QCOMPARE(p->cilcestale->text(), PathToQString(a));
            QCOMPARE(ListedPhotos(*p), (QStringList{U("a1.jpg"), U("a2.jpg")}));
            QCOMPARE(p->Captions().RowCount(), 2);
            QCOMPARE(p->Captions().Name(1), std::string("a1.jpg"));
        }

        // A source typed while the picker is open stays the list's folder when the picker is cancelled.
        p.windows.ShowSourcePicker();
        picker.OpenFolder(p.photos.path());
        p->zdrojcestale->setText(PathToQString(b));
        emit p->zdrojcestale->editingFinished();
        picker.OpenFolder(a);
        picker.close();
        QCOMPARE(ListedPhotos(*p), QStringList{U("b1.jpg")});
        p->zdrojcestale->setText(PathToQString(a));
        emit p->zdrojcestale->editingFinished();

        auto& target = *p.windows.cestadirform;
        p.windows.ShowTargetPicker();
        target.OpenFolder(b);
        QTest::keyClick(&target, Qt::Key_Escape);
        target.OpenFolder(b);
        target.close();
        QCOMPARE(p->cilcestale->text(), PathToQString(a));
        QVERIFY(p.dialogs.boxes.empty());

        // Enter on a line opens it; Enter on the line of the folder shown applies it.
        p.windows.ShowSourcePicker();
        picker.dlb1->setCurrentRow(LineOf(picker, p.photos.path()));
        QTest::keyClick(picker.dlb1, Qt::Key_Return);
        QVERIFY(picker.isVisible());
        picker.dlb1->setCurrentRow(LineOf(picker, b));
        QTest::keyClick(picker.dlb1, Qt::Key_Return);
        QVERIFY(picker.isVisible());
        QCOMPARE(picker.Folder(), b);
        QTest::keyClick(picker.dlb1, Qt::Key_Return);
        QVERIFY(!picker.isVisible());
        QCOMPARE(p->zdrojcestale->text(), PathToQString(b));
        QCOMPARE(p->Captions().Name(1), std::string("b1.jpg"));
    }

    // Each picker opens at the folder its field names, or at the nearest folder above it that exists; an
    // empty field leaves the picker where it was. The two have titles of their own.
    void pickersOpenAtTheirFieldsFolders() {
        ProgramUnderTest p;
        const fs::path root = p.photos.path();
        fs::create_directories(root / "src" / "sub");
        fs::create_directories(root / "out");
        p->show();
        auto& source = *p.windows.cestaform;
        auto& target = *p.windows.cestadirform;
        QCOMPARE(source.windowTitle(), U("Vybrat zdrojovou složku"));
        QCOMPARE(target.windowTitle(), U("Vybrat cílovou složku"));

        p.windows.ShowTargetPicker();
        QCOMPARE(target.Folder(), root / "empty");  // nothing named yet: the working folder
        target.close();

        const struct {
            fs::path source_field, target_field, source_opens, target_opens;
        } cases[] = {
            {root / "src" / "sub", root / "out", root / "src" / "sub", root / "out"},
            {root / "src" / "gone" / "deeper", root / "out" / "new", root / "src", root / "out"},
        };
        for (const auto& c : cases) {
            p->zdrojcestale->setText(PathToQString(c.source_field));
            p->cilcestale->setText(PathToQString(c.target_field));
            p.windows.ShowSourcePicker();
            QCOMPARE(source.Folder(), c.source_opens);
            source.close();
            p.windows.ShowTargetPicker();
            QCOMPARE(target.Folder(), c.target_opens);
            target.close();
            QCOMPARE(p->cilcestale->text(), PathToQString(c.target_field));
        }
        QVERIFY(p.dialogs.boxes.empty());

        // Enter on the focused "potvrdit" applies, as a click does.
        p.windows.ShowTargetPicker();
        target.potvrditb2->setFocus();
        QTest::keyClick(target.potvrditb2, Qt::Key_Return);
        QVERIFY(!target.isVisible());
        QCOMPARE(p->cilcestale->text(), PathToQString(root / "out"));
    }

    // "systémový dialog" opens the system's folder dialog at the picker's folder, under the picker's title; a
    // folder chosen there is applied as "potvrdit" applies it, a cancel changes nothing.
    void systemDialogChoosesTheFolder() {
        ProgramUnderTest p;
        const fs::path a = p.photos.path() / "a";
        fs::create_directories(a);
        WritePhoto(a / "a1.jpg");
        p->show();
        for (TFolderPicker* picker : {static_cast<TFolderPicker*>(p.windows.cestaform),
                                      static_cast<TFolderPicker*>(p.windows.cestadirform)}) {
            picker->show();
            p.dialogs.folder_answer = std::nullopt;
            QTest::mouseClick(picker->systemovyb, Qt::LeftButton);
            QVERIFY(picker->isVisible());
            QVERIFY(p->cilcestale->text().isEmpty());
            p.dialogs.folder_answer = a;
            picker->systemovyb->setFocus();
            QTest::keyClick(picker->systemovyb, Qt::Key_Return);
            QVERIFY(!picker->isVisible());
            QCOMPARE(picker->Folder(), a);
            QCOMPARE(p.dialogs.folder_dialogs.back().folder, p.photos.path() / "empty");
            QCOMPARE(p.dialogs.folder_dialogs.back().filter_name, picker->windowTitle());
            QCOMPARE(p->cilcestale->text(), PathToQString(a));
            p->cilcestale->clear();
        }
        QCOMPARE(p->zdrojcestale->text(), PathToQString(a));
        QCOMPARE(p->Captions().Name(1), std::string("a1.jpg"));
    }

    // A new source seeds the captions from its photos' names, but a name that had a caption keeps it; the
    // source field gives the same road as the picker.
    void newSourceKeepsTheCaptionsOfNamesStillThere() {
        ProgramUnderTest p;
        const fs::path a = p.photos.path() / "a";
        const fs::path b = p.photos.path() / "b";
        fs::create_directories(a);
        fs::create_directories(b);
        for (const char* name : {"x.jpg", "y.jpg"}) WritePhoto(a / name);
        for (const char* name : {"x.jpg", "z.2004.jpg"}) WritePhoto(b / name);
        p->show();
        auto& picker = *p.windows.cestaform;
        picker.OpenFolder(a);
        picker.potvrditb1Click();
        p->Captions().SetCaption(1, Cz("Moře"));
        // Another folder's photos have captions of their own, whatever their names.
        picker.OpenFolder(b);
        picker.potvrditb1Click();
        QCOMPARE(p->Captions().RowCount(), 2);
        QCOMPARE(p->Captions().Caption(1), std::string("x"));
        QCOMPARE(p->Captions().Name(2), std::string("z.2004.jpg"));
        QCOMPARE(p->Captions().Caption(2), std::string("z"));

        // Back to the first folder, typed this time: its captions are there again.
        p->Captions().SetCaption(2, "Hory");
        p->zdrojcestale->setText(PathToQString(a));
        emit p->zdrojcestale->editingFinished();
        QCOMPARE(ListedPhotos(*p), (QStringList{U("x.jpg"), U("y.jpg")}));
        QCOMPARE(p->Captions().Caption(1), Cz("Moře"));
        QCOMPARE(p->Captions().Caption(2), std::string("y"));
        QVERIFY(p->popiskyb->isEnabled());
        picker.OpenFolder(b);
        picker.potvrditb1Click();
        QCOMPARE(p->Captions().Caption(2), std::string("Hory"));
    }

    // "popisky" follows the photos: enabled while there are some, disabled for an empty folder.
    void confirmingAnEmptyFolderWarnsAndEmptiesTheCaptions() {
        for (const bool chosen_before : {false, true}) {
            ProgramUnderTest p;
            const fs::path a = p.photos.path() / "a";
            fs::create_directories(a);
            WritePhoto(a / "a1.jpg");
            p->show();
            auto& picker = *p.windows.cestaform;
            if (chosen_before) {
                picker.OpenFolder(a);
                picker.potvrditb1Click();
                picker.OpenFolder(p.photos.path() / "empty");
            }
            picker.potvrditb1Click();
            QCOMPARE(p.dialogs.boxes.size(), std::size_t{1});
            QCOMPARE(p.dialogs.boxes[0].text, U("Ve vybraném umístění není žádný obrázek !"));
            QVERIFY(p.dialogs.boxes[0].button == WarningButton::Ok && !p.dialogs.boxes[0].error);
            QVERIFY(!p->Captions().HasEntries());
            QCOMPARE(p->Captions().RowCount(), 1);
            QVERIFY(!p->popiskyb->isEnabled());
            QCOMPARE(p->zdrojcestale->text(), PathToQString(p.photos.path() / "empty"));
        }
    }

    void targetAfterSourceAndNewFolders() {
        ProgramUnderTest p;
        const fs::path root = p.photos.path();
        const fs::path a = root / "a";
        fs::create_directories(a);
        WritePhoto(a / "a1.jpg");
        p->show();
        auto& target = *p.windows.cestadirform;
        p.windows.ShowTargetPicker();
        target.OpenFolder(root);
        QTest::mouseClick(target.potvrditb2, Qt::LeftButton);
        QVERIFY(!target.isVisible());
        QCOMPARE(p->cilcestale->text(), PathToQString(root));
        QVERIFY(p->zdrojcestale->text().isEmpty());

        // Choosing the source afterwards keeps the target chosen.
        p.windows.cestaform->OpenFolder(a);
        p.windows.cestaform->potvrditb1Click();
        QCOMPARE(p->cilcestale->text(), PathToQString(root));
        p->TakeTargetFolder(lumadrin::ui::ToCp1250(PathToQString(a)).value());

        // "vytvořit adresář": a cancel is silent, every failure says why; the folder stays.
        p.windows.ShowTargetPicker();
        QCOMPARE(target.Folder(), a);  // where the target field points
        target.OpenFolder(root);
        QCOMPARE(target.dirpopup->actions(), QList<QAction*>{target.vytvoitadres1});
        QCOMPARE(target.vytvoitadres1->text(), U("vytvořit adresář"));
        const auto before = root / "empty";
        for (const std::optional<QString>& answer :
             {std::optional<QString>(), std::optional(QString()), std::optional(U("a")),
              std::optional(U("x/y")), std::optional(U("..")), std::optional(U("Жuk"))}) {
            p.dialogs.input_answer = answer;
            target.vytvoitadres1->trigger();
            QCOMPARE(target.Folder(), root);
        }
        QCOMPARE(p.dialogs.inputs.size(), 6);
        QCOMPARE(p.dialogs.inputs[0], U("zadat: název adresáře"));
        QVERIFY(!fs::exists(root / "x") && !fs::exists(root / "Жuk"));
        QVERIFY(fs::exists(before));
        const QStringList reasons{
            U("Složku „“ nelze vytvořit: název je prázdný."),
            U("Složku „a“ nelze vytvořit: v ") + PathToQString(root) + U(" už takový název je."),
            U("Složku „x/y“ nelze vytvořit: název složky nesmí obsahovat znak / ani být . nebo .."),
            U("Složku „..“ nelze vytvořit: název složky nesmí obsahovat znak / ani být . nebo .."),
            U("Složku „Жuk“ nelze vytvořit: název obsahuje znak U+0416 'Ж', který kódování Windows-1250 "
              "nezná.")};
        QCOMPARE(p.dialogs.Texts(), reasons);
        p.dialogs.boxes.clear();

        p.dialogs.input_answer = U("Nová galerie");
        target.vytvoitadres1->trigger();
        QVERIFY(fs::is_directory(root / "Nová galerie"));
        QCOMPARE(target.Folder(), root / "Nová galerie");
        target.potvrditb2Click();
        QCOMPARE(p->cilcestale->text(), PathToQString(root / "Nová galerie"));
        QCOMPARE(p->zdrojcestale->text(), PathToQString(a));
    }

    // A folder the system refuses to create is reported with the system's reason in Czech, whatever the
    // locale the program runs in.
    void refusedNewFolderGivesTheSystemsReasonInCzech() {
        for (const char* lang : {"cs_CZ.UTF-8", "C"}) {
            ScopedEnv env("LANG", std::string(lang));
            ScopedEnv all("LC_ALL", std::nullopt);
            ProgramUnderTest p;
            auto& target = *p.windows.cestadirform;
            target.OpenFolder(p.photos.path());
            p.dialogs.input_answer = QString(300, QLatin1Char('n'));  // longer than a name may be
            target.vytvoitadres1->trigger();
            QCOMPARE(p.dialogs.boxes.size(), std::size_t{1});
            QVERIFY(p.dialogs.boxes[0].error);
            QCOMPARE(p.dialogs.boxes[0].text, U("Složku ") +
                                                  PathToQString(p.photos.path() / std::string(300, 'n')) +
                                                  U(" nelze vytvořit: Příliš dlouhé jméno souboru"));
            QCOMPARE(target.Folder(), p.photos.path());
        }
    }

    void foldersThatCannotBeOpenedAreReportedAndThePickerStaysUsable() {
        ProgramUnderTest p;
        const fs::path root = p.photos.path();
        for (const char* name : {"gone", "\xD0\x96uk", "ok"}) fs::create_directories(root / name);
        WritePhoto(root / "ok" / "o.jpg");
        p->show();
        auto& picker = *p.windows.cestaform;
        p.windows.ShowSourcePicker();
        picker.OpenFolder(root);
        const QStringList lines = LineTexts(picker);
        QVERIFY(lines.contains(U("Жuk")));

        fs::remove(root / "gone");  // vanished since it was listed
        DoubleClickLine(picker, root / "gone");
        QCOMPARE(p.dialogs.boxes.size(), std::size_t{1});
        QVERIFY(p.dialogs.boxes[0].error);
        // The system's reason in Czech (scripts/install-deps makes the locale), whatever the window's locale.
        QCOMPARE(p.dialogs.boxes[0].text, U("Umístění ") + PathToQString(root / "gone") +
                                              U(" nelze přečíst: Adresář nebo soubor neexistuje"));
        QCOMPARE(picker.Folder(), root);
        QCOMPARE(LineTexts(picker), lines);

        // A path the gallery's texts cannot hold is not taken either.
        DoubleClickLine(picker, root / "\xD0\x96uk");
        QCOMPARE(p.dialogs.boxes.size(), std::size_t{2});
        QVERIFY(p.dialogs.boxes[1].text.contains(U("Windows-1250")));
        QCOMPARE(picker.Folder(), root);

        DoubleClickLine(picker, root / "ok");
        QCOMPARE(picker.Folder(), root / "ok");
        QCOMPARE(ListedPhotos(*p), QStringList{U("o.jpg")});
    }

    void driveChooserOffersTheHomeFolderAndReturnsToItsLastFolder() {
        ScratchFolder home;
        fs::create_directories(home.path() / "sub");
        ScopedEnv env("HOME", home.path().string());
        ProgramUnderTest p;
        auto& picker = *p.windows.cestaform;
        p.windows.ShowSourcePicker();
        const int home_entry = picker.DriveComboBox1->findText(PathToQString(home.path()));
        QVERIFY(home_entry >= 0);
        QVERIFY(picker.DriveComboBox1->findText(U("/")) >= 0);
        QVERIFY(picker.DriveComboBox1->currentIndex() != home_entry);

        picker.DriveComboBox1Change(home_entry);
        QCOMPARE(picker.Folder(), home.path());
        QCOMPARE(picker.DriveComboBox1->currentIndex(), home_entry);
        picker.OpenFolder(home.path() / "sub");
        picker.OpenFolder(p.photos.path());
        QVERIFY(picker.DriveComboBox1->currentIndex() != home_entry);
        picker.DriveComboBox1Change(home_entry);
        QCOMPARE(picker.Folder(), home.path() / "sub");
        QVERIFY(p.dialogs.boxes.empty());
    }

    // "/" and the home folder are offered whatever the mount table lists: nothing at all (a sandbox), only
    // the system's own file systems, or "/" among others; besides them only media and disks mounted under
    // /media, /mnt and /run/media that are there, each with its whole path as the tooltip.
    void driveChooserAlwaysOffersTheRootAndTheHomeFolder() {
        // A disk under /mnt for the last case: made for the test where it may be (as root), left out
        // otherwise.
        const fs::path disk = "/mnt/lumadrin-test-disk-" + std::to_string(QCoreApplication::applicationPid());
        std::error_code failed;
        fs::create_directories(disk, failed);
        const QString mounted = PathToQString(disk);
        const std::vector<fs::path> with_disk =
            failed ? std::vector<fs::path>{"/"} : std::vector<fs::path>{"/", disk};
        const struct {
            QStringList mounted;
            std::vector<fs::path> offered;
        } cases[] = {
            {{}, {"/"}},
            {{U("/proc"), U("/sys"), U("/dev/shm"), U("/run/user/0"), U("/snap/core/1"), U("/tmp"),
              U("/boot/efi")},
             {"/"}},
            {{mounted, U("/"), mounted + U("/"), U("/media/no/such/mount"), U("/mnt")}, with_disk},
        };
        for (const auto& c : cases) QCOMPARE(lumadrin::ui::OfferedDriveRoots(c.mounted), c.offered);
        fs::remove(disk, failed);

        ScratchFolder home;
        ScopedEnv env("HOME", home.path().string());
        ProgramUnderTest p;
        auto& picker = *p.windows.cestaform;
        p.windows.ShowSourcePicker();
        QCOMPARE(picker.DriveComboBox1->itemText(0), PathToQString(home.path()));
        QCOMPARE(picker.DriveComboBox1->itemData(0, Qt::ToolTipRole).toString(), PathToQString(home.path()));
        QVERIFY(picker.DriveComboBox1->findText(U("/")) > 0);
    }

    void longPathsAreShortenedKeepingTheRootAndTheLastLevels() {
        ProgramUnderTest p;
        fs::path deep = p.photos.path();
        for (int level = 0; level < 6; ++level) deep /= "a rather long folder name " + std::to_string(level);
        fs::create_directories(deep);
        auto& picker = *p.windows.cestaform;
        p.windows.ShowSourcePicker();
        picker.OpenFolder(deep);
        const QString shown = picker.cestalabel->text();
        QVERIFY(picker.cestalabel->fontMetrics().horizontalAdvance(shown) <= picker.cestalabel->width());
        QVERIFY2(shown.startsWith(U("/…/")) && shown.endsWith(U("/a rather long folder name 5")),
                 qPrintable(shown));
        QCOMPARE(picker.cestalabel->toolTip(), PathToQString(deep));

        const QFontMetrics metrics(picker.cestalabel->font());
        QCOMPARE(lumadrin::ui::ShortenedPath(U("/tmp/a"), metrics, 282), U("/tmp/a"));
        const QString one_level = U("/") + QString(200, QLatin1Char('x'));
        QVERIFY(metrics.horizontalAdvance(lumadrin::ui::ShortenedPath(one_level, metrics, 282)) <= 282);
    }
};

QTEST_MAIN(FolderPickerTest)
#include "folder_pickers_test.moc"
