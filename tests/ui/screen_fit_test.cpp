// Every window opens whole on the screen it gets, whatever its size and scale factor: run once per screen
// (1920 x 1080 and 1366 x 768) and scale factor (1, 1.25, 1.5, 1.75, 2), set from outside through the offscreen
// platform's screen and QT_SCALE_FACTOR, and again on an X display of that size with a window manager
// (with-desktop). At a screen large enough for the design, the windows open at their
// designed size; the colour swatches keep all four edges at every scale.
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

#include "ui/about_window.h"
#include "ui/captions_editor.h"
#include "ui/folder_picker.h"
#include "ui/preview_window.h"
#include "ui/run_summary_text.h"
#include "ui/screen_fit.h"
#include "ui/widgets.h"
#include "window_fixture.h"

using lumadrin::testing::ProgramUnderTest;
using lumadrin::testing::WritePhoto;
namespace fs = std::filesystem;

namespace {

QRect Available() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

QMargins Frame() {
    return lumadrin::ui::FrameAllowance(*QGuiApplication::primaryScreen());
}

// Whether a window of `designed` size with the frame allowance fits the available area.
bool DesignFits(QSize designed) {
    const QSize room = Available().size().shrunkBy(Frame());
    return room.expandedTo(designed) == room;
}

// The window with its frame (a title bar's room where the platform draws none) lies inside the available
// area.
void ExpectWhole(QWidget* window, QSize designed) {
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QRect inner = window->geometry();
    const QRect frame =
        window->frameGeometry() == inner ? inner.marginsAdded(Frame()) : window->frameGeometry();
    QVERIFY2(Available().contains(frame), qPrintable(QStringLiteral("%1: %2,%3 %4x%5 in %6x%7")
                                                         .arg(window->objectName())
                                                         .arg(frame.x())
                                                         .arg(frame.y())
                                                         .arg(frame.width())
                                                         .arg(frame.height())
                                                         .arg(Available().width())
                                                         .arg(Available().height())));
    // At a fractional scale the window may first get a pixel less, which it asks back at once.
    if (DesignFits(designed)) QTRY_COMPARE(window->size(), designed);
}

// Every part of `control` is inside the window's own area.
void ExpectInside(QWidget* control, QWidget* window) {
    const QRect in_window(control->mapTo(window, QPoint(0, 0)), control->size());
    QVERIFY2(control->isVisible() && window->rect().contains(in_window), control->metaObject()->className());
}

}  // namespace

class ScreenFitTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        QApplication::setQuitOnLastWindowClosed(false);
        qInfo("screen %dx%d, scale %s, available %dx%d", QGuiApplication::primaryScreen()->size().width(),
              QGuiApplication::primaryScreen()->size().height(), qgetenv("QT_SCALE_FACTOR").constData(),
              Available().width(), Available().height());
    }

    // The main window at both widths: the menu, the build's buttons, the progress bar and the status line
    // stay in the window; the options scroll when the design is taller than the screen.
    void mainWindowOpensWhole() {
        for (const bool php_width : {false, true}) {
            lumadrin::testing::WindowUnderTest w(php_width);
            w->show();
            const QSize designed(php_width ? 742 : 492, lumadrin::ui::kClientHeight);
            ExpectWhole(w.form.get(), designed);
            for (QWidget* bar : QList<QWidget*>{w->menubar, w->vytvoritgaleriib, w->stornob, w->pb1, w->sb1})
                ExpectInside(bar, w.form.get());
            // No scroll bar where the screen has room: none at all when the design fits, none sideways when
            // the width fits with the upright bar's.
            auto* scroller = w->findChild<QScrollArea*>();
            QVERIFY(scroller);
            QTRY_COMPARE(w->size(), lumadrin::ui::AskedSize(*w.form));
            QCoreApplication::processEvents();
            const int bar = w->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
            const QSize room = Available().size().shrunkBy(Frame());
            if (DesignFits(designed)) QVERIFY(!scroller->verticalScrollBar()->isVisible());
            if (room.width() >= designed.width() + bar) QVERIFY(!scroller->horizontalScrollBar()->isVisible());
        }
    }

    // No text widens the main window: a long message wraps to a second line and is cut in the middle, a
    // finished run's deep target keeps a line of its own, cut in the middle; the whole text is the tooltip.
    void longStatusTextsNeverWidenTheWindow() {
        std::string deep = "/home/uzivatel";
        for (int level = 0; level < 30; ++level) deep += "/dlouh\xE1 slo\x9Eka " + std::to_string(level);
        lumadrin::RunSummary finished{lumadrin::BuildOutcome::Finished, 6, 0, deep, ""};
        lumadrin::RunSummary failed{lumadrin::BuildOutcome::Failed, 0, 0, deep,
                                    "Nelze vytvo\xF8it slo\x9Eku " + deep + "/nahled: Operace zam\xEDtnuta"};
        for (const bool php_width : {false, true}) {
            lumadrin::testing::WindowUnderTest w(php_width);
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
            QTRY_COMPARE(w->size(), lumadrin::ui::AskedSize(*w.form));  // settled
            const int width = w->width();
            const int minimum = w->minimumSizeHint().width();
            auto* status = w->sb1->findChild<lumadrin::ui::TStatusLine*>();
            QVERIFY(status);
            for (const auto& summary : {finished, failed}) {
                w->RunEnded(summary);
                QCoreApplication::processEvents();
                QCOMPARE(w->width(), width);
                QCOMPARE(w->minimumSizeHint().width(), minimum);
                QCOMPARE(status->toolTip(), lumadrin::ui::RunSummaryText(summary, false));
                const QStringList lines = status->ShownLines();
                QCOMPARE(lines.size(), 2);
                for (const QString& line : lines)
                    QVERIFY2(status->fontMetrics().horizontalAdvance(line) <= status->contentsRect().width(),
                             qPrintable(line));
                QVERIFY2(lines.join(QChar('|')).contains(QChar(0x2026)), qPrintable(lines.join(QChar('|'))));
                QVERIFY(status->height() >= 2 * status->fontMetrics().lineSpacing());
            }
            QVERIFY(status->ShownLines().last().endsWith(QStringLiteral("Operace zamítnuta")));
            w->SetStatusText(std::string(400, 'x'));
            QCOMPARE(w->width(), width);
        }
    }

    void companionWindowsOpenWhole() {
        ProgramUnderTest p;
        WritePhoto(p.photos.path() / "a.jpg");
        p->show();
        auto& w = p.windows;
        for (lumadrin::ui::TFolderPicker* picker :
             {static_cast<lumadrin::ui::TFolderPicker*>(w.cestaform),
              static_cast<lumadrin::ui::TFolderPicker*>(w.cestadirform)}) {
            picker->show();
            ExpectWhole(picker, QSize(292, 523));
            picker->hide();
        }
        w.seznamform->show();
        ExpectWhole(w.seznamform, QSize(452, w.seznamform->MainMenu1->height() + 504));
        ExpectInside(w.seznamform->seznamsb, w.seznamform);
        // The table keeps at least half of the height the preview and it share, on a small screen too.
        QVERIFY2(w.seznamform->vl1->height() >= w.seznamform->Panel1->height(),
                 qPrintable(QStringLiteral("%1 < %2")
                                .arg(w.seznamform->vl1->height())
                                .arg(w.seznamform->Panel1->height())));
        w.seznamform->hide();
        QVERIFY(w.obrazekform->ShowPhoto(p.photos.path() / "a.jpg", false));
        ExpectWhole(w.obrazekform, QSize(640, 505));
        w.obrazekform->hide();
        w.oprogramuf->show();
        ExpectWhole(w.oprogramuf, QSize(312, 173));
    }

    // Each edge of a swatch is drawn on the device's pixels, fractional scale factors included.
    void swatchesKeepTheirFourEdges() {
        lumadrin::testing::WindowUnderTest w;
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
        auto* swatch = w->findChildren<lumadrin::ui::TColorSwatch*>().constFirst();
        swatch->SetColor(0xFFFFFF);
        const QImage image = swatch->grab().toImage();
        const int right = image.width() - 1;
        const int bottom = image.height() - 1;
        for (const QPoint edge : {QPoint(0, bottom / 2), QPoint(right, bottom / 2), QPoint(right / 2, 0),
                                  QPoint(right / 2, bottom)})
            QVERIFY2(qGray(image.pixel(edge)) < 64, qPrintable(QStringLiteral("%1,%2 of %3x%4")
                                                                   .arg(edge.x())
                                                                   .arg(edge.y())
                                                                   .arg(image.width())
                                                                   .arg(image.height())));
        QCOMPARE(image.pixel(right / 2, bottom / 2), QColor(Qt::white).rgb());
    }
};

QTEST_MAIN(ScreenFitTest)
#include "screen_fit_test.moc"
