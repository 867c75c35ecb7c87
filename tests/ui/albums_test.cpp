// Albums in the main window: the box and what the photo list shows, the captions editor on the album chosen
// in the list, a folder tree built from the window, and the status line's counts.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include "platform/cp1250.h"
#include "support/jpeg_fixture.h"
#include "ui/captions_editor.h"
#include "ui/qt_text.h"
#include "ui/run_summary_text.h"
#include "window_fixture.h"

using lumadrin::Cz;
using lumadrin::testing::FormUnderTest;
using lumadrin::testing::ProgramUnderTest;
using lumadrin::testing::ReadFile;
using lumadrin::testing::U;
using lumadrin::testing::WindowUnderTest;
using lumadrin::testing::WriteFile;
namespace fs = std::filesystem;
namespace jpeg = lumadrin::test;

namespace {

// Fotky: a.jpg, b.jpg; 2025 (no photos of its own): Léto with f.jpg, Vánoce with c, d, e.jpg and a caption
// file with a title; an empty folder.
fs::path MakeTree(const fs::path& root) {
    const std::string photo = jpeg::Encode(jpeg::Solid(24, 16, 40, 120, 200));
    for (const char* name : {"a.jpg", "b.jpg", "2025/Léto/f.jpg", "2025/Vánoce/c.jpg", "2025/Vánoce/d.jpg",
                             "2025/Vánoce/e.jpg"}) {
        fs::create_directories((root / fs::path(name)).parent_path());
        WriteFile(root / fs::path(name), photo);
    }
    fs::create_directories(root / "prázdná");
    WriteFile(root / "2025/Vánoce/popisky-alba.txt", Cz(".nazev~Vánoce u babičky\r\nc.jpg~Stromek\r\n"));
    return root;
}

const QStringList kTreeLines{U("Fotky (2)"),     U("a.jpg"), U("b.jpg"),           U("2025 (0)"),
                             U("2025/Léto (1)"), U("f.jpg"), U("2025/Vánoce (3)"), U("c.jpg"),
                             U("d.jpg"),         U("e.jpg")};

QStringList Lines(const FormUnderTest& form) {
    QStringList lines;
    for (int i = 0; i < form.flb1->count(); ++i) lines << form.flb1->item(i)->text();
    return lines;
}

void Select(const FormUnderTest& form, const QString& line) {
    const auto found = form.flb1->findItems(line, Qt::MatchExactly);
    QVERIFY(!found.isEmpty());
    form.flb1->setCurrentItem(found.constFirst());
}

// A window whose source field names the tree and whose target lies outside it.
template <typename Window>
struct TreeSetUp {
    TreeSetUp() {
        fs::create_directory(target);
        w->zdrojcestale->setText(lumadrin::ui::PathToQString(source));
        w->cilcestale->setText(lumadrin::ui::PathToQString(target));
        w->show();
    }
    Window w;
    fs::path source = MakeTree(w.photos.path() / "Fotky");
    fs::path target = w.photos.path() / "galerie";
};

}  // namespace

class AlbumsTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    // The box is alba; ticked, the list shows each album with its own photos under it, a photo still
    // previews and a line chooses its album; unticked, the folder's photos as before.
    void theListShowsTheAlbumsWithTheirCounts() {
        TreeSetUp<WindowUnderTest> s;
        auto& w = s.w;
        QCOMPARE(Lines(*w), (QStringList{U("a.jpg"), U("b.jpg")}));

        w->albachb->setChecked(true);
        QVERIFY(w->Settings().alba);
        QCOMPARE(Lines(*w), kTreeLines);
        QVERIFY(w->popiskyb->isEnabled());
        QVERIFY(!w->odstranitzgalerie1->isEnabled());

        Select(*w, U("d.jpg"));
        w->flb1DblClick();
        QCOMPARE(w.companions.previews, std::vector<fs::path>{s.source / "2025" / "Vánoce" / "d.jpg"});
        QCOMPARE(w->EditedAlbum()->path, Cz("2025/Vánoce"));
        Select(*w, U("2025/Léto (1)"));
        w->flb1DblClick();
        QCOMPARE(w.companions.previews.size(), std::size_t{1});  // an album's line is no photo
        QCOMPARE(w->EditedAlbum()->path, Cz("2025/Léto"));

        w->albachb->setChecked(false);
        QVERIFY(!w->Settings().alba);
        QCOMPARE(Lines(*w), (QStringList{U("a.jpg"), U("b.jpg")}));
        QVERIFY(w->odstranitzgalerie1->isEnabled());
        QCOMPARE(w->EditedAlbum(), nullptr);
        QVERIFY(w.dialogs.boxes.empty());
    }

    // A caption file that cannot be read is a failure the window shows; the list is empty and no build
    // starts until the file is mended.
    void aBrokenCaptionFileIsShownAndNothingIsBuilt() {
        TreeSetUp<WindowUnderTest> s;
        auto& w = s.w;
        const fs::path broken = s.source / "2025" / "Léto" / "popisky-alba.txt";
        WriteFile(broken, "bez oddelovace\r\n");
        w->albachb->setChecked(true);
        QCOMPARE(w.dialogs.boxes.size(), std::size_t{1});
        QVERIFY(w.dialogs.boxes[0].error);
        QVERIFY(w.dialogs.boxes[0].text.contains(lumadrin::ui::PathToQString(broken)));
        QVERIFY(Lines(*w).isEmpty());

        w->vytvoritgaleriibClick();
        QCOMPARE(w.dialogs.boxes.size(), std::size_t{2});
        QVERIFY(!fs::exists(s.target / "index.html"));

        fs::remove(broken);
        w->vytvoritgaleriibClick();
        QVERIFY2(w.dialogs.boxes.size() == 2, qPrintable(w.dialogs.Texts().join(U("|"))));
        QVERIFY(fs::exists(s.target / "2025" / "Léto" / "index.html"));
    }

    // The editor edits the captions of the album chosen in the list and saves them into its caption file,
    // keeping the title line, without a file dialog.
    void theEditorSavesTheChosenAlbumsCaptionsKeepingItsTitle() {
        TreeSetUp<ProgramUnderTest> s;
        auto& p = s.w;
        p->albachb->setChecked(true);
        Select(*p, U("d.jpg"));
        lumadrin::ui::Tseznamform& editor = *p.windows.seznamform;
        editor.show();
        QVERIFY(editor.windowTitle().endsWith(U("2025/Vánoce")));
        QVERIFY(editor.seznamsb->currentMessage().endsWith(
            lumadrin::ui::PathToQString(s.source / "2025" / "Vánoce" / "popisky-alba.txt")));
        QCOMPARE(editor.vl1->rowCount(), 3);
        QCOMPARE(editor.vl1->item(0, 1)->text(), U("Stromek"));
        editor.vl1->item(1, 1)->setText(U("Dárky"));
        editor.ulo6it1->trigger();
        QVERIFY(!editor.zmeneno);
        QVERIFY(p.dialogs.text_dialogs.empty());
        QVERIFY(p.dialogs.boxes.empty());
        QCOMPARE(ReadFile(s.source / "2025" / "Vánoce" / "popisky-alba.txt"),
                 Cz(".nazev~Vánoce u babičky\r\nc.jpg~Stromek\r\nd.jpg~Dárky\r\ne.jpg~e\r\n"));
        editor.hide();

        // Another album, another table; the top album had no caption file and gets one of its own.
        Select(*p, U("Fotky (2)"));
        editor.show();
        QVERIFY(editor.windowTitle().endsWith(U("Fotky")));
        QCOMPARE(editor.vl1->rowCount(), 2);
        QCOMPARE(editor.vl1->item(0, 0)->text(), U("a.jpg"));
        editor.ulo6it1->trigger();
        QCOMPARE(ReadFile(s.source / "popisky-alba.txt"), Cz("a.jpg~a\r\nb.jpg~b\r\n"));
        editor.hide();
    }

    // The window builds the tree it shows, with the captions written in it but not saved; the status line
    // counts the albums; a target inside the source never becomes an album.
    void theTreeIsBuiltFromTheWindow() {
        TreeSetUp<WindowUnderTest> s;
        auto& w = s.w;
        w->albachb->setChecked(true);
        const fs::path target = s.source / "web";
        fs::create_directory(target);
        w->TakeTargetFolder(lumadrin::ui::ToCp1250(lumadrin::ui::PathToQString(target)).value());
        Select(*w, U("c.jpg"));
        w->EditedCaptions().SetCaption(1, Cz("Stromek se světýlky"));
        // Read again (the box off and on), the tree keeps the caption written in the window and takes the
        // others from the file as it is now.
        WriteFile(s.source / "2025/Vánoce/popisky-alba.txt", Cz("c.jpg~Stromek\r\ne.jpg~Sáňky\r\n"));
        w->albachb->setChecked(false);
        w->albachb->setChecked(true);

        w->vytvoritgaleriibClick();
        QVERIFY2(w.dialogs.boxes.empty(), qPrintable(w.dialogs.Texts().join(U("|"))));
        const std::string page = ReadFile(target / "2025" / "Vánoce" / "index.html");
        QVERIFY(page.find(Cz("Stromek se světýlky")) != std::string::npos);
        QVERIFY(page.find(Cz("Sáňky")) != std::string::npos);
        QCOMPARE(w->sb1->findChild<QLabel*>()->toolTip(),
                 U("Hotovo: 6 fotografií v 4 albech, galerie je v ") + lumadrin::ui::PathToQString(target));

        w->albachb->setChecked(false);
        w->albachb->setChecked(true);
        QCOMPARE(Lines(*w), kTreeLines);
    }

    // Photo counts grouped by thousands with a no-break space, "v 1 albu", "v N albech".
    void statusLineCountsPhotosAndAlbums() {
        using lumadrin::BuildOutcome;
        const QString nbsp(QChar(0x00A0));
        const struct {
            std::size_t photos;
            std::size_t albums;
            QString text;
        } cases[] = {
            {1, 0, U("Hotovo: 1 fotografie, galerie je v /g")},
            {4, 1, U("Hotovo: 4 fotografie v 1 albu, galerie je v /g")},
            {5, 2, U("Hotovo: 5 fotografií v 2 albech, galerie je v /g")},
            {1240, 18, U("Hotovo: 1") + nbsp + U("240 fotografií v 18 albech, galerie je v /g")},
            {1240, 0, U("Hotovo: 1") + nbsp + U("240 fotografií, galerie je v /g")},
            {1234567, 2,
             U("Hotovo: 1") + nbsp + U("234") + nbsp + U("567 fotografií v 2 albech, galerie je v /g")},
        };
        for (const auto& c : cases) {
            lumadrin::RunSummary summary{BuildOutcome::Finished, c.photos, 0, "/g", ""};
            summary.albums = c.albums;
            QCOMPARE(lumadrin::ui::RunSummaryText(summary, false), c.text);
        }
        lumadrin::RunSummary kept{BuildOutcome::Finished, 40, 1200, "/g", ""};
        kept.albums = 3;
        QCOMPARE(lumadrin::ui::RunSummaryText(kept, false), U("Hotovo: 1") + nbsp +
                                                                U("240 fotografií v 3 albech (40 nově, 1") +
                                                                nbsp + U("200 beze změny), galerie je v /g"));
        lumadrin::RunSummary cancelled{BuildOutcome::Cancelled, 999, 1, "/g", ""};
        cancelled.photos_planned = 1240;
        QCOMPARE(lumadrin::ui::RunSummaryText(cancelled, false),
                 U("Přerušeno po 1") + nbsp + U("000 z 1") + nbsp + U("240 fotografiích."));
    }
};

QTEST_MAIN(AlbumsTest)
#include "albums_test.moc"
