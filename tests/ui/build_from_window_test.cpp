// Building from the main window: a finished run, a cancelled one (a click on "Storno" reaching the window
// through the event pump), a failed one, an unusable target, closing the window during a run, and the source
// the build reads (the folder the source field names, however it got there).
#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

#include <sys/stat.h>

#include "platform/cp1250.h"
#include "platform/folder_lock.h"
#include "ui/about_window.h"
#include "ui/folder_picker.h"
#include "ui/jpeg_reasons.h"
#include "ui/qt_text.h"
#include "ui/run_summary_text.h"
#include "ui/widgets.h"
#include "window_fixture.h"

using lumadrin::testing::ProgramUnderTest;
using lumadrin::testing::ReadFile;
using lumadrin::testing::U;
using lumadrin::testing::WindowUnderTest;
using lumadrin::testing::WritePhoto;
using lumadrin::ui::WarningButton;

namespace {

// A window with three photos listed, the target typed in, ready to build.
struct BuildSetUp {
    BuildSetUp() {
        std::filesystem::create_directory(source);
        std::filesystem::create_directory(target);
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) WritePhoto(source / name);
        w->zdrojcestale->setText(QString::fromStdString(source.string()));
        w->cilcestale->setText(QString::fromStdString(target.string()));
        w->show();  // the first show lists the working folder
        w->ReadSourceList(source);
    }

    // Runs `during` at the run's first event pump (after the first photo).
    void AtFirstPump(std::function<void()> during) { QTimer::singleShot(0, w.form.get(), std::move(during)); }

    int DerivedCount() const {
        int n = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(target / "original"))
            ++n;
        return n;
    }

    // Idle again, the status line saying how the run ended (its whole text is the tooltip).
    void ExpectIdle(const QString& status) const {
        QVERIFY(!w->Running());
        QVERIFY(!w->stornob->isEnabled());
        QVERIFY(w->vytvoritgaleriib->isEnabled());
        QVERIFY(w->popiskyb->isEnabled());
        QCOMPARE(w->pb1->value(), 0);
        QCOMPARE(StatusLine()->toolTip(), status);
        QVERIFY(!w->stornochb->isChecked());
    }

    QLabel* StatusLine() const { return w->sb1->findChild<QLabel*>(); }
    // Keys reach the window's shortcuts and focused controls only while it is the active window.
    void Activate() const {
        QApplication::setActiveWindow(w.form.get());
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
    }
    QString Target() const { return QString::fromStdString(target.string()); }

    WindowUnderTest w;
    std::filesystem::path source = w.photos.path() / "fotky";
    std::filesystem::path target = w.photos.path() / "galerie";
};

lumadrin::RunSummary Planned(lumadrin::RunSummary summary, std::size_t planned) {
    summary.photos_planned = planned;
    return summary;
}

QStringList ListedPhotos(const lumadrin::testing::FormUnderTest& form) {
    QStringList names;
    for (int i = 0; i < form.flb1->count(); ++i) names << form.flb1->item(i)->text();
    return names;
}

// Records the close events a widget receives and whether they were accepted.
class CloseRecorder : public QObject {
  public:
    std::vector<bool> accepted;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close) {
            static_cast<QWidget*>(watched)->removeEventFilter(this);
            const bool result = QApplication::sendEvent(watched, event);
            accepted.push_back(event->isAccepted());
            watched->installEventFilter(this);
            return result;
        }
        return false;
    }
};

}  // namespace

class BuildFromWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void finishedRunShowsProgressThenReturnsToIdleAndOpensTheGallery() {
        BuildSetUp b;
        b.w->otevritvprohlizecichb->setChecked(true);
        b.w->nazevle->setText(U("Výlet"));
        struct Seen {
            int maximum = -1;
            int value = -1;
            QString status;
            bool cancel = false, build = true, captions = true;
        } seen;
        b.AtFirstPump([&] {
            seen = {b.w->pb1->maximum(),
                    b.w->pb1->value(),
                    b.w->sb1->findChild<QLabel*>()->text(),
                    b.w->stornob->isEnabled(),
                    b.w->vytvoritgaleriib->isEnabled(),
                    b.w->popiskyb->isEnabled()};
        });
        QTest::mouseClick(b.w->vytvoritgaleriib, Qt::LeftButton);

        QCOMPARE(seen.maximum, 3);
        QCOMPARE(seen.value, 0);
        QCOMPARE(seen.status, U("a.jpg"));
        QVERIFY(seen.cancel && !seen.build && !seen.captions);
        b.ExpectIdle(U("Hotovo: 3 fotografie, galerie je v ") + b.Target());
        QCOMPARE(b.DerivedCount(), 3);
        for (const char* file : {"index.html", "stylzfk.css", "popisky.txt", "nastaveni.ini"})
            QVERIFY2(std::filesystem::exists(b.target / file), file);
        QVERIFY(ReadFile(b.target / "nastaveni.ini").find("nazev=" + lumadrin::Cz("Výlet")) !=
                std::string::npos);
        QCOMPARE(b.w.dialogs.opened, (std::vector<std::filesystem::path>{b.target / "index.html"}));
        QVERIFY(b.w.dialogs.boxes.empty());

        // The target in the status line opens the gallery, from the keyboard too.
        b.w.dialogs.opened.clear();
        QCOMPARE(b.StatusLine()->focusPolicy(), Qt::StrongFocus);
        b.Activate();
        b.w->vytvoritgaleriib->setFocus();
        QTest::keyClick(b.w->vytvoritgaleriib, Qt::Key_Tab);  // "Storno" is disabled
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(b.StatusLine()));
        QTest::keyClick(b.StatusLine(), Qt::Key_Return);
        QCOMPARE(b.w.dialogs.opened, (std::vector<std::filesystem::path>{b.target / "index.html"}));
    }

    // How the status line words each end: Czech plural forms of the count, the photos kept by a run that
    // found them made, the target as a link (its text escaped), a failure's message on one line.
    void statusLineTextForEachEnd() {
        using lumadrin::BuildOutcome;
        using lumadrin::ui::PhotoCount;
        using lumadrin::ui::RunSummaryText;
        const std::pair<std::size_t, const char*> counts[] = {
            {0, "0 fotografií"}, {1, "1 fotografie"},   {2, "2 fotografie"},  {4, "4 fotografie"},
            {5, "5 fotografií"}, {21, "21 fotografií"}, {60, "60 fotografií"}};
        for (const auto& [count, text] : counts) QCOMPARE(PhotoCount(count), U(text));

        const struct {
            lumadrin::RunSummary summary;
            const char* plain;
            const char* rich;
        } cases[] = {
            {{BuildOutcome::Finished, 60, 0, "/tmp/Léto <2>", ""},
             "Hotovo: 60 fotografií, galerie je v /tmp/Léto <2>",
             "Hotovo: 60 fotografií, galerie je v <a href=\"/tmp/Léto &lt;2&gt;/index.html\">/tmp/Léto "
             "&lt;2&gt;</a>"},
            {{BuildOutcome::Finished, 3, 57, "/g", ""},
             "Hotovo: 60 fotografií (3 nově, 57 beze změny), galerie je v /g",
             "Hotovo: 60 fotografií (3 nově, 57 beze změny), galerie je v <a href=\"/g/index.html\">/g</a>"},
            {Planned({BuildOutcome::Cancelled, 1, 2, "/g", ""}, 60), "Přerušeno po 3 z 60 fotografiích.",
             "Přerušeno po 3 z 60 fotografiích."},
            {{BuildOutcome::TargetUnusable, 0, 0, "", lumadrin::Cz("Cesta není platná.")},
             "Cesta není platná.",
             "Cesta není platná."},
            {{BuildOutcome::Failed, 2, 0, "/g", lumadrin::Cz("Soubor /g/a & b.jpg\nnelze číst")},
             "Soubor /g/a & b.jpg nelze číst",
             "Soubor /g/a &amp; b.jpg nelze číst"},
        };
        for (const auto& c : cases) {
            QCOMPARE(RunSummaryText(c.summary, false), U(c.plain));
            QCOMPARE(RunSummaryText(c.summary, true), U(c.rich));
        }
    }

    // "Storno", or Escape anywhere in the window, stops the run at once, even within the photo in hand.
    void stornoClickedDuringTheRunStopsItAtOnce() {
        for (const bool escape : {false, true}) {
            BuildSetUp b;
            b.Activate();
            b.AtFirstPump([&] {
                if (escape) {
                    QTest::keyClick(b.w->nazevle, Qt::Key_Escape);
                } else {
                    QTest::mouseClick(b.w->stornob, Qt::LeftButton);
                }
            });
            b.w->vytvoritgaleriibClick();

            QVERIFY(b.DerivedCount() <= 1);
            b.ExpectIdle(U("Přerušeno po %1 z 3 fotografiích.").arg(b.DerivedCount()));
            QVERIFY(!std::filesystem::exists(b.target / "nastaveni.ini"));
            QVERIFY(!std::filesystem::exists(b.target / "stylzfk.css"));
            QVERIFY(b.w.dialogs.opened.empty());
            QVERIFY(b.w.dialogs.boxes.empty());
        }
        BuildSetUp b;
        b.Activate();
        QTest::keyClick(b.w->nazevle, Qt::Key_Escape);  // asks nothing while no run goes
        QVERIFY(!b.w->stornochb->isChecked());
    }

    // Enter on "Vytvořit galerii" builds; afterwards the focus is on the status line (Enter there opens the
    // gallery), not back in the source field with its text selected.
    void afterABuildTheFocusIsOnTheStatusLine() {
        BuildSetUp b;
        b.Activate();
        b.w->vytvoritgaleriib->setFocus();
        QTest::keyClick(b.w->vytvoritgaleriib, Qt::Key_Return);
        QCOMPARE(b.DerivedCount(), 3);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(b.StatusLine()));
        QTest::keyClick(b.StatusLine(), Qt::Key_Return);
        QCOMPARE(b.w.dialogs.opened, std::vector<std::filesystem::path>{b.target / "index.html"});
    }

    // Escape stops a run only when the main window is the active one: in the about window it closes that.
    void escapeActsOnTheActiveWindowOnly() {
        BuildSetUp b;
        auto* about = new lumadrin::ui::Toprogramuf(b.w.dialogs, b.w.form.get());
        b.Activate();
        b.AtFirstPump([&] {
            about->show();
            QApplication::setActiveWindow(about);
            QVERIFY(QTest::qWaitForWindowActive(about));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        b.w->vytvoritgaleriibClick();
        QVERIFY(!about->isVisible());
        QCOMPARE(b.DerivedCount(), 3);
        QVERIFY(b.StatusLine()->toolTip().startsWith(U("Hotovo")));
    }

    // The window builds what it shows: the narrow window, without the PHP options, builds a static gallery
    // even when the stored options say PHP, and keeps them stored for the wide window, which builds PHP.
    void narrowWindowBuildsAStaticGalleryAndKeepsThePhpOptions() {
        for (const bool php_width : {false, true}) {
            WindowUnderTest w(php_width, [](const std::filesystem::path& home) {
                lumadrin::testing::WriteFile(home / "lumadrin.ini",
                                             "[php]\r\nphp=1\r\ndiskuse=1\r\nexif=1\r\n");
            });
            const auto source = w.photos.path() / "fotky";
            const auto target = w.photos.path() / "galerie";
            std::filesystem::create_directory(source);
            std::filesystem::create_directory(target);
            WritePhoto(source / "a.jpg");
            w->zdrojcestale->setText(QString::fromStdString(source.string()));
            w->cilcestale->setText(QString::fromStdString(target.string()));
            w->show();
            QVERIFY(w->phpchb->isChecked());
            w->vytvoritgaleriibClick();
            QVERIFY2(w.dialogs.boxes.empty(), qPrintable(w.dialogs.Texts().join('|')));
            QVERIFY(std::filesystem::exists(target / "index.html"));
            for (const char* php_file : {"zobrazg.php", "zobraz.php", "vlozit.php", "diskuse"})
                QCOMPARE(std::filesystem::exists(target / php_file), php_width);
            QCOMPARE(ReadFile(target / "index.html").find("zobrazg.php") != std::string::npos, php_width);
            QVERIFY(w->phpchb->isChecked());
            w->close();
            const std::string stored = ReadFile(w.home.path() / "lumadrin.ini");
            QVERIFY(stored.find("php=1") != std::string::npos &&
                    stored.find("diskuse=1") != std::string::npos);
        }
    }

    void stornoAfterTheLastPollDoesNotStopTheNextRun() {
        // One worker and a small photo: the window's events first run after the photo, past the last poll.
        qputenv("LUMADRIN_THREADS", "1");
        struct Restore {
            ~Restore() { qunsetenv("LUMADRIN_THREADS"); }
        } restore;
        BuildSetUp b;
        b.w->flb1->item(0)->setSelected(true);
        b.w->odstranitzgalerie1->trigger();
        b.w->flb1->item(0)->setSelected(true);
        b.w->odstranitzgalerie1->trigger();  // one photo: its pump comes after the only poll
        b.AtFirstPump([&] { QTest::mouseClick(b.w->stornob, Qt::LeftButton); });
        b.w->vytvoritgaleriibClick();
        QVERIFY(std::filesystem::exists(b.target / "nastaveni.ini"));
        QVERIFY(b.w->stornochb->isChecked());  // left set by that run

        std::filesystem::remove(b.target / "nastaveni.ini");
        b.w->vytvoritgaleriibClick();
        QVERIFY(std::filesystem::exists(b.target / "nastaveni.ini"));
    }

    // Size fields that hold no whole number are named in Czech before anything is built; a missing target
    // is told in a box with OK.
    void failedRunShowsTheFailureTextAndUnusableTargetWarnsWithOk() {
        for (const bool thumbnail : {true, false}) {
            BuildSetUp b;
            (thumbnail ? b.w->velikostnahledle : b.w->velikostobrazkule)->setText(QStringLiteral("abc"));
            b.w->vytvoritgaleriibClick();
            QCOMPARE(b.w.dialogs.boxes.size(), std::size_t{1});
            QVERIFY(b.w.dialogs.boxes[0].error);
            QCOMPARE(b.w.dialogs.boxes[0].text, thumbnail ? U("Velikost náhledu „abc“ není celé číslo.")
                                                          : U("Velikost obrázku „abc“ není celé číslo."));
            QVERIFY(!std::filesystem::exists(b.target / "original"));
        }
        {
            BuildSetUp b;
            b.w->cilcestale->clear();
            b.w->vytvoritgaleriibClick();
            QCOMPARE(b.w.dialogs.boxes.size(), std::size_t{1});
            QVERIFY(!b.w.dialogs.boxes[0].error);
            QVERIFY(b.w.dialogs.boxes[0].button == WarningButton::Ok);
            QCOMPARE(b.w.dialogs.boxes[0].text, U("Cesta není platná."));
            b.ExpectIdle(U("Cesta není platná."));
        }
    }

    void anotherBuildsLockAndPhotosLeftOutAreShownInBoxes() {
        {
            BuildSetUp b;
            auto other_build = lumadrin::FolderLock::TryLock(b.target);
            b.w->vytvoritgaleriibClick();
            QCOMPARE(b.w.dialogs.boxes.size(), std::size_t{1});
            QVERIFY(b.w.dialogs.boxes[0].error);
            QCOMPARE(b.w.dialogs.boxes[0].text,
                     U(("Do cílové složky " + b.target.string() +
                        " právě zapisuje jiné vytváření galerie. Zkuste to znovu, až skončí.")
                           .c_str()));
            QVERIFY(std::filesystem::is_empty(b.target));
            b.ExpectIdle(b.w.dialogs.boxes[0].text);
        }
        {
            BuildSetUp b;
            QCOMPARE(mkfifo((b.source / "d.jpg").c_str(), 0600), 0);
            b.w->ReadSourceList(b.w.photos.path());
            b.w->ReadSourceList(b.source);
            b.w->vytvoritgaleriibClick();
            QCOMPARE(b.w.dialogs.boxes.size(), std::size_t{1});
            QVERIFY(!b.w.dialogs.boxes[0].error);
            QVERIFY(b.w.dialogs.boxes[0].button == WarningButton::Ok);
            QCOMPARE(
                b.w.dialogs.boxes[0].text,
                U("Tyto fotografie v galerii nebudou:\nd.jpg: není obyčejný soubor (je to roura, soket nebo "
                  "zařízení)"));
            QCOMPARE(b.DerivedCount(), 3);
            QVERIFY(std::filesystem::exists(b.target / "nastaveni.ini"));
            b.ExpectIdle(U("Hotovo: 3 fotografie, galerie je v ") + b.Target());
        }
    }

    // libjpeg's reasons are told in Czech, its own words kept in the box's details; a text the table does
    // not know stays as it is.
    void damagedPhotosAreToldInCzech() {
        const struct {
            const char* libjpeg;
            const char* czech;
        } reasons[] = {
            {"Premature end of JPEG file", "soubor končí předčasně (fotografie není celá)"},
            {"Corrupt JPEG data: bad Huffman code", "poškozená data: chybný kód obrazu"},
            {"Not a JPEG file: starts with 0x89 0x50", "není to soubor JPEG"},
            {"Unsupported color conversion request", "nepodporovaný barevný prostor"},
            {"Unsupported JPEG process: SOF type 0xc3", "nepodporovaný druh JPEG (bezeztrátový nebo hierarchický)"},
            {"Corrupt JPEG data: 12 extraneous bytes before marker 0xd9", "poškozená data: nadbytečné bajty v souboru"},
            {"není obyčejný soubor", ""},
        };
        for (const auto& r : reasons) QCOMPARE(lumadrin::ui::CzechJpegReason(U(r.libjpeg)), U(r.czech));

        BuildSetUp b;
        const std::string whole = ReadFile(b.source / "a.jpg");
        lumadrin::testing::WriteFile(b.source / "d.jpg", whole.substr(0, whole.size() / 2));
        b.w->vynechatchb->setChecked(true);
        b.w->ReadSourceList(b.w.photos.path());
        b.w->ReadSourceList(b.source);
        b.w->vytvoritgaleriibClick();
        QCOMPARE(b.w.dialogs.boxes.size(), std::size_t{1});
        QVERIFY2(b.w.dialogs.boxes[0].text.contains(U("d.jpg: soubor končí předčasně")),
                 qPrintable(b.w.dialogs.boxes[0].text));
        QVERIFY(!b.w.dialogs.boxes[0].text.contains(QStringLiteral("Premature")));
        QCOMPARE(b.w.dialogs.notice_details,
                 QStringList{U("Hlášení knihovny JPEG:\nd.jpg: Premature end of JPEG file")});
    }

    // A target that is not there is offered to be made ("Ne" builds nothing); the bar counts "N z M" while
    // the run goes; the end names the damaged photos left out; a new source or target clears what the status
    // line said of the last run.
    void missingTargetProgressCountAndTheEndOfARun() {
        BuildSetUp b;
        const auto missing = b.w.photos.path() / "nova" / "galerie";
        b.w->cilcestale->setText(QString::fromStdString(missing.string()));
        for (const bool yes : {false, true}) {
            b.w.dialogs.questions.clear();
            b.w.dialogs.question_answer = yes;
            QString bar_text;
            b.AtFirstPump([&] { bar_text = b.w->pb1->text(); });
            b.w->vytvoritgaleriibClick();
            QCOMPARE(b.w.dialogs.questions,
                     QStringList{U("Cílová složka: Cílová složka %1 neexistuje. Vytvořit ji?")
                                     .arg(QString::fromStdString(missing.string()))});
            QCOMPARE(std::filesystem::exists(missing / "index.html"), yes);
            if (yes) QVERIFY2(QRegularExpression(U("^[0-4] z 4")).match(bar_text).hasMatch(), qPrintable(bar_text));
            if (!yes) {
                // The run's end names the damaged photo it left out.
                const std::string whole = ReadFile(b.source / "a.jpg");
                lumadrin::testing::WriteFile(b.source / "d.jpg", whole.substr(0, whole.size() / 2));
                b.w->vynechatchb->setChecked(true);
                b.w->ReadSourceList(b.w.photos.path());
                b.w->ReadSourceList(b.source);
            }
        }
        QVERIFY2(b.StatusLine()->toolTip().startsWith(U("Hotovo: 3 fotografie, vynechané poškozené: d.jpg, galerie je v ")),
                 qPrintable(b.StatusLine()->toolTip()));
        QVERIFY(!b.w->pb1->isTextVisible());
        b.w->cilcestale->setText(b.Target());
        QVERIFY(b.StatusLine()->toolTip().isEmpty() && b.StatusLine()->text().isEmpty());
    }

    void listChangedDuringTheRunDoesNotReachIt() {
        BuildSetUp b;
        b.AtFirstPump([&] {
            b.w->flb1->item(2)->setSelected(true);
            b.w->odstranitzgalerie1->trigger();
            b.w->ReadSourceList(b.w.photos.path() / "empty");
        });
        b.w->vytvoritgaleriibClick();
        QCOMPARE(b.DerivedCount(), 3);
        QVERIFY(b.w.dialogs.boxes.empty());
    }

    // A source typed or pasted into the field is listed when the user presses Enter or leaves the field, and
    // read by a build in any case; either way the captions are seeded from it, as the source picker's
    // "potvrdit" seeds them, and the build writes them. A mistyped one lists nothing and the build refuses
    // it.
    void sourceTypedIntoTheFieldIsListedAndBuilt() {
        enum class Finish { Enter, LeaveField, BuildAtOnce };
        struct Case {
            bool paste;
            Finish finish;
        } cases[] = {{false, Finish::Enter},
                     {true, Finish::LeaveField},
                     {false, Finish::BuildAtOnce},
                     {true, Finish::BuildAtOnce}};
        const QStringList photos{U("a.jpg"), U("b.jpg"), U("c.jpg")};
        for (const auto& c : cases) {
            BuildSetUp b;
            b.w->ReadSourceList(b.w.photos.path() / "empty");  // what the list showed before the typing
            QApplication::setActiveWindow(b.w.form.get());
            QVERIFY(QTest::qWaitForWindowActive(b.w.form.get()));
            b.w->zdrojcestale->setFocus();
            b.w->zdrojcestale->selectAll();
            const QString typed = QString::fromStdString(b.source.string());
            if (c.paste) {
                b.w->zdrojcestale->insert(typed);
            } else {
                QTest::keyClicks(b.w->zdrojcestale, typed);
            }
            QCOMPARE(b.w->zdrojcestale->text(), typed);
            QVERIFY(ListedPhotos(*b.w).isEmpty());  // not read at every key

            if (c.finish == Finish::Enter) QTest::keyClick(b.w->zdrojcestale, Qt::Key_Return);
            if (c.finish == Finish::LeaveField) b.w->nazevle->setFocus();
            if (c.finish != Finish::BuildAtOnce) {
                QCOMPARE(ListedPhotos(*b.w), photos);
                QCOMPARE(b.w->Captions().RowCount(), 3);
                QVERIFY(b.w->popiskyb->isEnabled());
            }

            b.w->vytvoritgaleriibClick();
            QVERIFY2(b.w.dialogs.boxes.empty(), qPrintable(b.w.dialogs.Texts().join('|')));
            QCOMPARE(ListedPhotos(*b.w), photos);
            QCOMPARE(b.DerivedCount(), 3);
            QCOMPARE(ReadFile(b.target / "popisky.txt"), std::string("a.jpg~a\r\nb.jpg~b\r\nc.jpg~c\r\n"));
            QVERIFY(b.w->popiskyb->isEnabled());
        }
        {
            BuildSetUp b;
            QApplication::setActiveWindow(b.w.form.get());
            QVERIFY(QTest::qWaitForWindowActive(b.w.form.get()));
            b.w->zdrojcestale->setFocus();
            b.w->zdrojcestale->selectAll();
            QTest::keyClicks(b.w->zdrojcestale, QString::fromStdString((b.source / "chyba").string()));
            QTest::keyClick(b.w->zdrojcestale, Qt::Key_Return);
            // Said at once, and once: leaving the field again says nothing new.
            QCOMPARE(b.w.dialogs.Texts(),
                     QStringList{U("Zdrojová složka %1 neexistuje.")
                                     .arg(QString::fromStdString((b.source / "chyba").string()))});
            b.w->nazevle->setFocus();
            QCOMPARE(b.w.dialogs.boxes.size(), std::size_t{1});
            QVERIFY(ListedPhotos(*b.w).isEmpty());
            QVERIFY(!b.w->popiskyb->isEnabled());
            b.w->vytvoritgaleriibClick();
            QCOMPARE(b.w.dialogs.boxes.size(), std::size_t{2});
            QVERIFY(b.w.dialogs.boxes[1].text.startsWith(U("Zdrojová složka neexistuje: ")));
            QVERIFY(std::filesystem::is_empty(b.target));
        }
    }

    // The source picker left open on another folder lists that folder, but the field still names the old one:
    // the build reads the field's folder and the list follows it; the picker, once confirmed, brings its own
    // folder into the fields and the list, and once closed without confirming leaves both as they were.
    void buildReadsTheFieldsFolderWhileTheSourcePickerShowsAnother() {
        for (const bool confirm : {true, false}) {
            ProgramUnderTest p;
            const std::filesystem::path a = p.photos.path() / "a";
            const std::filesystem::path other = p.photos.path() / "b";
            const std::filesystem::path target = p.photos.path() / "galerie";
            for (const auto& folder : {a, other, target}) std::filesystem::create_directory(folder);
            WritePhoto(a / "a1.jpg");
            WritePhoto(a / "a2.jpg");
            WritePhoto(other / "b1.jpg");
            p->show();
            auto& picker = *p.windows.cestaform;
            p.windows.ShowSourcePicker();
            picker.OpenFolder(a);
            picker.potvrditb1Click();
            p->cilcestale->setText(lumadrin::ui::PathToQString(target));
            p->vytvoritgaleriibClick();
            const std::string first_index = ReadFile(target / "index.html");
            QVERIFY(first_index.find("a2.jpg") != std::string::npos);

            p.windows.ShowSourcePicker();
            picker.OpenFolder(other);
            QCOMPARE(ListedPhotos(*p), QStringList{U("b1.jpg")});
            p->vytvoritgaleriibClick();
            QVERIFY2(p.dialogs.boxes.empty(), qPrintable(p.dialogs.Texts().join('|')));
            QCOMPARE(ListedPhotos(*p), (QStringList{U("a1.jpg"), U("a2.jpg")}));
            QCOMPARE(ReadFile(target / "index.html"), first_index);
            QVERIFY(!std::filesystem::exists(target / "original" / "b1.jpg"));
            QVERIFY(picker.isVisible());

            if (confirm) {
                picker.potvrditb1Click();
                QCOMPARE(p->Captions().RowCount(), 1);
                QCOMPARE(p->Captions().Name(1), std::string("b1.jpg"));
            } else {
                picker.close();
            }
            QVERIFY(!picker.isVisible());
            QCOMPARE(p->zdrojcestale->text(), lumadrin::ui::PathToQString(confirm ? other : a));
            const QStringList listed =
                confirm ? QStringList{U("b1.jpg")} : QStringList{U("a1.jpg"), U("a2.jpg")};
            QCOMPARE(ListedPhotos(*p), listed);
        }
    }

    // A folder, or photos from one folder, dropped on the window become the source: the list, both fields and
    // the captions follow, and the build writes them; anything else is not taken.
    void droppedFolderBecomesTheSource() {
        using lumadrin::ui::DroppedFolder;
        WindowUnderTest w;
        const auto source = w.photos.path() / "fotky";
        const auto other = w.photos.path() / "jinde";
        std::filesystem::create_directories(source);
        std::filesystem::create_directories(other);
        for (const char* name : {"a.jpg", "b.jpg"}) WritePhoto(source / name);
        WritePhoto(other / "c.jpg");
        const auto url = [](const std::filesystem::path& path) {
            return QUrl::fromLocalFile(QString::fromStdString(path.string()));
        };
        const struct {
            QList<QUrl> urls;
            std::optional<std::filesystem::path> folder;
        } cases[] = {
            {{url(source)}, source},
            {{url(source / "a.jpg"), url(source / "b.jpg")}, source},
            {{url(source / "a.jpg"), url(other / "c.jpg")}, std::nullopt},
            {{url(source), url(other)}, std::nullopt},
            {{url(source / "chybí.jpg")}, std::nullopt},
            {{QUrl(QStringLiteral("https://example.cz/a.jpg"))}, std::nullopt},
        };
        for (const auto& c : cases) QCOMPARE(DroppedFolder(c.urls), c.folder);

        w->show();
        const auto drop = [&w](const QList<QUrl>& urls) {
            QMimeData data;
            data.setUrls(urls);
            QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(w.form.get(), &enter);
            if (!enter.isAccepted()) return false;
            QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(w.form.get(), &dropped);
            return true;
        };
        QVERIFY(!drop({url(source / "a.jpg"), url(other / "c.jpg")}));
        QVERIFY(w->zdrojcestale->text().isEmpty());
        QVERIFY(drop({url(source / "b.jpg")}));
        QCOMPARE(w->zdrojcestale->text(), QString::fromStdString(source.string()));
        QCOMPARE(w->cilcestale->text(), QString::fromStdString(source.string()));
        QCOMPARE(ListedPhotos(*w), (QStringList{U("a.jpg"), U("b.jpg")}));
        QCOMPARE(w->Captions().RowCount(), 2);
        QVERIFY(w->popiskyb->isEnabled());
        w->Captions().SetCaption(2, "Borovice");

        const auto target = w.photos.path() / "galerie";
        std::filesystem::create_directories(target);
        w->cilcestale->setText(QString::fromStdString(target.string()));
        w->vytvoritgaleriibClick();
        QVERIFY2(w.dialogs.boxes.empty(), qPrintable(w.dialogs.Texts().join('|')));
        QCOMPARE(ReadFile(target / "popisky.txt"), std::string("a.jpg~a\r\nb.jpg~Borovice\r\n"));
    }

    // A new source fills the target only while the target is empty or still names the source before it,
    // whichever road names the source (the picker's "potvrdit", a drop, typing): a target the user chose
    // stays.
    void aChosenTargetIsNeverReplacedByANewSource() {
        enum class Road { Picker, Drop, Typed };
        for (const Road road : {Road::Picker, Road::Drop, Road::Typed}) {
            ProgramUnderTest p;
            const auto first = p.photos.path() / "fotky";
            const auto second = p.photos.path() / "jine";
            const auto chosen = p.photos.path() / "web";
            for (const auto& folder : {first, second, chosen}) std::filesystem::create_directories(folder);
            WritePhoto(first / "a.jpg");
            WritePhoto(second / "b.jpg");
            p->show();
            const auto name_source = [&](const std::filesystem::path& folder) {
                switch (road) {
                    case Road::Picker:
                        p.windows.cestaform->OpenFolder(folder);
                        p.windows.cestaform->potvrditb1Click();
                        break;
                    case Road::Drop: {
                        QMimeData data;
                        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(folder.string()))});
                        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                        QApplication::sendEvent(p.form.get(), &enter);
                        QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                        QApplication::sendEvent(p.form.get(), &dropped);
                        break;
                    }
                    case Road::Typed:
                        p->zdrojcestale->setText(QString::fromStdString(folder.string()));
                        emit p->zdrojcestale->editingFinished();
                        break;
                }
            };
            const auto target = [&] { return p->cilcestale->text().toStdString(); };
            name_source(first);
            QCOMPARE(target(), first.string());  // empty: it follows
            name_source(second);
            QCOMPARE(target(), second.string());  // still the source before: it follows
            p->TakeTargetFolder(chosen.string());
            name_source(first);
            QCOMPARE(target(), chosen.string());  // chosen: it stays
            QCOMPARE(p->zdrojcestale->text().toStdString(), first.string());
        }
    }

    // With albums, a target inside the source's tree that holds photos (they would be left out, and the
    // gallery written among them) is named in a question before anything is written; "Ne" builds nothing.
    void aTargetAmongTheAlbumsPhotosIsNamedBeforeBuilding() {
        WindowUnderTest w;
        const auto source = w.photos.path() / "src";
        const auto branch = source / "2024";
        std::filesystem::create_directories(branch);
        WritePhoto(source / "a.jpg");
        for (const char* name : {"b.jpg", "c.jpg"}) WritePhoto(branch / name);
        w->show();
        w->TakeSourceFolder(source.string());
        w->TakeTargetFolder(branch.string());
        w->albachb->setChecked(true);
        for (const bool yes : {false, true}) {
            w.dialogs.questions.clear();
            w.dialogs.question_answer = yes;
            w->vytvoritgaleriibClick();
            QCOMPARE(w.dialogs.questions,
                     QStringList{U("Cílová složka: Cílová složka %1 leží ve stromu alb zdrojové složky %2 a jsou "
                                   "v ní fotografie: v galerii nebudou a galerie se zapíše mezi ně. Přesto "
                                   "vytvořit galerii?")
                                     .arg(QString::fromStdString(branch.string()),
                                          QString::fromStdString(source.string()))});
            QCOMPARE(std::filesystem::exists(branch / "index.html"), yes);
        }
        // A target inside the tree without photos of its own (a folder made for the gallery) is built into
        // without a question.
        const auto web = source / "web";
        std::filesystem::create_directories(web);
        w->TakeTargetFolder(web.string());
        w.dialogs.questions.clear();
        w->vytvoritgaleriibClick();
        QVERIFY(w.dialogs.questions.isEmpty());
        QVERIFY(std::filesystem::exists(web / "index.html"));
    }

    // The last source and target are there at the next start (from a file of their own, not the settings),
    // the photo list and the captions read from that source; a folder gone since is not offered.
    void lastFoldersAreRememberedAcrossStarts() {
        WindowUnderTest first;
        const auto source = first.photos.path() / "fotky";
        const auto target = first.photos.path() / "galerie";
        std::filesystem::create_directories(source);
        std::filesystem::create_directories(target);
        WritePhoto(source / "a.jpg");
        first->show();
        first->zdrojcestale->setText(QString::fromStdString(source.string()));
        first->cilcestale->setText(QString::fromStdString(target.string()));
        QVERIFY(first->close());
        const std::string state = ReadFile(first.home.path() / lumadrin::ui::kFolderStateFileName);
        QCOMPARE(state, "[slozky]\r\nzdroj=" + source.string() + "\r\ncil=" + target.string() + "\r\n");
        QVERIFY(ReadFile(first.home.path() / "lumadrin.ini").find(source.string()) == std::string::npos);

        for (const bool target_gone : {false, true}) {
            WindowUnderTest next(false, [&](const std::filesystem::path& home) {
                lumadrin::testing::WriteFile(home / lumadrin::ui::kFolderStateFileName, state);
                if (target_gone) std::filesystem::remove(target);
            });
            next->show();
            QCOMPARE(next->zdrojcestale->text(), QString::fromStdString(source.string()));
            QCOMPARE(ListedPhotos(*next), QStringList{U("a.jpg")});
            QCOMPARE(next->Captions().Name(1), std::string("a.jpg"));
            QVERIFY(next->popiskyb->isEnabled());
            QCOMPARE(next->cilcestale->text(),
                     target_gone ? QString() : QString::fromStdString(target.string()));
        }
    }

    // Captions written and built, then discarded from the editor: the next start finds them in the
    // gallery's popisky.txt (Windows-1250, or UTF-8 with EXIF lines in the modern look), and the next build
    // keeps them. A gallery of another folder whose photos have the same names gives none of its captions.
    void captionsComeBackFromTheGalleryOfTheSource() {
        qputenv("LUMADRIN_SETTLE_MS", "0");  // the record then names the files the photos were made from
        struct Case {
            const char* what;
            bool modern_with_exif;
            bool other_source;
        };
        for (const Case& c : {Case{"classic", false, false}, Case{"modern, EXIF lines", true, false},
                              Case{"a gallery of another folder", false, true}}) {
            WindowUnderTest first(c.modern_with_exif);
            const auto source = first.photos.path() / "fotky";
            const auto copy = first.photos.path() / "kopie";
            const auto target = first.photos.path() / "galerie";
            for (const auto& folder : {source, copy, target}) std::filesystem::create_directories(folder);
            for (const char* name : {"a.jpg", "b.jpg"}) {
                WritePhoto(source / name);
                WritePhoto(copy / name);
            }
            first->show();
            if (c.modern_with_exif) {
                first->vzhledcb->setCurrentIndex(1);
                first->phpchb->setChecked(true);
                first->exifchb->setChecked(true);
            }
            first->TakeSourceFolder((c.other_source ? copy : source).string());
            first->TakeTargetFolder(target.string());
            first->Captions().SetCaption(2, lumadrin::Cz("Borovice u řeky"));
            first->CaptionsWritten();
            QVERIFY(first->HasUnkeptCaptions());
            first->vytvoritgaleriibClick();
            QVERIFY2(first.dialogs.boxes.empty(), qPrintable(first.dialogs.Texts().join('|')));
            QVERIFY(!first->HasUnkeptCaptions());  // the gallery holds them
            QVERIFY(first->close());
            QVERIFY(first.dialogs.questions.isEmpty());
            const std::string state =
                "[slozky]\r\nzdroj=" + source.string() + "\r\ncil=" + target.string() + "\r\n";

            WindowUnderTest next(c.modern_with_exif, [&](const std::filesystem::path& home) {
                lumadrin::testing::WriteFile(home / lumadrin::ui::kFolderStateFileName, state);
            });
            next->show();
            const std::string expected = c.other_source ? "b" : lumadrin::Cz("Borovice u řeky");
            QCOMPARE(next->Captions().Caption(2), expected);
            QCOMPARE(next->Captions().Caption(1), std::string("a"));
            QVERIFY(!next->HasUnkeptCaptions());
            if (c.other_source) continue;
            next->vytvoritgaleriibClick();  // with the options of a fresh start: classic, Windows-1250
            QVERIFY2(ReadFile(target / "popisky.txt").find(lumadrin::Cz("b.jpg~Borovice u řeky")) !=
                         std::string::npos,
                     c.what);
        }
        qunsetenv("LUMADRIN_SETTLE_MS");
    }

    // Closing during a run asks whether to stop it: "Ne" leaves the window open and the run going to its end;
    // "Ano" saves the options at once, stops the run at its next poll (the target as after "Storno": no page
    // written) and closes the window then. It is never hidden while the run goes on.
    void closingDuringTheRunAsksThenStopsItAndCloses() {
        for (const bool stop : {false, true}) {
            BuildSetUp b;
            CloseRecorder recorder;
            b.w->installEventFilter(&recorder);
            int closed = 0;
            QObject::connect(b.w.form.get(), &lumadrin::ui::TForm1::Closed, [&] { ++closed; });
            b.w->nazevle->setText(U("Zavřeno"));
            b.w.dialogs.question_answer = stop;
            int closed_then = -1;
            bool saved_during_run = false, visible_then = false;
            b.AtFirstPump([&] {
                b.w->close();
                saved_during_run = std::filesystem::exists(b.w.home.path() / "lumadrin.ini");
                visible_then = b.w->isVisible();
                closed_then = closed;
            });
            b.w->vytvoritgaleriibClick();

            QCOMPARE(b.w.dialogs.questions, QStringList{U("Vytváření galerie: Zastavit vytváření a zavřít?")});
            QVERIFY(visible_then);
            QCOMPARE(closed_then, 0);
            QCOMPARE(saved_during_run, stop);
            QCOMPARE(std::filesystem::exists(b.target / "index.html"), !stop);
            if (stop) {
                QVERIFY(b.DerivedCount() < 3);
                QCOMPARE(recorder.accepted, (std::vector<bool>{false, true}));  // closed once the run stopped
                QCOMPARE(closed, 1);
                QVERIFY(!b.w->isVisible());
                QVERIFY(ReadFile(b.w.home.path() / "lumadrin.ini").find("nazev=" + lumadrin::Cz("Zavřeno")) !=
                        std::string::npos);
            } else {
                QCOMPARE(b.DerivedCount(), 3);
                QCOMPARE(recorder.accepted, std::vector<bool>{false});
                QCOMPARE(closed, 0);
                QVERIFY(b.w->isVisible());
                QVERIFY(!b.w->Running());
            }
        }
    }
};

QTEST_MAIN(BuildFromWindowTest)
#include "build_from_window_test.moc"
