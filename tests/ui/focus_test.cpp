// Where the focus goes when a window closes, on a desktop with a window manager (run by with-desktop): after
// the captions editor's "Zahodit", after Escape in its menu, after a picker or a message box closes, the
// window that opened it is the active one, with the focus on the control that had it.
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

#include "ui/captions_editor.h"
#include "ui/dialogs.h"
#include "ui/folder_picker.h"
#include "window_fixture.h"

using lumadrin::testing::FormUnderTest;
using lumadrin::testing::KeepWorkingFolder;
using lumadrin::testing::ScratchFolder;
using lumadrin::testing::U;
using lumadrin::testing::WritePhoto;
namespace fs = std::filesystem;

namespace {

// The program with its real dialogs and windows, photos confirmed as the source.
struct Desktop {
    Desktop() {
        fs::create_directories(photos.path() / "fotky");
        for (const char* name : {"kostel.jpg", "les.jpg"}) WritePhoto(photos.path() / "fotky" / name);
        fs::current_path(photos.path());
        lumadrin::ui::TStartup startup;
        startup.settings_folder = home.path();
        form = std::make_unique<FormUnderTest>(startup, dialogs);
        windows = std::make_unique<lumadrin::ui::TProgramWindows>(*form, dialogs);
        form->show();
        form->TakeSourceFolder((photos.path() / "fotky").string());
    }

    KeepWorkingFolder keep;
    ScratchFolder home;
    ScratchFolder photos;
    lumadrin::ui::TQtDialogs dialogs;
    std::unique_ptr<FormUnderTest> form;
    std::unique_ptr<lumadrin::ui::TProgramWindows> windows;
};

// Presses the button of this text in the message box once it is the active modal window.
void PressInMessageBox(const QString& text) {
    QTimer::singleShot(0, [text] {
        QMessageBox* box = nullptr;
        QTRY_VERIFY((box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) != nullptr);
        QTRY_VERIFY(box->isActiveWindow());
        for (QAbstractButton* button : box->buttons())
            if (button->text() == text) button->click();
    });
}

}  // namespace

class FocusTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    // Every time, not only mostly: the window manager would otherwise leave no window active.
    void afterZahoditTheMainWindowHasTheFocusOnPopisky() {
        Desktop d;
        QVERIFY(QTest::qWaitForWindowActive(d.form.get()));
        lumadrin::ui::Tseznamform& editor = *d.windows->seznamform;
        for (int attempt = 0; attempt < 5; ++attempt) {
            d.form->popiskyb->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d.form->popiskyb));
            QTimer::singleShot(0, [&editor, attempt] {
                QTRY_VERIFY(editor.isActiveWindow());
                editor.vl1->item(0, 1)->setText(QStringLiteral("změna %1").arg(attempt));
                PressInMessageBox(U("Zahodit"));
                editor.close();
            });
            QTest::keyClick(d.form->popiskyb, Qt::Key_Space);  // returns when the editor has closed
            QVERIFY(!editor.isVisible());
            QTRY_VERIFY(d.form->isActiveWindow());
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d.form->popiskyb));
        }
    }

    // Escape in a menu opened by the mouse leaves it for the grid, visibly: the next keys edit a caption,
    // none opens a menu by its letter ("r" of "úpravy") or triggers a command.
    void escapeInTheEditorsMenuGivesTheFocusBackToTheGrid() {
        Desktop d;
        QVERIFY(QTest::qWaitForWindowActive(d.form.get()));
        lumadrin::ui::Tseznamform& editor = *d.windows->seznamform;
        bool checked = false;
        QTimer::singleShot(0, [&] {
            // Closes the editor however the checks end, so that a failure never leaves it waiting.
            struct Closer {
                lumadrin::ui::Tseznamform& editor;
                ~Closer() {
                    editor.zmeneno = false;  // nothing to ask on closing
                    editor.reject();
                }
            } closer{editor};
            QTRY_VERIFY(editor.isActiveWindow());
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor.vl1));
            for (QMenu* menu : {editor.upravy1, editor.seznam1}) {
                QTest::mouseClick(editor.MainMenu1, Qt::LeftButton, {},
                                  editor.MainMenu1->actionGeometry(menu->menuAction()).center());
                QTRY_VERIFY(menu->isVisible());
                QTest::keyClick(menu, Qt::Key_Escape);
                QTRY_VERIFY(!menu->isVisible());
                QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor.vl1));
                QVERIFY(!editor.MainMenu1->activeAction());
            }
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("r"));
            QVERIFY(!editor.upravy1->isVisible());
            QTRY_VERIFY(editor.vl1->indexWidget(editor.vl1->currentIndex()) != nullptr);  // a caption edited
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTRY_COMPARE(editor.vl1->item(0, 1)->text(), QStringLiteral("r"));
            checked = true;
        });
        d.form->popiskybClick();
        QVERIFY(checked);
    }

    // A picker closed by Escape and a message box closed by its button give the focus back to the control
    // that opened them.
    void pickersAndMessageBoxesGiveTheFocusBack() {
        Desktop d;
        QVERIFY(QTest::qWaitForWindowActive(d.form.get()));
        lumadrin::ui::TFolderPicker* pickers[] = {d.windows->cestaform, d.windows->cestadirform};
        QPushButton* openers[] = {d.form->zdrojcestab, d.form->cilcestab};
        for (int i = 0; i < 2; ++i) {
            openers[i]->setFocus();
            QTest::keyClick(openers[i], Qt::Key_Space);
            QTRY_VERIFY(pickers[i]->isActiveWindow());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QTRY_VERIFY(!pickers[i]->isVisible());
            QTRY_VERIFY(d.form->isActiveWindow());
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(openers[i]));
        }
        d.form->nazevle->setFocus();
        QTRY_VERIFY(d.form->nazevle->hasFocus());
        PressInMessageBox(QStringLiteral("OK"));
        d.dialogs.Warning(d.form.get(), QStringLiteral("zkouška"), lumadrin::ui::WarningButton::Ok);
        QTRY_VERIFY(d.form->isActiveWindow());
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d.form->nazevle));
    }
};

QTEST_MAIN(FocusTest)
#include "focus_test.moc"
