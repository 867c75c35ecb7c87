// The captions editor: in-place editing of the table the build reads, saving and loading caption list files
// with their dialogs and messages, the modified mark and the close question, the preview of the current row,
// the empty table.
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>

#include "platform/cp1250.h"
#include "support/jpeg_fixture.h"
#include "ui/captions_editor.h"
#include "ui/fitted_image.h"
#include "ui/folder_picker.h"
#include "ui/help_page.h"
#include "ui/qt_text.h"
#include "window_fixture.h"

using lumadrin::Cz;
using lumadrin::testing::ProgramUnderTest;
using lumadrin::testing::ReadFile;
using lumadrin::testing::U;
using lumadrin::testing::WriteFile;
using lumadrin::ui::PathToQString;
using lumadrin::ui::Tseznamform;
using lumadrin::ui::WarningButton;
namespace fs = std::filesystem;
namespace jpeg = lumadrin::test;

namespace {

void WriteJpeg(const fs::path& path, int width, int height) {
    WriteFile(path, jpeg::Encode(jpeg::Solid(width, height, 200, 120, 40)));
}

// A program whose source picker has confirmed `photo_folder` with the given photos.
struct EditorSetUp {
    explicit EditorSetUp(std::initializer_list<const char*> names = {"Dovolená.2004.jpg", "hory.jpg"}) {
        fs::create_directories(photo_folder);
        for (const char* name : names) WriteJpeg(photo_folder / name, 60, 40);
        p->show();
        p.windows.cestaform->OpenFolder(photo_folder);
        p.windows.cestaform->potvrditb1Click();
    }

    Tseznamform& editor() const { return *p.windows.seznamform; }
    // Opens the editor as "popisky" would, but without a modal loop.
    Tseznamform& Open() const {
        editor().show();
        return editor();
    }
    QStringList Captions() const {
        QStringList texts;
        for (int row = 0; row < editor().vl1->rowCount(); ++row) texts << editor().vl1->item(row, 1)->text();
        return texts;
    }

    ProgramUnderTest p;
    fs::path photo_folder = p.photos.path() / "fotky";
};

// Types into the in-place editor of a caption cell and leaves the edit open.
QLineEdit* StartEdit(Tseznamform& editor, int row, const QString& text) {
    editor.vl1->setCurrentCell(row, 1);
    editor.vl1->editItem(editor.vl1->item(row, 1));
    auto* field = qobject_cast<QLineEdit*>(editor.vl1->indexWidget(editor.vl1->currentIndex()));
    if (field) {
        field->selectAll();
        QTest::keyClicks(field, text);
    }
    return field;
}

}  // namespace

class CaptionsEditorTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void captionsEditedInPlaceAreSavedAndLoadedBack() {
        EditorSetUp s;
        Tseznamform& editor = s.Open();
        QVERIFY(!editor.zmeneno);
        QCOMPARE(editor.vl1->rowCount(), 2);
        QCOMPARE(editor.vl1->horizontalHeaderItem(0)->text(), U("obrázek"));
        QCOMPARE(editor.vl1->horizontalHeaderItem(1)->text(), U("popis"));
        QCOMPARE(editor.vl1->item(0, 0)->text(), U("Dovolená.2004.jpg"));
        QVERIFY(!(editor.vl1->item(0, 0)->flags() & Qt::ItemIsEditable));
        QCOMPARE(s.Captions(), (QStringList{U("Dovolená"), U("hory")}));

        // A committed edit reaches the table the build reads at once.
        QLineEdit* field = StartEdit(editor, 1, U("Hory a lesy"));
        QVERIFY(field);
        QTest::keyClick(field, Qt::Key_Return);
        QCoreApplication::processEvents();  // the grid commits a confirmed edit through a queued call
        QCOMPARE(s.p->Captions().Caption(2), std::string("Hory a lesy"));
        QVERIFY(editor.zmeneno);

        // An edit still open when "uložit" is chosen is saved too.
        field = StartEdit(editor, 0, QStringLiteral("L"));
        QVERIFY(field);
        field->setText(U("Léto ~ u moře"));
        const fs::path list = s.p.photos.path() / "popisky bez přípony";
        s.p.dialogs.save_answer = list;
        editor.ulo6it1->trigger();
        QCOMPARE(ReadFile(list), Cz("Dovolená.2004.jpg~Léto ~ u moře\r\nhory.jpg~Hory a lesy\r\n"));
        QVERIFY(!editor.zmeneno);
        QCOMPARE(s.p.dialogs.text_dialogs.size(), std::size_t{1});
        QCOMPARE(s.p.dialogs.text_dialogs[0].folder, s.photo_folder);  // the folder of the source field
        QCOMPARE(s.p.dialogs.text_dialogs[0].filter_name, U("textový soubor"));

        editor.vl1->item(1, 1)->setText(QStringLiteral("jinak"));
        WriteFile(list, Cz("HORY.JPG~Hory a lesy\r\n"));
        s.p.dialogs.open_answer = list;
        editor.zmeneno = false;
        editor.nast1->trigger();
        QCOMPARE(s.Captions(), (QStringList{U("Léto ~ u moře"), U("Hory a lesy")}));
        QCOMPARE(s.p->Captions().Caption(2), std::string("Hory a lesy"));
        QVERIFY(editor.zmeneno);  // a load changes the table
        QCOMPARE(s.p.dialogs.text_dialogs[1].filter_name, U("textové soubory"));
        QCOMPARE(s.p.dialogs.text_dialogs[1].folder, s.photo_folder);
        QVERIFY(s.p.dialogs.boxes.empty());
    }

    // Ctrl+S and Ctrl+O save and load, Alt+S opens the menu, Enter goes down the rows (keeping an open edit).
    void keyboardSavesLoadsOpensTheMenuAndMovesDownTheRows() {
        EditorSetUp s({"a.jpg", "b.jpg", "c.jpg"});
        Tseznamform& editor = s.Open();
        QApplication::setActiveWindow(&editor);
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor.vl1));
        QCOMPARE(editor.vl1->currentRow(), 0);
        QTest::keyClick(editor.vl1, Qt::Key_Return);
        QCOMPARE(editor.vl1->currentRow(), 1);
        QLineEdit* field = StartEdit(editor, 1, U("Brno"));
        QVERIFY(field);
        QTest::keyClick(field, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(s.p->Captions().Caption(2), std::string("Brno"));
        QCOMPARE(editor.vl1->currentRow(), 2);
        QTest::keyClick(editor.vl1, Qt::Key_Return);  // the last row stays
        QCOMPARE(editor.vl1->currentRow(), 2);

        const fs::path list = s.p.photos.path() / "popisky.txt";
        s.p.dialogs.save_answer = list;
        QTest::keyClick(editor.vl1, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(ReadFile(list), std::string("a.jpg~a\r\nb.jpg~Brno\r\nc.jpg~c\r\n"));
        WriteFile(list, "c.jpg~Praha\r\n");
        s.p.dialogs.open_answer = list;
        QTest::keyClick(editor.vl1, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(s.Captions(), (QStringList{U("a"), U("Brno"), U("Praha")}));

        QTest::keyClick(editor.vl1, Qt::Key_S, Qt::AltModifier);
        QTRY_VERIFY(editor.seznam1->isVisible());
        editor.seznam1->close();
        QCOMPARE(s.p.dialogs.text_dialogs.size(), std::size_t{2});
    }

    void refusedLoadsAreReportedAndLeaveTheTable() {
        const QString format = U("Vybraný soubor nemá správný formát.");
        const QString no_match =
            U("Ve vybraném souboru s popisy nebyl nalezen ani jeden odpovídající pár obrázek-popis.");
        const struct {
            const char* content;  // nullptr: the file does not exist
            bool error;
            QString text;
        } cases[] = {
            {"hory.jpg caption\r\nhory.jpg~x\r\n", true, format},
            {"", true, format},
            {"zzz.jpg~x\r\nDOVOLENÁ.2004.jpg~y\r\n", false, no_match},  // accented letters compare exactly
            {nullptr, true, QString()},
        };
        for (const auto& c : cases) {
            EditorSetUp s;
            Tseznamform& editor = s.Open();
            const fs::path list = s.p.photos.path() / "seznam.txt";
            if (c.content) WriteFile(list, Cz(c.content));
            s.p.dialogs.open_answer = list;
            editor.nast1->trigger();
            QCOMPARE(s.p.dialogs.boxes.size(), std::size_t{1});
            QCOMPARE(s.p.dialogs.boxes[0].error, c.error);
            QVERIFY(s.p.dialogs.boxes[0].button == WarningButton::Ok);
            if (!c.text.isEmpty()) QCOMPARE(s.p.dialogs.boxes[0].text, c.text);
            QCOMPARE(s.Captions(), (QStringList{U("Dovolená"), U("hory")}));
            QCOMPARE(s.p->Captions().Caption(2), std::string("hory"));
            QVERIFY(!editor.zmeneno);
        }

        EditorSetUp s;  // a cancelled dialog does nothing
        s.Open().nast1->trigger();
        QVERIFY(s.p.dialogs.boxes.empty());
    }

    // The close question offers "Uložit", "Zahodit" and "Zrušit" (Escape): only a save that wrote the file,
    // or "Zahodit", lets the editor close; the table keeps its captions either way.
    void modifiedMarkAndCloseQuestion() {
        using lumadrin::ui::SaveChoice;
        EditorSetUp s;
        Tseznamform& editor = s.Open();
        const QString question = U("Rozepsané popisky: Chcete uložit popisky pro další použití?");

        // Seeding happened while the editor was closed: nothing to ask.
        editor.zavt1->trigger();
        QVERIFY(!editor.isVisible());
        QVERIFY(s.p.dialogs.questions.isEmpty());

        // "Zahodit": closes, the table keeps the edit for the next opening, which starts unmodified.
        s.Open().vl1->item(0, 1)->setText(QStringLiteral("a"));
        QVERIFY(editor.zmeneno);
        s.p.dialogs.save_choices = {SaveChoice::Discard};
        editor.close();
        QCOMPARE(s.p.dialogs.questions, QStringList{question});
        QVERIFY(!editor.isVisible());
        QVERIFY(s.p.dialogs.text_dialogs.empty());
        s.Open();
        QVERIFY(!editor.zmeneno);
        QCOMPARE(s.Captions().first(), QStringLiteral("a"));

        // "Zrušit" (what Escape on the question gives) and a cancelled or failed save keep the editor open
        // and the mark set; Escape on the editor closes it as the close button does.
        editor.vl1->item(0, 1)->setText(QStringLiteral("b"));
        s.p.dialogs.save_choices = {SaveChoice::Cancel, SaveChoice::Save, SaveChoice::Save};
        s.p.dialogs.save_answer = std::nullopt;
        QTest::keyClick(editor.vl1, Qt::Key_Escape);
        QVERIFY(editor.isVisible());
        editor.close();
        QVERIFY(editor.isVisible());
        QCOMPARE(s.p.dialogs.text_dialogs.size(), std::size_t{1});
        s.p.dialogs.save_answer = s.photo_folder / "chybí" / "seznam.txt";  // in no folder
        editor.close();
        QVERIFY(editor.isVisible());
        QCOMPARE(s.p.dialogs.boxes.size(), std::size_t{1});
        QVERIFY(s.p.dialogs.boxes[0].error);
        QVERIFY(editor.zmeneno);
        QCOMPARE(s.p.dialogs.questions.size(), 4);  // the first, then the three answered

        // A save that wrote the file closes the editor.
        const fs::path list = s.p.photos.path() / "seznam.txt";
        s.p.dialogs.save_answer = list;
        s.p.dialogs.save_choices = {SaveChoice::Save};
        editor.close();
        QVERIFY(!editor.isVisible());
        QCOMPARE(ReadFile(list), Cz("Dovolená.2004.jpg~b\r\nhory.jpg~hory\r\n"));
        QCOMPARE(s.p->Captions().Caption(1), std::string("b"));

        // A cancelled save leaves the mark: closing right after still asks.
        s.Open().vl1->item(0, 1)->setText(QStringLiteral("c"));
        s.p.dialogs.save_answer = std::nullopt;
        editor.ulo6it1->trigger();
        QVERIFY(editor.zmeneno);
    }

    // Captions written and discarded in the editor are in no file and no gallery: closing the main window
    // asks about them ("Zrušit" keeps it open, "Uložit" writes them to a list file, "Zahodit" lets it
    // close); captions saved to a file, or loaded from one, close without a question.
    void closingTheWindowAsksAboutCaptionsNoFileHolds() {
        using lumadrin::ui::SaveChoice;
        const QString question =
            U("Rozepsané popisky: Popisky fotografií ze složky %1 nejsou uložené v žádném souboru ani v "
              "galerii. Chcete je uložit?");
        struct Case {
            const char* what;
            bool write_caption;
            bool save_in_editor;
            std::vector<SaveChoice> answers;  // to the main window's question
            bool closes;
            bool list_written;
        };
        const std::vector<Case> cases = {
            {"names only", false, false, {}, true, false},
            {"discarded, then Zrušit", true, false, {SaveChoice::Cancel}, false, false},
            {"discarded, then Zahodit", true, false, {SaveChoice::Discard}, true, false},
            {"discarded, then Uložit", true, false, {SaveChoice::Save}, true, true},
            {"saved in the editor", true, true, {}, true, true},
        };
        for (const Case& c : cases) {
            EditorSetUp s;
            const fs::path list = s.p.photos.path() / "seznam.txt";
            if (c.write_caption) {
                Tseznamform& editor = s.Open();
                editor.vl1->item(0, 1)->setText(U("Léto"));
                s.p.dialogs.save_answer = list;
                s.p.dialogs.save_choices = {c.save_in_editor ? SaveChoice::Save : SaveChoice::Discard};
                editor.close();
                QVERIFY2(!editor.isVisible(), c.what);
            }
            s.p.dialogs.questions.clear();
            s.p.dialogs.save_answer = list;
            s.p.dialogs.save_choices.assign(c.answers.begin(), c.answers.end());
            QCOMPARE(s.p->close(), c.closes);
            QCOMPARE(s.p.dialogs.questions,
                     c.answers.empty() ? QStringList() : QStringList{question.arg(PathToQString(s.photo_folder))});
            QVERIFY2(fs::exists(list) == c.list_written, c.what);
            if (c.list_written) QCOMPARE(ReadFile(list), Cz("Dovolená.2004.jpg~Léto\r\nhory.jpg~hory\r\n"));
            if (!c.closes) QCOMPARE(s.p->Captions().Caption(1), Cz("Léto"));
        }
    }

    // Choosing another source folder and coming back finds the captions written for each folder again.
    void eachFolderKeepsItsCaptionsForTheSession() {
        EditorSetUp s;
        const fs::path other = s.p.photos.path() / "jine";
        fs::create_directories(other);
        WriteJpeg(other / "hory.jpg", 60, 40);
        WriteJpeg(other / "řeka.jpg", 60, 40);
        Tseznamform& editor = s.Open();
        editor.vl1->item(1, 1)->setText(U("Sněžka"));
        editor.close();

        s.p->TakeSourceFolder(Cz(PathToQString(other).toStdString()));
        QCOMPARE(s.Open().vl1->item(0, 1)->text(), U("hory"));  // another folder's photo of the same name
        editor.vl1->item(1, 1)->setText(U("Vltava"));
        editor.close();

        s.p.windows.cestaform->OpenFolder(s.photo_folder);
        s.p.windows.cestaform->potvrditb1Click();
        QCOMPARE(s.Open().vl1->item(1, 1)->text(), U("Sněžka"));
        editor.close();
        s.p->TakeSourceFolder(Cz(PathToQString(other).toStdString()));
        QCOMPARE(s.Open().vl1->item(1, 1)->text(), U("Vltava"));
        editor.close();
        // Both folders' captions are in no file: closing asks about each.
        s.p.dialogs.questions.clear();
        s.p.dialogs.save_choices = {lumadrin::ui::SaveChoice::Discard, lumadrin::ui::SaveChoice::Discard};
        QVERIFY(s.p->close());
        QCOMPARE(s.p.dialogs.questions.size(), 2);
    }

    // "uložit" asks before it replaces a file, "načíst" before it replaces unsaved edits; "Ne" leaves the
    // file and the table as they were.
    void savingOverAFileAndLoadingOverEditsAsk() {
        EditorSetUp s;
        Tseznamform& editor = s.Open();
        const fs::path list = s.p.photos.path() / "seznam.txt";
        WriteFile(list, "hory.jpg~Hory\r\n");
        editor.vl1->item(1, 1)->setText(QStringLiteral("Sever"));
        s.p.dialogs.save_answer = list;
        s.p.dialogs.open_answer = list;
        const QString overwrite =
            U("Uložit popisky: Soubor ") + PathToQString(list) + U(" už existuje. Chcete ho přepsat?");
        const QString load_over =
            U("Rozepsané popisky: Popisky ze souboru nahradí neuložené změny. Chcete je "
              "přesto načíst?");
        for (const bool yes : {false, true}) {
            s.p.dialogs.questions.clear();
            s.p.dialogs.question_answer = yes;
            editor.nast1->trigger();
            QCOMPARE(s.p.dialogs.questions, QStringList{load_over});
            QCOMPARE(s.Captions()[1], yes ? U("Hory") : U("Sever"));
            QVERIFY(editor.zmeneno);
        }
        editor.vl1->item(1, 1)->setText(QStringLiteral("Jih"));
        for (const bool yes : {false, true}) {
            s.p.dialogs.questions.clear();
            s.p.dialogs.question_answer = yes;
            editor.ulo6it1->trigger();
            QCOMPARE(s.p.dialogs.questions, QStringList{overwrite});
            QCOMPARE(ReadFile(list), yes ? Cz("Dovolená.2004.jpg~Dovolená\r\nhory.jpg~Jih\r\n")
                                         : std::string("hory.jpg~Hory\r\n"));
            QCOMPARE(editor.zmeneno, !yes);
        }
        // Saved: a load asks nothing.
        s.p.dialogs.questions.clear();
        editor.nast1->trigger();
        QVERIFY(s.p.dialogs.questions.isEmpty());
    }

    // Ctrl+Z undoes caption edits and loads one step at a time, Ctrl+Shift+Z redoes them; undoing back to
    // what was saved leaves nothing to ask on closing.
    void undoAndRedoCaptionChanges() {
        EditorSetUp s;
        Tseznamform& editor = s.Open();
        QApplication::setActiveWindow(&editor);
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        QCOMPARE(editor.zpet1->shortcut(), QKeySequence(U("Ctrl+Z")));
        QCOMPARE(editor.znovu1->shortcut(), QKeySequence(U("Ctrl+Shift+Z")));
        QVERIFY(!editor.zpet1->isEnabled());

        QLineEdit* field = StartEdit(editor, 1, U("Hory a lesy"));
        QVERIFY(field);
        QTest::keyClick(field, Qt::Key_Return);
        QCoreApplication::processEvents();
        const fs::path list = s.p.photos.path() / "seznam.txt";
        WriteFile(list, Cz("hory.jpg~Sever\r\nDovolená.2004.jpg~Moře\r\n"));
        s.p.dialogs.open_answer = list;
        s.p.dialogs.question_answer = true;
        editor.nast1->trigger();
        QCOMPARE(s.Captions(), (QStringList{U("Moře"), U("Sever")}));

        QTest::keyClick(editor.vl1, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(s.Captions(), (QStringList{U("Dovolená"), U("Hory a lesy")}));
        QCOMPARE(s.p->Captions().Caption(2), std::string("Hory a lesy"));
        QTest::keyClick(editor.vl1, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(s.Captions(), (QStringList{U("Dovolená"), U("hory")}));
        QCOMPARE(s.p->Captions().Caption(2), std::string("hory"));
        QVERIFY(!editor.zmeneno);
        QTest::keyClick(editor.vl1, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(editor.vl1, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(s.Captions(), (QStringList{U("Moře"), U("Sever")}));
        QCOMPARE(s.p->Captions().Caption(1), Cz("Moře"));
        QVERIFY(editor.zmeneno);

        // Undone to the opening state: closing asks nothing.
        editor.zpet1->trigger();
        editor.zpet1->trigger();
        s.p.dialogs.questions.clear();
        editor.close();
        QVERIFY(!editor.isVisible());
        QVERIFY(s.p.dialogs.questions.isEmpty());
    }

    void captionsWindows1250CannotHoldAreRefused() {
        EditorSetUp s;
        Tseznamform& editor = s.Open();
        editor.vl1->item(1, 1)->setText(U("Жuk"));
        QCOMPARE(s.Captions(), (QStringList{U("Dovolená"), U("hory")}));
        QCOMPARE(s.p->Captions().Caption(2), std::string("hory"));
        QVERIFY(!editor.zmeneno);
        QCOMPARE(s.p.dialogs.boxes.size(), std::size_t{1});
        QVERIFY(s.p.dialogs.boxes[0].text.contains(U("Windows-1250")));
    }

    // Control bytes never enter the table: a pasted one is dropped from the caption and the cell (tab stays),
    // and so is one of a caption list. A list that cannot be read is reported with the system's Czech reason.
    void controlBytesNeverEnterTheTableAndReadErrorsAreCzech() {
        EditorSetUp s;
        Tseznamform& editor = s.Open();
        editor.vl1->item(1, 1)->setText(QString::fromUtf8("Hory\x01\na\tlesy\x1B"));
        QCOMPARE(s.p->Captions().Caption(2), std::string("Horya\tlesy"));
        QCOMPARE(editor.vl1->item(1, 1)->text(), QStringLiteral("Horya\tlesy"));
        QVERIFY(editor.zmeneno);

        const fs::path list = s.p.photos.path() / "seznam.txt";
        WriteFile(list, std::string("hory.jpg~Na\0 hor\x07\x08"
                                    "ach\r\n",
                                    23));
        s.p.dialogs.open_answer = list;
        s.p.dialogs.question_answer = true;  // over the unsaved edit
        editor.nast1->trigger();
        QCOMPARE(s.p->Captions().Caption(2), std::string("Na horach"));
        QCOMPARE(editor.vl1->item(1, 1)->text(), QStringLiteral("Na horach"));
        QVERIFY(s.p.dialogs.boxes.empty());

        s.p.dialogs.open_answer = list / "x";  // a file taken for a folder
        editor.nast1->trigger();
        QCOMPARE(s.p.dialogs.boxes.size(), std::size_t{1});
        QCOMPARE(s.p.dialogs.boxes[0].text, U("Seznam popisků ") +
                                                QString::fromStdString((list / "x").string()) +
                                                U(" nelze načíst: není adresářem"));
        QCOMPARE(s.p->Captions().Caption(2), std::string("Na horach"));
    }

    // The current row's photo is previewed from the opening on, fitted to the box; a missing file keeps the
    // picture, one that is no photo is reported.
    void currentRowIsPreviewedWhenItsPhotoExists() {
        using lumadrin::ui::FitPicture;
        EditorSetUp s({"a-wide.jpg", "b-missing.jpg", "c-tall.jpg", "d-broken.jpg"});
        WriteFile(s.photo_folder / "d-broken.jpg", "not a photo");
        fs::remove(s.photo_folder / "b-missing.jpg");
        WriteJpeg(s.photo_folder / "c-tall.jpg", 120, 160);
        WriteJpeg(s.photo_folder / "a-wide.jpg", 300, 200);
        Tseznamform& editor = s.Open();
        const QSize box = editor.Image1->size();
        QCOMPARE(editor.vl1->currentRow(), 0);
        QCOMPARE(editor.Image1->PictureSize(), QSize(300, 200));
        QCOMPARE(editor.Image1->PictureRect(), FitPicture({300, 200}, box));

        QTest::mouseClick(editor.vl1->viewport(), Qt::LeftButton, {},
                          editor.vl1->visualItemRect(editor.vl1->item(2, 0)).center());
        QCOMPARE(editor.Image1->PictureSize(), QSize(120, 160));
        QCOMPARE(editor.Image1->PictureRect(), FitPicture({120, 160}, box));

        editor.vl1->setCurrentCell(1, 1);  // the file is gone: the picture stays
        QCOMPARE(editor.Image1->PictureSize(), QSize(120, 160));
        QVERIFY(s.p.dialogs.boxes.empty());
        editor.vl1->setCurrentCell(3, 1);  // not a JPEG: reported, the picture stays
        QCOMPARE(s.p.dialogs.boxes.size(), std::size_t{1});
        QVERIFY(s.p.dialogs.boxes[0].error);
        QCOMPARE(editor.Image1->PictureSize(), QSize(120, 160));
        QTest::keyClick(editor.vl1, Qt::Key_Up);
        QTest::keyClick(editor.vl1, Qt::Key_Up);
        QCOMPARE(editor.vl1->currentRow(), 1);
        QTest::keyClick(editor.vl1, Qt::Key_Up);
        QCOMPARE(editor.Image1->PictureSize(), QSize(300, 200));
    }

    // "nápověda" (F1) writes the program's Czech help page and hands it to the browser; every link of the
    // page leads to a part of it.
    void helpOpensTheCzechHelpPage() {
        lumadrin::testing::ScratchFolder cache;
        lumadrin::test::ScopedEnv env("XDG_CACHE_HOME", cache.path().string());
        EditorSetUp s;
        Tseznamform& editor = s.Open();
        QCOMPARE(editor.npovda1->shortcut(), QKeySequence(QKeySequence::HelpContents));
        editor.npovda1->trigger();
        QCOMPARE(s.p.dialogs.opened.size(), std::size_t{1});
        QVERIFY(s.p.dialogs.opened[0].string().starts_with(cache.path().string()));
        const QString page = QString::fromStdString(ReadFile(s.p.dialogs.opened[0]));
        QVERIFY(page.contains(U("<html lang=\"cs\">")) && page.contains(U("<title>Lumadrin – nápověda</title>")));
        for (const char* part : {"potvrdit", "Zahodit", "podsložky jako alba", "moderní", "diskuse/"})
            QVERIFY2(page.contains(U(part)), part);
        QStringList ids;
        for (const auto& id : QRegularExpression(QStringLiteral("id=\"([^\"]+)\"")).globalMatch(page))
            ids << id.captured(1);
        int links = 0;
        for (const auto& link : QRegularExpression(QStringLiteral("href=\"([^\"]*)\"")).globalMatch(page)) {
            const QString target = link.captured(1);
            ++links;
            QVERIFY2(target == QStringLiteral("#") || (target.startsWith('#') && ids.contains(target.mid(1))),
                     qPrintable(target));
        }
        QVERIFY(links >= 9);
    }

    // The names' column fits the longest name, but takes no more than a third of the table; the captions
    // take the rest.
    void nameColumnFitsTheLongestNameUpToAThird() {
        const std::string long_name = std::string(15, 'n') + ".jpg";
        const std::string longer_name = std::string(200, 'n') + ".jpg";
        for (const std::string& name : {std::string("a.jpg"), long_name, longer_name}) {
            EditorSetUp s({name.c_str()});
            Tseznamform& editor = s.Open();
            const int third = editor.vl1->viewport()->width() / 3;
            const int needed = editor.vl1->fontMetrics().horizontalAdvance(QString::fromStdString(name));
            const int width = editor.vl1->columnWidth(0);
            if (name == "a.jpg") QCOMPARE(width, 75);
            if (name == long_name)
                QVERIFY2(width > needed && width <= third,
                         qPrintable(QStringLiteral("%1 %2 %3").arg(width).arg(needed).arg(third)));
            if (name == longer_name) QCOMPARE(width, third);
            QCOMPARE(width + editor.vl1->columnWidth(1), editor.vl1->viewport()->width());
        }
    }

    void anEmptyTableShowsOneEmptyRowAndTakesAWholeFile() {
        EditorSetUp s({});
        Tseznamform& editor = s.Open();
        QCOMPARE(editor.vl1->rowCount(), 1);
        QVERIFY(editor.vl1->item(0, 0)->text().isEmpty() && editor.vl1->item(0, 1)->text().isEmpty());
        const fs::path list = s.p.photos.path() / "seznam.txt";
        WriteFile(list, Cz("x.jpg~Iks\r\ny.jpg~Ypsilon\r\n"));
        s.p.dialogs.open_answer = list;
        editor.nast1->trigger();
        QCOMPARE(editor.vl1->rowCount(), 2);
        QCOMPARE(editor.vl1->item(1, 0)->text(), QStringLiteral("y.jpg"));
        QCOMPARE(s.Captions(), (QStringList{U("Iks"), U("Ypsilon")}));
    }
};

QTEST_MAIN(CaptionsEditorTest)
#include "captions_editor_test.moc"
