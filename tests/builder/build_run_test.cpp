/*
 * Tests the gallery build run end to end. Each test fills a scratch source folder with generated
 * JPEG photos and runs BuildGallery into a target folder, mostly through the fixture's Build. It
 * then checks the outcome, the files left in the target and the ordered calls the run made on a
 * RecordingView. The view is also the test's way to cancel: its on_events callback runs on every
 * ProcessPendingEvents call and may set the cancel flag, which the run reads through
 * CancelRequested. RebuildTest builds on the fixture and compares a rebuild that reuses images
 * against a full build of a copy of the same target.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "builder/build_record.h"
#include "builder/build_run.h"
#include "builder/caption_table.h"
#include "builder/jpeg_codec.h"
#include "builder/run_journal.h"
#include "builder/source_list.h"
#include "builder/target_locked.h"
#include "exif/exif_fixture.h"
#include "exif/photo_orientation.h"
#include "php/php_scripts.h"
#include "platform/cp1250.h"
#include "platform/folder_lock.h"
#include "platform/regional.h"
#include "platform/text_file.h"
#include "settings/page_vocabulary.h"
#include "settings/settings_file.h"
#include "support/jpeg_fixture.h"
#include "support/test_support.h"

namespace lumadrin {
namespace {

using test::CrLfLines;
using test::ReadFile;
using test::ScratchFolder;
using test::Tree;
using test::WriteFile;

// Records every call of the run in order; a test may act when the run lets events through.
class RecordingView : public BuildRunView {
  public:
    // Records "running" for RunState::Running and "idle" for any other state. Tests compare these
    // entries with the first and the later calls of a run.
    void SetRunState(RunState state) override { Record(state == RunState::Running ? "running" : "idle"); }
    void SetProgressRange(int count) override { Record("range " + std::to_string(count)); }
    void SetProgressPosition(int position) override { Record("position " + std::to_string(position)); }
    void SetStatusText(const std::string& text) override { Record("status " + text); }
    // Returns the flag exactly as the test set it. Only ClearCancelRequest resets it, so a cancel
    // set after the run's last poll is still set when the run has ended.
    bool CancelRequested() override { return cancel; }
    void ClearCancelRequest() override {
        cancel = false;
        Record("clear cancel");
    }
    // Records the call and then passes on_events the number of these calls so far, counting from
    // 1. Tests treat that number as the count of images done: done == 3 arrives with the third
    // image's events.
    void ProcessPendingEvents() override {
        Record("events");
        if (on_events) on_events(++images_done);
    }
    void ShowWarning(const std::string& text) override { Record("warning " + text); }
    void ShowError(const std::string& text) override { Record("error " + text); }
    void OpenInBrowser(const std::filesystem::path& file) override { Record("open " + file.string()); }
    // Keeps the summary instead of recording a call, so the call lists that tests compare never
    // contain it.
    void RunEnded(const RunSummary& ended) override { summary = ended; }

    void Record(std::string call) { calls.push_back(std::move(call)); }
    bool Called(const std::string& call) const {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }

    // Every view call in the order it came, as text. Tests compare it whole, by its last entries,
    // or search it through Called.
    std::vector<std::string> calls;
    RunSummary summary;
    bool cancel = false;
    // Counts ProcessPendingEvents calls, not images. It is reset only when the whole view is
    // replaced with a new RecordingView.
    int images_done = 0;
    // Optional hook. When it is empty, ProcessPendingEvents only records the call.
    std::function<void(int)> on_events;
};

class BuildRunTest : public ::testing::Test {
  protected:
    // Gives every test a source folder and a target folder under one scratch folder, a default
    // page vocabulary and a fixed date. The two sizes are stored as text, because the run parses
    // them itself and reports text that is not a number (see
    // SizeSettingsAreCheckedBeforeAnythingIsWritten).
    BuildRunTest() {
        std::filesystem::create_directories(source);
        std::filesystem::create_directories(target);
        WritePageWordDefaults(folder / "jazyk.ini");
        environment.vocabulary_path = folder / "jazyk.ini";
        environment.date = "14.12.2026";
        settings.zdrojcesta = source.string();
        settings.cilcesta = target.string();
        settings.velikostobrazku = "40";
        settings.velikostnahledu = "20";
    }

    // Writes a generated 3-channel texture of the given size, 48 x 32 by default, as a JPEG under
    // the UTF-8 name.
    void AddPhoto(const std::string& utf8_name, int width = 48, int height = 32) {
        WriteFile(source / utf8_name, test::Encode(test::Texture(width, height, 3)));
    }
    // Names the photos p0.jpg to p{count-1}.jpg. A second call overwrites the same names rather
    // than adding new ones.
    void AddPhotos(int count) {
        for (int i = 0; i < count; ++i) AddPhoto("p" + std::to_string(i) + ".jpg");
    }

    // Reads the source folder again on every call, so files changed between builds are seen.
    // Captions are seeded only while the table is empty, so they carry over from one Build to the
    // next; tests that change the set of photos call captions.Clear() first.
    BuildOutcome Build() {
        images.Read(source, FileNameCollator("C"));
        if (!captions.HasEntries()) SeedCaptionTable(captions, images);
        return BuildGallery(settings, images, captions, view, environment);
    }

    // Splits the page into lines at CRLF. Index checks such as first[33] depend on the exact
    // layout of the page template.
    std::vector<std::string> Page(const std::string& name) { return CrLfLines(ReadFile(target / name)); }
    bool Exists(const std::string& relative) { return std::filesystem::exists(target / relative); }

    ScratchFolder folder;
    std::filesystem::path source = folder / "fotky";
    std::filesystem::path target = folder / "galerie";
    GallerySettings settings;
    SourceImageList images;
    CaptionTable captions;
    RecordingView view;
    BuildEnvironment environment;
};

// Covers both an empty path and a folder that does not exist. Each must call only running, the
// warning and idle, and the target must stay empty.
TEST_F(BuildRunTest, UnusableTargetWarnsAndWritesNothing) {
    AddPhotos(1);
    for (std::string bad : {std::string(), (folder / "missing").string()}) {
        settings.cilcesta = bad;
        view.calls.clear();
        EXPECT_EQ(Build(), BuildOutcome::TargetUnusable);
        // An empty path gets the message without a path. A missing folder gets the message
        // followed by the path.
        const std::string message = bad.empty() ? Cz("Cesta není platná.") : Cz("Cesta není platná: ") + bad;
        std::vector<std::string> expected = {"running", "warning " + message, "idle"};
        EXPECT_EQ(view.calls, expected);
    }
    EXPECT_TRUE(std::filesystem::is_empty(target));
}

// Two photos whose names differ in case. Their derived files are lowercase, and with otevrit set
// the run ends by opening index.html.
TEST_F(BuildRunTest, FinishedRunWritesTheWholeGalleryInOrder) {
    AddPhoto("B.JPG");
    AddPhoto("a.jpg", 30, 60);
    settings.otevrit = true;
    EXPECT_EQ(Build(), BuildOutcome::Finished);
    for (auto file : {"original/a.jpg", "original/b.jpg", "nahled/a.jpg", "nahled/b.jpg", "index.html",
                      "stylzfk.css", "popisky.txt", "nastaveni.ini"})
        EXPECT_TRUE(Exists(file)) << file;
    EXPECT_TRUE(std::filesystem::is_directory(target / "diskuse"));
    EXPECT_TRUE(std::filesystem::is_empty(target / "diskuse"));  // discussion on, PHP off
    // Progress runs 0 and 1 over a range of 2, then goes back to 0 with an empty status before
    // idle. The expected list puts a.jpg before B.JPG.
    std::vector<std::string> expected = {
        "running",    "range 2",    "position 0",   "status a.jpg",
        "events",     "position 1", "status B.JPG", "events",
        "position 0", "status ",    "idle",         "open " + (target / "index.html").string()};
    EXPECT_EQ(view.calls, expected);

    auto page = Page("index.html");
    auto link =
        std::find_if(page.begin(), page.end(), [](auto& l) { return l.find("woknosobrazkem('") != l.npos; });
    ASSERT_NE(link, page.end());
    // a.jpg is 30 x 60, so its large image fits 40 as 20 x 40 (30 * 40 / 60 = 20), which are the
    // last two arguments. The thumbnail is drawn 20 x 20.
    EXPECT_EQ(*link,
              "<a onclick=\"woknosobrazkem('original/a.jpg','a','20','40');\"><img class=\"nahled\" "
              "src=\"nahled/a.jpg\" width=\"20\" height=\"20\" alt=\"a\"></a>");
    auto decoded = test::Decode(ReadFile(target / "nahled/b.jpg"));
    EXPECT_EQ(decoded.image.width, 20);

    // The nastaveni.ini copied into the target must be byte for byte what SaveSettings writes for
    // the same settings.
    ScratchFolder other;
    SaveSettings(other / "expected.ini", settings);
    EXPECT_EQ(ReadFile(target / "nastaveni.ini"), ReadFile(other / "expected.ini"));
}

// Seven photos on a 2 x 3 grid give six cells on index.html, one cell on strana1.html, and no
// strana2.html.
TEST_F(BuildRunTest, PagesSplitByRowsTimesColumns) {
    AddPhotos(7);
    settings.radky = 2;
    settings.sloupce = 3;
    ASSERT_EQ(Build(), BuildOutcome::Finished);
    auto first = Page("index.html");
    auto second = Page("strana1.html");
    EXPECT_EQ(std::count(first.begin(), first.end(), "<td align=\"center\">"), 6);
    EXPECT_EQ(std::count(second.begin(), second.end(), "<td align=\"center\">"), 1);
    EXPECT_EQ(first[33], "<a href=\"strana1.html\">2</a> | ");
    EXPECT_NE(std::find(first.begin(), first.end(), Cz("Stránka 1")), first.end());
    EXPECT_NE(std::find(second.begin(), second.end(), Cz("Stránka 2")), second.end());
    EXPECT_FALSE(Exists("strana2.html"));

    // With p6 gone, six photos fit one page. strana1.html is deleted by hand, so its absence
    // afterwards shows the run did not write it again, and the single page carries no navigation
    // bar.
    std::filesystem::remove(source / "p6.jpg");
    std::filesystem::remove(target / "strana1.html");
    ASSERT_EQ(Build(), BuildOutcome::Finished);
    EXPECT_FALSE(Exists("strana1.html"));  // six images fit one page
    auto only = Page("index.html");
    EXPECT_EQ(std::count(only.begin(), only.end(), "<div class=\"nbar\">"), 0);

    // With vicestranek off, all seven photos go on index.html in one table, whatever the rows
    // setting says.
    settings.vicestranek = false;
    AddPhotos(7);
    ASSERT_EQ(Build(), BuildOutcome::Finished);
    auto single = Page("index.html");
    EXPECT_EQ(std::count(single.begin(), single.end(), "<td align=\"center\">"), 7);
    EXPECT_EQ(std::count(single.begin(), single.end(), "</tr><tr>"), 3);
}

// With no photos at all, the run still finishes. The table holds an empty row, and popisky.txt and
// the style sheet are still written.
TEST_F(BuildRunTest, NoImagesGiveAnEmptyTableAndTheOtherFiles) {
    ASSERT_EQ(Build(), BuildOutcome::Finished);
    auto page = Page("index.html");
    auto table = std::find(page.begin(), page.end(), "<table width=\"100%\" border=\"0\">");
    ASSERT_NE(table, page.end());
    EXPECT_EQ(*(table + 1), "</tr>");
    EXPECT_EQ(*(table + 2), "</table>");
    EXPECT_EQ(ReadFile(target / "popisky.txt"), "~\r\n");
    EXPECT_TRUE(Exists("stylzfk.css"));
}

// Pages are moved into place only when a run finishes: a cancelled first build leaves the images it made and
// no page at all (a later build completes it), and no scratch file.
TEST_F(BuildRunTest, CancelDuringTheThirdImageKeepsItsImagesAndWritesNoPage) {
    // Cancel is requested during the third image's events. The first three images must exist and
    // the fourth and fifth must not.
    AddPhotos(5);
    view.on_events = [&](int done) {
        if (done == 3) view.cancel = true;
    };
    EXPECT_EQ(Build(), BuildOutcome::Cancelled);
    for (int i = 0; i < 5; ++i) {
        const std::string name = "p" + std::to_string(i) + ".jpg";
        EXPECT_EQ(Exists("original/" + name), i < 3) << name;
        EXPECT_EQ(Exists("nahled/" + name), i < 3) << name;
    }
    // No page, style sheet, data file, settings copy or .tmp scratch file may remain after the
    // cancel.
    EXPECT_FALSE(Exists("index.html"));
    for (const auto& entry : std::filesystem::directory_iterator(target))
        EXPECT_FALSE(entry.path().filename().string().ends_with(".tmp")) << entry.path();
    EXPECT_FALSE(Exists("stylzfk.css"));
    EXPECT_FALSE(Exists("popisky.txt"));
    EXPECT_FALSE(Exists("nastaveni.ini"));
    // The run clears the request it acted on. Its last calls are the clear, idle, and progress and
    // status reset after idle.
    EXPECT_FALSE(view.cancel);
    std::vector<std::string> tail(view.calls.end() - 5, view.calls.end());
    std::vector<std::string> expected = {"events", "clear cancel", "idle", "position 0", "status "};
    EXPECT_EQ(tail, expected);
}

// The cancel comes during the events of the last of two images, when the run no longer polls it.
// The run finishes and leaves the flag set.
TEST_F(BuildRunTest, CancelAfterTheLastPollDoesNotStopTheRun) {
    AddPhotos(2);
    view.on_events = [&](int done) {
        if (done == 2) view.cancel = true;
    };
    EXPECT_EQ(Build(), BuildOutcome::Finished);
    EXPECT_TRUE(view.cancel);  // left for the next run to see
}

// p1 is cut in half. The error carries the decoder's own text, and the run stops after p0.
TEST_F(BuildRunTest, CorruptPhotoEndsTheRunWithTheDecodersMessage) {
    AddPhotos(3);
    std::string bytes = ReadFile(source / "p1.jpg");
    WriteFile(source / "p1.jpg", bytes.substr(0, bytes.size() / 2));
    EXPECT_EQ(Build(), BuildOutcome::Failed);
    auto error =
        std::find_if(view.calls.begin(), view.calls.end(), [](auto& c) { return c.rfind("error ", 0) == 0; });
    ASSERT_NE(error, view.calls.end());
    EXPECT_EQ(*error,
              "error " + Cz("Fotografie p1.jpg je poškozená a nejde přečíst: Premature end of JPEG file"));
    // After the error the run resets progress and status and then goes idle. p0's large image
    // stays, while p1's large image, the style sheet and the page are never written.
    std::vector<std::string> tail(view.calls.end() - 4, view.calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{*error, "position 0", "status ", "idle"}));
    EXPECT_TRUE(Exists("original/p0.jpg"));
    EXPECT_FALSE(Exists("original/p1.jpg"));
    EXPECT_FALSE(Exists("stylzfk.css"));
    EXPECT_FALSE(Exists("index.html"));
}

// Every case must fail before the target gets a single file. The cases are text that is not a
// number in either size (the "4O" holds a letter O), a thumbnail of 0, a negative large size, and
// 70000, which is above the 65500 limit named in the message.
TEST_F(BuildRunTest, SizeSettingsAreCheckedBeforeAnythingIsWritten) {
    AddPhotos(1);
    struct Case {
        std::string large, thumbnail, message;
    } cases[] = {
        {"40", "abc", "'abc' is not a valid integer value"},
        {"4O", "20", "'4O' is not a valid integer value"},
        {"40", "0", Cz("Velikost náhledu musí být kladné celé číslo.")},
        {"-5", "20", Cz("Velikost obrázku musí být kladné celé číslo.")},
        {"70000", "20",
         Cz("Velikost obrázku 70000 bodů je mimo rozsah, který dovoluje formát JPEG (1 až 65500).")},
    };
    for (const auto& c : cases) {
        settings.velikostobrazku = c.large;
        settings.velikostnahledu = c.thumbnail;
        view.calls.clear();
        EXPECT_EQ(Build(), BuildOutcome::Failed);
        EXPECT_TRUE(view.Called("error " + c.message)) << c.message;
        EXPECT_TRUE(std::filesystem::is_empty(target));
    }
}

// The source is pointed at the target's own original or nahled folder. The run must refuse it and
// leave the photo already there byte for byte unchanged.
TEST_F(BuildRunTest, PhotosInsideTheGallerysOwnFoldersAreNeverOverwritten) {
    for (const char* own : {"original", "nahled"}) {
        std::filesystem::create_directories(target / own);
        WriteFile(target / own / "p.jpg", test::Encode(test::Texture(48, 32, 3)));
        const std::string photo = ReadFile(target / own / "p.jpg");
        settings.zdrojcesta = (target / own).string();
        view.calls.clear();
        EXPECT_EQ(Build(), BuildOutcome::Failed) << own;
        EXPECT_TRUE(view.Called("error " +
                                Cz("Zdrojová složka nesmí být složkou original ani nahled cílové galerie.")));
        EXPECT_EQ(ReadFile(target / own / "p.jpg"), photo);
    }
}

// Rows are set out of name order. Each caption must reach its photo by name, not by row.
TEST_F(BuildRunTest, EachImageGetsItsOwnCaptionAndLabel) {
    AddPhoto("a.jpg");
    AddPhoto("b.jpg");
    AddPhoto("c.jpg");
    captions.SetRow(1, "c.jpg", "Cé");
    captions.SetRow(2, "a.jpg", "A very long caption that will be cut");
    captions.SetRow(3, "b.jpg", "");
    settings.velikostnahledu = "40";  // labels of 5 bytes
    ASSERT_EQ(Build(), BuildOutcome::Finished);
    auto page = Page("index.html");
    auto has = [&](const std::string& line) {
        return std::find(page.begin(), page.end(), line) != page.end();
    };
    // A thumbnail size of 40 limits labels to 5 bytes. "A very long…" becomes its first five bytes
    // "A ver" followed by "...".
    EXPECT_TRUE(has("<span class=\"popisek\">A ver...</span>"));
    EXPECT_TRUE(has("<span class=\"popisek\">b.jpg</span>"));  // an empty caption falls back to the name
    EXPECT_TRUE(has("<span class=\"popisek\">Cé</span>"));
}

// Abc.JPG and abc.jpg both map to original/abc.jpg, so exactly one large image must exist.
TEST_F(BuildRunTest, NamesDifferingOnlyInCaseShareTheirDerivedFiles) {
    AddPhoto("Abc.JPG", 64, 32);
    AddPhoto("abc.jpg", 32, 64);
    ASSERT_EQ(Build(), BuildOutcome::Finished);
    std::vector<std::string> originals;
    for (const auto& entry : std::filesystem::directory_iterator(target / "original"))
        originals.push_back(entry.path().filename().string());
    EXPECT_EQ(originals, std::vector<std::string>{"abc.jpg"});
}

// The derived files keep the name's file system bytes in lowercase. The page and popisky.txt hold
// the name in Windows-1250, built here by Cz.
TEST_F(BuildRunTest, CzechNamesStayFileSystemBytesOnDiskAndWindows1250InPages) {
    AddPhoto("Dovolená.JPG");
    ASSERT_EQ(Build(), BuildOutcome::Finished);
    EXPECT_TRUE(Exists("original/dovolená.jpg"));
    EXPECT_TRUE(Exists("nahled/dovolená.jpg"));
    EXPECT_NE(ReadFile(target / "index.html").find(Cz("src=\"nahled/dovolená.jpg\"")), std::string::npos);
    EXPECT_EQ(ReadFile(target / "popisky.txt"), Cz("Dovolená.JPG~Dovolená\r\n"));
}

// With PHP and EXIF on and two workers, exif_line runs on worker threads. The stub therefore
// records under a mutex, and the list is sorted before the comparison because the order between
// workers varies.
TEST_F(BuildRunTest, PhpModeReadsEachExifLineOnceForTheLinkAndTheDataFile) {
    AddPhoto("a.jpg");
    AddPhoto("Č.jpg");
    settings.php = true;
    settings.exif = true;
    std::mutex mutex;
    std::vector<std::filesystem::path> exif_read;  // on the workers
    environment.workers = 2;
    environment.exif_line = [&](const GallerySettings&, const std::filesystem::path& photo) {
        std::lock_guard lock(mutex);
        exif_read.push_back(photo);
        return std::string("ISO: 100;");
    };
    // Stands in for the real PHP script writer, so the test can check that the file it writes ends
    // up in the target.
    environment.write_php_scripts = [&](const std::filesystem::path& where, const GallerySettings&) {
        WriteBinaryFile(where / "zobraz.php", "<?php ?>");  // as the scripts are written
    };
    ASSERT_EQ(Build(), BuildOutcome::Finished);
    std::sort(exif_read.begin(), exif_read.end());
    // Each photo's EXIF line must be read exactly once, even though it goes into both the page
    // link and popisky.txt.
    EXPECT_EQ(exif_read,
              (std::vector<std::filesystem::path>{source / "a.jpg", source / "Č.jpg"}));  // once each
    EXPECT_EQ(ReadFile(target / "zobraz.php"), "<?php ?>");
    // Each photo gets a discussion file named after it. The file begins with the same 404 guard
    // line that the record file uses.
    EXPECT_EQ(ReadFile(target / "diskuse" / "a_2ejpg.php"), "<?php http_response_code(404); exit; ?>\n0\r\n");
    EXPECT_EQ(ReadFile(target / "diskuse" / "_c8_2ejpg.php"),
              "<?php http_response_code(404); exit; ?>\n0\r\n");
    auto html = ReadFile(target / "index.html");
    // The link passes the index (uk=0), the caption, the title, the return page and the EXIF line
    // with a leading ';'.
    EXPECT_NE(html.find("<a href=\"./zobrazg.php?uk=0&popis=a&dalsi=0&nadpis=Moje fotogalerie"
                        "&navrat=index.html&exif=;ISO: 100;&diskuse=1\"><img"),
              std::string::npos);
    EXPECT_EQ(ReadFile(target / "popisky.txt"), Cz("a.jpg~a~ISO: 100;\r\nČ.jpg~Č~ISO: 100;\r\n"));
}

// Ignores SIGXFSZ, so a write past RLIMIT_FSIZE fails with an error instead of killing the test
// process. Both the limit and the handler are restored right after Build, before any assertion
// writes.
TEST_F(BuildRunTest, FailedWriteEndsTheRunAsAFailure) {
    AddPhotos(2);
    struct sigaction ignore {
    }, saved{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &saved);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // With a 600-byte limit a page's first lines can be written but a later write fails. The run
    // must report the failure and stop before writing the style sheet.
    small.rlim_cur = 600;  // a page head fits; the first cell does not
    setrlimit(RLIMIT_FSIZE, &small);
    BuildOutcome outcome = Build();
    setrlimit(RLIMIT_FSIZE, &old);
    sigaction(SIGXFSZ, &saved, nullptr);
    EXPECT_EQ(outcome, BuildOutcome::Failed);
    auto error =
        std::find_if(view.calls.begin(), view.calls.end(), [](auto& c) { return c.rfind("error ", 0) == 0; });
    ASSERT_NE(error, view.calls.end());
    EXPECT_NE(error->find(Cz("Nelze zapsat do souboru ")), std::string::npos) << *error;
    EXPECT_FALSE(Exists("stylzfk.css"));
}

// Every name the build writes, each a link to a file outside the target: the build replaces the links by its
// files and not one byte outside the target changes.
TEST_F(BuildRunTest, NothingIsWrittenThroughALinkStandingWhereAFileGoes) {
    // Every output name, including the record file, is set up as a symbolic link to its own file
    // outside the target. A 1 x 1 grid with two photos gives two pages, and the real PHP writer
    // runs with a vocabulary file that does not exist.
    AddPhotos(2);
    settings.php = true;
    settings.radky = 1;
    settings.sloupce = 1;  // index.html and strana1.html
    environment.write_php_scripts = [](const std::filesystem::path& where, const GallerySettings& s) {
        WritePhpScripts(where, s, where / "missing-vocabulary.ini");
    };
    const std::filesystem::path outside = folder / "venku";
    std::filesystem::create_directories(outside);
    std::filesystem::create_directories(target / "original");
    std::filesystem::create_directories(target / "nahled");
    std::filesystem::create_directories(target / "diskuse");
    const char* outputs[] = {"index.html",         "strana1.html",         "stylzfk.css",
                             "popisky.txt",        "nastaveni.ini",        "zobrazg.php",
                             "zobraz.php",         "vlozit.php",           "diskuse/.htaccess",
                             "diskuse/index.html", "diskuse/p0_2ejpg.php", "original/p0.jpg",
                             "nahled/p1.jpg",      ".lumadrin-zaznam.php"};
    int n = 0;
    for (const char* name : outputs) {
        const auto precious = outside / ("soubor" + std::to_string(n++));
        WriteFile(precious, "precious " + std::string(name));
        std::filesystem::create_symlink(precious, target / name);
    }
    // The folder outside must be unchanged after the run. Each output name must then be a regular
    // file itself: symlink_status does not follow a link.
    const auto before = Tree(outside);
    ASSERT_EQ(Build(), BuildOutcome::Finished) << ::testing::PrintToString(view.calls);
    EXPECT_EQ(Tree(outside), before);
    for (const char* name : outputs) {
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(target / name))) << name;
    }
}

// original/, nahled/ or diskuse/ being a link (or a file) is refused before anything is written.
TEST_F(BuildRunTest, AGalleryFolderThatIsALinkIsRefused) {
    // For each gallery folder in turn, the target is recreated with that folder as a directory
    // link to the outside. The run must fail with the message naming that path.
    AddPhotos(1);
    const std::filesystem::path outside = folder / "venku";
    std::filesystem::create_directories(outside);
    WriteFile(outside / "p0.jpg", "precious");
    for (const char* own : {"original", "nahled", "diskuse"}) {
        std::filesystem::remove_all(target);
        std::filesystem::create_directories(target);
        std::filesystem::create_directory_symlink(outside, target / own);
        view.calls.clear();
        EXPECT_EQ(Build(), BuildOutcome::Failed) << own;
        EXPECT_TRUE(view.Called("error " + Cz("Složka galerie ") + (target / own).string() +
                                Cz(" je symbolický odkaz nebo soubor, ne složka. Galerie nezapisuje přes "
                                   "odkazy ani mimo cílovou složku; odstraňte ji nebo zvolte jinou cílovou "
                                   "složku.")))
            << ::testing::PrintToString(view.calls);
        // The outside folder must still hold only its one file, and the target nothing but the
        // link.
        EXPECT_EQ(Tree(outside), (std::map<std::string, std::string>{{"p0.jpg", "precious"}}));
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(target), {}), 1) << own;
    }
}

// A run that fails or is cancelled while rebuilding leaves the earlier gallery's pages and data files byte
// for byte as they were, and no scratch file.
TEST_F(BuildRunTest, AFailedOrCancelledRebuildKeepsTheEarlierPages) {
    // Five photos on a 1 x 2 grid give three pages, so strana2.html exists to be checked.
    AddPhotos(5);
    settings.radky = 1;
    settings.sloupce = 2;
    ASSERT_EQ(Build(), BuildOutcome::Finished);
    // Takes only the top-level files of the target, leaving out the record, so that the images a
    // failed run may have made do not count.
    auto text_files = [this] {
        std::map<std::string, std::string> files;
        for (auto& [name, bytes] : Tree(target))
            if (name.find('/') == std::string::npos && !name.starts_with(".lumadrin-zaznam"))
                files[name] = bytes;
        return files;
    };
    const auto earlier = text_files();
    ASSERT_EQ(earlier.count("strana2.html"), 1u);
    const std::string good = ReadFile(source / "p3.jpg");
    // The cases are a photo cut short, which fails, and a cancel after the second image. The view
    // is replaced in each round so the first case carries no cancel hook.
    settings.velikostobrazku = "44";  // every page changes
    struct Case {
        const char* what;
        std::function<void()> arrange;
        BuildOutcome outcome;
    } cases[] = {
        {"photo 4 cut short", [&] { WriteFile(source / "p3.jpg", good.substr(0, good.size() / 2)); },
         BuildOutcome::Failed},
        {"cancelled after 2",
         [&] {
             // Puts the whole photo back first, so the second case is cancelled rather than
             // failed.
             WriteFile(source / "p3.jpg", good);
             view.on_events = [&](int done) {
                 if (done == 2) view.cancel = true;
             };
         },
         BuildOutcome::Cancelled},
    };
    for (const Case& c : cases) {
        view = RecordingView();
        c.arrange();
        EXPECT_EQ(Build(), c.outcome) << c.what;
        EXPECT_EQ(text_files(), earlier) << c.what;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(target))
            EXPECT_FALSE(entry.path().filename().string().ends_with(".tmp"))
                << entry.path() << ", " << c.what;
    }
}

// An empty gallery never replaces one with photos; an empty target still gets one.
TEST_F(BuildRunTest, AnEmptyGalleryNeverReplacesOneWithPhotos) {
    // The cases run one after another on the same source. Each leaves no photo that can be in the
    // gallery: none at all, then only subfolders, then only a name Windows-1250 cannot hold.
    AddPhotos(2);
    ASSERT_EQ(Build(), BuildOutcome::Finished);
    const auto earlier = Tree(target);
    struct Case {
        const char* what;
        std::function<void()> arrange;
    } cases[] = {
        {"no photo left",
         [&] { std::filesystem::remove_all(source / "p0.jpg"), std::filesystem::remove(source / "p1.jpg"); }},
        {"subfolders only", [&] { std::filesystem::create_directories(source / "2025" / "Hory"); }},
        {"a name Windows-1250 cannot hold", [&] { AddPhoto("照片.jpg"); }},
    };
    for (const Case& c : cases) {
        // Captions are cleared so they are seeded from the new list. Each case must fail with the
        // empty-gallery message and leave the target exactly as it was.
        c.arrange();
        captions.Clear();
        view = RecordingView();
        EXPECT_EQ(Build(), BuildOutcome::Failed) << c.what;
        EXPECT_TRUE(view.Called("error " + EmptyGalleryMessage(target)))
            << ::testing::PrintToString(view.calls);
        EXPECT_EQ(Tree(target), earlier) << c.what;
    }
    // Into an empty target, a build with no photo still finishes and writes index.html.
    std::filesystem::remove_all(target);
    std::filesystem::create_directories(target);
    EXPECT_EQ(Build(), BuildOutcome::Finished);
    EXPECT_TRUE(Exists("index.html"));
}

// After a finished run the gallery holds what the plan holds: images of photos that left it and pages past
// its end go, as far as this program wrote them; a file the user put there and the discussion files stay.
TEST_F(BuildRunTest, WhatLeftTheGalleryIsRemovedButNothingOfTheUsers) {
    // Five photos on a 1 x 2 grid give three pages. The user's own files are added afterwards, and
    // Kostel.jpg then leaves the source.
    AddPhotos(4);
    AddPhoto("Kostel.jpg");
    settings.php = true;
    settings.radky = 1;
    settings.sloupce = 2;  // three pages
    ASSERT_EQ(Build(), BuildOutcome::Finished);
    ASSERT_TRUE(Exists("strana2.html"));
    WriteFile(target / "original" / "moje.jpg", "mine");
    WriteFile(target / "strana9.html", "mine too");
    std::filesystem::remove(source / "Kostel.jpg");
    // Four photos on a 1 x 3 grid give two pages. strana2.html must go while strana1.html stays,
    // and the discussion file of the removed photo is kept.
    settings.sloupce = 3;  // two pages
    captions.Clear();
    ASSERT_EQ(Build(), BuildOutcome::Finished);
    EXPECT_FALSE(Exists("original/kostel.jpg"));
    EXPECT_FALSE(Exists("nahled/kostel.jpg"));
    EXPECT_FALSE(Exists("strana2.html"));
    EXPECT_TRUE(Exists("strana1.html"));
    EXPECT_EQ(ReadFile(target / "original" / "moje.jpg"), "mine");
    EXPECT_EQ(ReadFile(target / "strana9.html"), "mine too");
    EXPECT_TRUE(Exists("diskuse/kostel_2ejpg.php"));
}

// A dangling or looping link named like a photo is left out with the reason, not a refusal of the build.
TEST_F(BuildRunTest, LinksThatLeadNowhereAreLeftOut) {
    // One link points at a file that does not exist and one points at itself. Both are left out
    // with the same reason in a single warning, and p0 is built.
    AddPhotos(1);
    std::filesystem::create_symlink(folder / "nowhere.jpg", source / "dangling.jpg");
    std::filesystem::create_symlink(source / "loop.jpg", source / "loop.jpg");
    ASSERT_EQ(Build(), BuildOutcome::Finished) << ::testing::PrintToString(view.calls);
    EXPECT_TRUE(view.Called("warning " + Cz("Tyto fotografie v galerii nebudou:\ndangling.jpg: odkaz nikam "
                                            "nevede\nloop.jpg: odkaz nikam nevede")))
        << ::testing::PrintToString(view.calls);
    EXPECT_TRUE(Exists("original/p0.jpg"));
}

// A photo with stray bytes before its end marker is whole: it is made as a plain decode shows it and listed
// at the end. A damaged photo ends the run, or with vynechat is left out of every file of the gallery.
TEST_F(BuildRunTest, RecoverablePhotosAreBuiltAndDamagedOnesMayBeLeftOut) {
    // Sixteen bytes are inserted before the last two bytes of p1, which are the JPEG end-of-image
    // marker.
    AddPhotos(4);
    settings.php = true;
    settings.radky = 1;
    settings.sloupce = 2;
    const std::string good = ReadFile(source / "p1.jpg");
    std::string stray = good;
    stray.insert(stray.size() - 2, std::string(16, '\x12'));  // more than libjpeg reads ahead
    WriteFile(source / "p1.jpg", stray);
    // The stray bytes give exactly one warning. It has the libjpeg text for bytes before marker
    // 0xd9 and is shown in the run's warning.
    ASSERT_EQ(Build(), BuildOutcome::Finished) << ::testing::PrintToString(view.calls);
    ASSERT_EQ(view.summary.warnings.size(), 1u);
    EXPECT_TRUE(view.summary.warnings[0].starts_with("p1.jpg: Corrupt JPEG data: "))
        << view.summary.warnings[0];
    EXPECT_TRUE(view.summary.warnings[0].ends_with(" extraneous bytes before marker 0xd9"));
    EXPECT_TRUE(view.Called("warning " +
                            Cz("U těchto fotografií hlásila knihovna JPEG drobné vady; v galerii "
                               "jsou tak, jak jdou přečíst:\n") +
                            view.summary.warnings[0]));
    // After the clean photo is put back, the large image made from it must equal the one made with
    // the stray bytes, and no warning may remain.
    const std::string with_stray = ReadFile(target / "original/p1.jpg");
    WriteFile(source / "p1.jpg", good);
    ASSERT_EQ(Build(), BuildOutcome::Finished);
    EXPECT_EQ(ReadFile(target / "original/p1.jpg"), with_stray);
    EXPECT_TRUE(view.summary.warnings.empty());

    // p1 is cut short and p2 is not a JPEG at all. Without vynechat the run fails; with it both
    // are listed as damaged, in list order, with their reasons.
    WriteFile(source / "p1.jpg", good.substr(0, good.size() / 2));
    WriteFile(source / "p2.jpg", "no photo at all");
    ASSERT_EQ(Build(), BuildOutcome::Failed);
    settings.vynechat = true;
    ASSERT_EQ(Build(), BuildOutcome::Finished);
    ASSERT_EQ(view.summary.damaged.size(), 2u);
    EXPECT_EQ(view.summary.damaged[0].name, "p1.jpg");
    EXPECT_EQ(view.summary.damaged[0].reason, "Premature end of JPEG file");
    EXPECT_EQ(view.summary.damaged[1].name, "p2.jpg");
    EXPECT_TRUE(view.Called("warning " +
                            Cz("Tyto poškozené fotografie v galerii nejsou:\np1.jpg: Premature end "
                               "of JPEG file\np2.jpg: ") +
                            view.summary.damaged[1].reason));
    // The gallery holds p0 and p3 on one page, numbered 0 and 1, and so do popisky.txt and the images.
    EXPECT_FALSE(Exists("strana1.html"));
    const std::string page = ReadFile(target / "index.html");
    EXPECT_NE(page.find("zobrazg.php?uk=1&popis=p3"), std::string::npos);
    EXPECT_EQ(page.find("p1.jpg"), std::string::npos);
    EXPECT_EQ(ReadFile(target / "popisky.txt"), "p0.jpg~p0\r\np3.jpg~p3\r\n");
    EXPECT_FALSE(Exists("original/p1.jpg"));
    EXPECT_FALSE(Exists("nahled/p2.jpg"));

    // Nothing but damaged photos: the gallery there stays.
    const auto earlier = Tree(target);
    // Once every photo is damaged, even with vynechat the run fails rather than leave an empty
    // gallery, and the target stays as it was.
    WriteFile(source / "p0.jpg", "x");
    WriteFile(source / "p3.jpg", "y");
    EXPECT_EQ(Build(), BuildOutcome::Failed);
    EXPECT_EQ(Tree(target), earlier);
}

// A photo whose header declares a size that decoding it would need more memory for than the budget is refused
// before libjpeg allocates anything, and is then a damaged photo like any other: it ends the run, naming the
// photo, or with vynechat is left out.
TEST_F(BuildRunTest, APhotoBeyondTheDecodeMemoryBudgetIsLeftOutLikeADamagedOne) {
    // The photo holds real 32 x 24 data, but its header is rewritten to declare 65000 x 65000. It
    // is encoded progressively.
    AddPhotos(2);
    WriteFile(
        source / "obri.jpg",
        test::WithDeclaredSize(test::Encode(test::Texture(32, 24, 3), {.progressive = true}), 65000, 65000));
    const std::string reason =
        Cz("fotografie udává rozměr 65000 x 65000 bodů a její dekódování by potřebovalo "
           "12090 MiB paměti, víc než povolený 1 GiB.");
    // Without vynechat the refusal ends the run, with the reason in the damaged-photo message, and
    // no page is written.
    EXPECT_EQ(Build(), BuildOutcome::Failed);
    EXPECT_TRUE(view.Called("error " + Cz("Fotografie obri.jpg je poškozená a nejde přečíst: ") + reason))
        << ::testing::PrintToString(view.calls);
    EXPECT_FALSE(Exists("index.html"));

    // With vynechat the photo is listed as damaged with the same reason. The two good photos
    // become the only lines of popisky.txt.
    settings.vynechat = true;
    ASSERT_EQ(Build(), BuildOutcome::Finished);
    ASSERT_EQ(view.summary.damaged.size(), 1u);
    EXPECT_EQ(view.summary.damaged[0].name, "obri.jpg");
    EXPECT_EQ(view.summary.damaged[0].reason, reason);
    EXPECT_EQ(ReadFile(target / "popisky.txt"), "p0.jpg~p0\r\np1.jpg~p1\r\n");
    EXPECT_FALSE(Exists("original/obri.jpg"));
}

// Cancel reaches a run in the middle of one huge photo, with one worker and with several.
TEST_F(BuildRunTest, CancelStopsTheDecodeOfAHugePhoto) {
    // One very large baseline photo, built once and used for both worker counts.
    test::WriteHugeBaselinePhoto(source / "huge.jpg", 65000, std::uintmax_t{3} << 30);
    for (int workers : {1, 2}) {
        environment.workers = workers;
        view = RecordingView();
        // Sets cancel on the third KeepResponsive call, which comes during the huge photo's
        // decode. The run must end as cancelled, clear the flag, and leave no large image of the
        // photo.
        struct CancellingView : RecordingView {
            void KeepResponsive() override {
                if (++polls == 3) cancel = true;
            }
            int polls = 0;
        } cancelling;
        // Calls BuildGallery directly because Build would use the fixture's own view. The list and
        // captions are read again by hand for that reason.
        images.Read(source, FileNameCollator("C"));
        captions.Clear();
        SeedCaptionTable(captions, images);
        EXPECT_EQ(BuildGallery(settings, images, captions, cancelling, environment), BuildOutcome::Cancelled)
            << workers << " workers";
        EXPECT_FALSE(cancelling.cancel);
        EXPECT_FALSE(Exists("original/huge.jpg"));
    }
}

TEST(DecodeMemoryBudgetTest, ADecodeWaitsForMemoryOthersHold) {
    // 70 of 100 units are taken, so the second thread's request for 60 cannot be met from the 30
    // left, and it waits.
    DecodeMemoryBudget budget(100);
    budget.Take(70, {});
    enum State { kStarted, kWaiting, kTaken };
    std::atomic<State> state{kStarted};
    const auto reach = [&](State reached) {
        state = reached;
        state.notify_one();
    };
    // The stop check reports kWaiting the first time Take calls it. The main thread's state.wait
    // returns only once the state has left kStarted.
    std::thread second([&] {
        // Take asks whether to stop only while it waits for memory.
        budget.Take(60, [&] {
            reach(kWaiting);
            return false;
        });
        reach(kTaken);
    });
    state.wait(kStarted);
    EXPECT_EQ(state.load(), kWaiting);
    // Giving back the 70 leaves 100 free, which is enough for the 60, so the waiting Take returns
    // and the thread reaches kTaken.
    budget.Give(70);
    second.join();
    EXPECT_EQ(state.load(), kTaken);
    // A waiting decode that is asked to stop stops.
    EXPECT_THROW(budget.Take(50, [] { return true; }), DecodeStopped);
}

// A finished gallery, then a run that must refuse: the gallery stays byte for byte what it was.
TEST_F(BuildRunTest, RefusedRunsLeaveTheEarlierGalleryAsItWas) {
    // The first build makes the gallery every case must leave intact. The file a-file.jpg serves
    // as a source path that is not a folder.
    AddPhotos(2);
    ASSERT_EQ(Build(), BuildOutcome::Finished);
    const auto earlier = Tree(target);
    WriteFile(folder / "a-file.jpg", "not a folder");

    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::string message;
    } cases[] = {
        {"mistyped source", [&] { settings.zdrojcesta = (folder / "fotkyy").string(); },
         Cz("Zdrojová složka neexistuje: ") + (folder / "fotkyy").string()},
        {"a file as source", [&] { settings.zdrojcesta = (folder / "a-file.jpg").string(); },
         Cz("Zdrojová cesta není složka: ") + (folder / "a-file.jpg").string()},
        {"empty source", [&] { settings.zdrojcesta.clear(); }, ""},
        {"a size that is no number", [&] { settings.velikostnahledu = "1x0"; },
         "'1x0' is not a valid integer value"},
        // The list was read before the photo went: read anew, not built around.
        {"a listed photo gone since", [&] { std::filesystem::remove(source / "p1.jpg"); },
         Cz("Fotografie p1.jpg už ve zdrojové složce není (") + (source / "p1.jpg").string() +
             Cz("). Načtěte seznam fotografií znovu.")},
        // Not one photo of the list can be in the gallery: an empty gallery would replace a good one.
        {"no photo can be in it",
         [&] {
             // Puts a named pipe in place of each photo. Neither can be included, so the gallery
             // would be empty.
             for (const char* name : {"p0.jpg", "p1.jpg"}) {
                 std::filesystem::remove(source / name);
                 mkfifo((source / name).c_str(), 0600);
             }
         },
         Cz("Tyto fotografie v galerii nebudou:\np0.jpg: není obyčejný soubor (je to roura, soket nebo "
            "zařízení)\np1.jpg: není obyčejný soubor (je to roura, soket nebo zařízení)\nGalerie by byla "
            "prázdná, proto nebyla vytvořena.")},
    };
    // Each round writes p0.jpg and p1.jpg again to undo the previous case. It calls BuildGallery
    // on the list read by the first build, so a photo removed since then is still listed. The
    // settings are restored after the round.
    for (const auto& c : cases) {
        const GallerySettings saved = settings;
        for (const char* name : {"p0.jpg", "p1.jpg"}) {
            std::filesystem::remove(source / name);
            AddPhoto(name);
        }
        c.arrange();
        view.calls.clear();
        EXPECT_EQ(BuildGallery(settings, images, captions, view, environment), BuildOutcome::Failed)
            << c.what;
        // The empty-source case checks no message, only that the run fails, ends idle and leaves
        // the target unchanged.
        if (!c.message.empty()) {
            EXPECT_TRUE(view.Called("error " + c.message)) << c.what;
        }
        EXPECT_EQ(view.calls.back(), "idle") << c.what;
        EXPECT_EQ(Tree(target), earlier) << c.what;
        settings = saved;
    }
}

// While this test holds the target's lock, the build fails with the locked-target message and
// changes nothing. Once the lock is released the build finishes and gives its own lock up.
TEST_F(BuildRunTest, ASecondBuildIntoTheSameTargetIsRefusedWhileTheFirstWrites) {
    AddPhotos(2);
    ASSERT_EQ(Build(), BuildOutcome::Finished);
    const auto earlier = Tree(target);
    // Another build holds the target (its lock is per open folder, so one in this process counts too).
    auto other = FolderLock::TryLock(target);
    ASSERT_TRUE(other.has_value());
    view.calls.clear();
    EXPECT_EQ(Build(), BuildOutcome::Failed);
    EXPECT_TRUE(view.Called("error " + TargetLockedMessage(target, {HeldFolder::Where::Target, target})));
    EXPECT_EQ(Tree(target), earlier);
    other.reset();
    EXPECT_EQ(Build(), BuildOutcome::Finished);
    // The run's own lock ends with it.
    EXPECT_TRUE(FolderLock::TryLock(target).has_value());
}

// Three rounds of two builds started together with different titles, each with its own view. Every
// run must finish or be refused by the lock: 2 runs x 3 rounds = 6, so no other failure is
// allowed.
TEST_F(BuildRunTest, TwoRealBuildsIntoOneTargetNeverMixTheirPages) {
    AddPhotos(12);
    settings.vicestranek = false;
    std::atomic<int> finished{0}, refused{0};
    auto run = [&](const std::string& title) {
        GallerySettings mine = settings;
        mine.nazev = title;
        RecordingView quiet;
        switch (BuildGallery(mine, images, captions, quiet, environment)) {
            case BuildOutcome::Finished:
                ++finished;
                break;
            case BuildOutcome::Failed:
                if (quiet.Called("error " + TargetLockedMessage(target, {HeldFolder::Where::Target, target}))) ++refused;
                break;
            default:
                break;
        }
    };
    images.Read(source, FileNameCollator("C"));
    SeedCaptionTable(captions, images);
    for (int round = 0; round < 3; ++round) {
        std::thread first(run, "Prvni"), second(run, "Druha");
        first.join();
        second.join();
        // The page must hold exactly one of the two titles, contain no NUL byte and end with the
        // closing tag, so no page is a mix of both runs or cut short.
        const std::string page = ReadFile(target / "index.html");
        EXPECT_EQ(page.find('\0'), std::string::npos);
        const bool first_title = page.find("Prvni") != std::string::npos;
        const bool second_title = page.find("Druha") != std::string::npos;
        EXPECT_NE(first_title, second_title);  // one gallery, whole
        EXPECT_TRUE(page.ends_with("</html>\r\n"));
    }
    EXPECT_EQ(finished + refused, 6);
}

TEST_F(BuildRunTest, PhotosThatAreNotRegularFilesAreLeftOutWithoutOpeningThem) {
    // b.jpg is a named pipe. It is left out with a warning, and the progress range counts only the
    // two photos that are built.
    AddPhoto("a.jpg");
    ASSERT_EQ(mkfifo((source / "b.jpg").c_str(), 0600), 0);  // opening it for reading would wait forever
    AddPhoto("c.jpg");
    ASSERT_EQ(Build(), BuildOutcome::Finished);
    EXPECT_TRUE(view.Called("warning " + Cz("Tyto fotografie v galerii nebudou:\nb.jpg: není obyčejný soubor "
                                            "(je to roura, soket nebo zařízení)")));
    EXPECT_TRUE(Exists("nahled/a.jpg"));
    EXPECT_TRUE(Exists("nahled/c.jpg"));
    EXPECT_FALSE(Exists("nahled/b.jpg"));
    EXPECT_EQ(ReadFile(target / "popisky.txt"), "a.jpg~a\r\nc.jpg~c\r\n");  // line k is still photo k
    EXPECT_TRUE(view.Called("range 2"));
}

// File names that would split a line of popisky.txt or shift its fields.
TEST_F(BuildRunTest, NamesTheDataFileCannotHoldAreLeftOutAndTheLinesStayPaired) {
    // Names with '~', LF and CR. With PHP on, the name with '~' is also left out; without PHP it
    // is kept and its line keeps its fields apart.
    AddPhoto("a~b.jpg");
    AddPhoto("c\nd.jpg");
    AddPhoto("e.jpg");
    AddPhoto("f\r.jpg");
    struct Case {
        bool php;
        std::vector<std::string> left_out;
        std::string data_file;
    } cases[] = {
        {true, {"a~b.jpg", "c\nd.jpg", "f\r.jpg"}, "e.jpg~e\r\n"},
        {false, {"c\nd.jpg", "f\r.jpg"}, "a~b.jpg~a~b\r\ne.jpg~e\r\n"},
    };
    for (const auto& c : cases) {
        // A fresh target and cleared captions in each case, so the files and the warning come from
        // this case alone.
        std::filesystem::remove_all(target);
        std::filesystem::create_directories(target);
        settings.php = c.php;
        view.calls.clear();
        captions.Clear();
        ASSERT_EQ(Build(), BuildOutcome::Finished);
        auto warning = std::find_if(view.calls.begin(), view.calls.end(),
                                    [](auto& call) { return call.rfind("warning ", 0) == 0; });
        ASSERT_NE(warning, view.calls.end());
        for (const auto& name : c.left_out) {
            // The warning shows CR and LF as spaces, so each left-out name is searched for in that
            // form.
            std::string shown = name;
            std::replace_if(
                shown.begin(), shown.end(), [](char ch) { return ch == '\r' || ch == '\n'; }, ' ');
            EXPECT_NE(warning->find("\n" + shown + ": "), std::string::npos) << *warning;
            EXPECT_FALSE(Exists("nahled/" + name)) << name;
        }
        EXPECT_EQ(ReadFile(target / "popisky.txt"), c.data_file);
        if (c.php) {
            EXPECT_TRUE(std::filesystem::exists(target / "diskuse" / "e_2ejpg.php"));
        }
    }
}

// The EXIF line is read on the workers from the photo's absolute path, whatever the current folder.
TEST_F(BuildRunTest, RelativeSourceKeepsTheExifLines) {
    // A JPEG with a camera EXIF block. The working folder is moved into the scratch folder, and
    // KeepWorkingFolder restores it afterwards.
    WriteFile(source / "a.jpg", fixture::EncodedJpeg(48, 32, {fixture::ExifSegment(fixture::CameraTiff())}));
    test::KeepWorkingFolder keep;
    std::filesystem::current_path(folder.path());
    settings.zdrojcesta = "fotky";
    settings.cilcesta = "galerie";
    settings.php = true;
    settings.exif = true;
    // Only the EXIF items not switched off here reach the line. The real exif_line comes from the
    // standard environment with C-locale regional settings.
    settings.rozliseni = settings.velikost = settings.cas = settings.clona = settings.iso = false;
    environment.exif_line =
        StandardBuildEnvironment(environment.vocabulary_path, CLocaleRegionalSettings()).exif_line;
    images.Read("fotky", FileNameCollator("C"));
    SeedCaptionTable(captions, images);
    ASSERT_EQ(BuildGallery(settings, images, captions, view, environment), BuildOutcome::Finished);
    // The build must not change the current folder, and the EXIF line must still reach popisky.txt
    // and the link.
    EXPECT_EQ(std::filesystem::current_path(), folder.path());
    const std::string items = Cz("Přístroj: Canon EOS 350D DIGITAL;Blesk:  No;");
    EXPECT_EQ(ReadFile(target / "popisky.txt"), "a.jpg~a~" + items + "\r\n");
    EXPECT_NE(ReadFile(target / "index.html").find("&exif=;" + items + "&"), std::string::npos);
}

// A real photo whose EXIF data says how it is to be shown.
std::string PhotoWithOrientation(int orientation, int width, int height) {
    using namespace fixture;
    // Writes the value as EXIF tag 0x0112, the standard orientation tag, in an otherwise empty
    // IFD.
    return EncodedJpeg(
        width, height,
        {ExifSegment(Tiff(Ifd{}.Add(Short(0x0112, {static_cast<std::uint32_t>(orientation)}))))});
}

TEST_F(BuildRunTest, TurnedPhotosAreUprightOnlyWhenAskedAndTheirPagesSayTheUprightSize) {
    // Orientation 6 on a 48 x 32 photo. Without otocit the large image stays as stored, 40 x 27
    // (32 * 40 / 48 is about 26.7, which rounds to 27).
    WriteFile(source / "p.jpg", PhotoWithOrientation(6, 48, 32));
    environment.orientation = PhotoOrientation;
    ASSERT_EQ(Build(), BuildOutcome::Finished);
    const std::string as_stored = ReadFile(target / "original/p.jpg");
    EXPECT_EQ(test::Decode(as_stored).image.width, 40);
    EXPECT_NE(ReadFile(target / "index.html").find("woknosobrazkem('original/p.jpg','p','40','27');"),
              std::string::npos);

    // With otocit the upright photo is 32 x 48, so it fits 40 as 27 x 40, and the page gives those
    // sizes. The thumbnail is still 20 wide.
    settings.otocit = true;
    ASSERT_EQ(Build(), BuildOutcome::Finished);
    const auto upright = test::Decode(ReadFile(target / "original/p.jpg")).image;
    EXPECT_EQ(upright.width, 27);
    EXPECT_EQ(upright.height, 40);
    EXPECT_NE(ReadFile(target / "index.html").find("woknosobrazkem('original/p.jpg','p','27','40');"),
              std::string::npos);
    EXPECT_EQ(test::Decode(ReadFile(target / "nahled/p.jpg")).image.width, 20);
}

TEST_F(BuildRunTest, ParallelRunsWriteExactlyWhatTheSingleThreadedRunWrites) {
    // Photos that are colour, grayscale and progressive, one with a Czech name, and two with
    // orientation tags.
    WriteFile(source / "a.jpg", test::Encode(test::Texture(48, 32, 3)));
    WriteFile(source / "b.jpg", test::Encode(test::Texture(33, 77, 3), {.progressive = true}));
    WriteFile(source / "c.jpg", test::Encode(test::Texture(50, 50, 1)));
    WriteFile(source / "Dovolená.jpg", test::Encode(test::Texture(101, 13, 3)));
    WriteFile(source / "e.jpg", test::Encode(test::Texture(7, 200, 1), {.progressive = true}));
    WriteFile(source / "f.jpg", test::Encode(test::Texture(64, 48, 3)));
    WriteFile(source / "g.jpg", PhotoWithOrientation(6, 40, 24));
    WriteFile(source / "h.jpg", PhotoWithOrientation(3, 24, 40));
    settings.php = true;
    settings.otocit = true;
    environment.orientation = PhotoOrientation;
    settings.radky = 1;
    settings.sloupce = 2;
    const std::string good_e = ReadFile(source / "e.jpg");

    enum class Scenario { Finish, CancelAfterTwo, CorruptFifth };
    for (auto scenario : {Scenario::Finish, Scenario::CancelAfterTwo, Scenario::CorruptFifth})
        for (const char* look : {kClassicLook, kModernLook}) {
            SCOPED_TRACE(look);
            settings.vzhled = look;
            WriteFile(source / "e.jpg",
                      scenario == Scenario::CorruptFifth ? good_e.substr(0, good_e.size() / 3) : good_e);
            std::map<std::string, std::string> trees[2];
            BuildOutcome outcomes[2];
            // The same inputs are built into a fresh target once with one worker and once with
            // three. The outcomes and the whole gallery trees must match.
            for (int run = 0; run < 2; ++run) {
                std::filesystem::remove_all(target);
                std::filesystem::create_directories(target);
                environment.workers = run == 0 ? 1 : 3;
                view = RecordingView();
                view.on_events = [&](int done) {
                    if (scenario == Scenario::CancelAfterTwo && done == 2) view.cancel = true;
                };
                outcomes[run] = Build();
                trees[run] = test::GalleryTree(target);
            }
            EXPECT_EQ(outcomes[0], outcomes[1]);
            EXPECT_EQ(trees[0], trees[1]);
            // When cancelled after the second image, nothing of c.jpg may be in the target.
            if (scenario == Scenario::CancelAfterTwo) {
                EXPECT_EQ(outcomes[1], BuildOutcome::Cancelled);
                EXPECT_EQ(trees[1].count("original/c.jpg"), 0u);  // nothing of an image past the cancel
            }
            if (scenario == Scenario::CorruptFifth) {
                EXPECT_EQ(outcomes[1], BuildOutcome::Failed);
            }
        }
}

// A rebuild keeps the images of unchanged photos. After any change, and with one worker or several, the
// target holds byte for byte what a full build of the same inputs writes into the same target.
class RebuildTest : public BuildRunTest {
  public:  // for the changes of the case tables
    using BuildRunTest::AddPhoto;
    using BuildRunTest::environment;
    using BuildRunTest::settings;
    using BuildRunTest::source;
    using BuildRunTest::target;

    // Four photos of different kinds, each taking a separate path through the image code. Large
    // images are turned upright, and the 1 x 2 grid gives two pages.
    RebuildTest() {
        AddPhoto("a.jpg");
        WriteFile(source / "b.jpg", test::Encode(test::Texture(33, 77, 3), {.progressive = true}));
        WriteFile(source / "c.jpg", test::Encode(test::Texture(50, 50, 1)));
        WriteFile(source / "d.jpg", PhotoWithOrientation(6, 40, 24));
        settings.php = true;
        settings.otocit = true;
        environment.orientation = PhotoOrientation;
        settings.radky = 1;
        settings.sloupce = 2;
        environment.source_settle_ns = 0;  // the photos are written just before the runs
    }

    // A run as the user starts it: the folder read again, the captions as the table holds them.
    BuildOutcome Run(const std::filesystem::path& into, bool reuse) {
        // Captions are cleared and seeded again, then the edits are applied by name, so an edit
        // follows its photo whatever its row.
        images.Read(source, FileNameCollator("C"));
        captions.Clear();
        SeedCaptionTable(captions, images);
        for (int row = 0; row < captions.RowCount(); ++row)
            if (auto edit = caption_edits.find(captions.Name(row)); edit != caption_edits.end())
                captions.SetCaption(row, edit->second);
        settings.cilcesta = into.string();
        environment.reuse_images = reuse;
        view = RecordingView();
        return BuildGallery(settings, images, captions, view, environment);
    }

    // Rebuilds the target, and builds a copy of it as it was in full; both must come out the same.
    void ExpectRebuildEqualsFullBuild(std::size_t expected_made, const std::string& what) {
        // The copy is taken before either run, so both start from the same target. The copy is
        // built first, so the summary checked afterwards is the rebuild's.
        const std::filesystem::path copy = folder / "kopie";
        std::filesystem::remove_all(copy);
        std::filesystem::copy(target, copy, std::filesystem::copy_options::recursive);
        ASSERT_EQ(Run(copy, false), BuildOutcome::Finished) << what;
        ASSERT_EQ(Run(target, true), BuildOutcome::Finished) << what;
        EXPECT_EQ(view.summary.photos_made, expected_made) << what;
        // Every listed photo must be either made or reused.
        EXPECT_EQ(view.summary.photos_made + view.summary.photos_reused, images.names().size()) << what;
        EXPECT_EQ(test::GalleryTree(target), test::GalleryTree(copy)) << what;
    }

    // Writes `bytes` over the file in place (same inode) and sets its modification time back.
    static void OverwriteKeepingTheTime(const std::filesystem::path& file, const std::string& bytes) {
        // Restores the access and modification times after the write. With an unchanged length,
        // the file then looks unchanged to any check by size and time.
        struct stat before {};
        ASSERT_EQ(::stat(file.c_str(), &before), 0);
        WriteFile(file, bytes);
        const timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    }

    // Rewrites the record with a right checksum, the large size of a.jpg changed by `forge`.
    void ForgeRecordedSize(const std::function<FittedSize(FittedSize)>& forge) {
        // The record starts with a PHP line that answers 404. Its body follows that line.
        const std::filesystem::path file = target / BuildRecord::kFileName;
        const std::string first_line =
            "<?php http_response_code(404); exit; ?>\n";  // keeps a web server from handing it out
        const std::string text = ReadFile(file);
        ASSERT_TRUE(text.starts_with(first_line));
        // "\nderivation " is 12 characters, so start points at the fingerprint that follows it on
        // the same line.
        const std::size_t start = text.find("\nderivation ") + 12;
        const std::string fingerprint = text.substr(start, text.find('\n', start) - start);
        // Reading with the record's own fingerprint makes it read as this build's record.
        // Serialize then writes a fresh checksum over the forged size.
        BuildRecord record = BuildRecord::FromText(text.substr(first_line.size()), fingerprint);
        const RecordedPhoto* a = record.Find("a.jpg");
        ASSERT_NE(a, nullptr);
        RecordedPhoto forged = *a;
        forged.large_size = forge(a->large_size);
        record.Set("a.jpg", forged);
        WriteFile(file, first_line + record.Serialize());
    }

    // Maps a photo name to its caption. Run applies the edits, and they last until the outer loop
    // clears them.
    std::map<std::string, std::string> caption_edits;
};

// The changes build on each other in order. For example, "a photo removed" makes 0 because it
// removes the aa.jpg added by the case before, and a caption change makes 0 because captions are
// not part of the images.
TEST_F(RebuildTest, EveryChangeGivesWhatAFullBuildWrites) {
    struct Case {
        const char* what;
        std::function<void(RebuildTest&)> change;
        std::size_t made;
    };
    const std::string record = BuildRecord::kFileName;
    const Case cases[] = {
        {"nothing changed", [](RebuildTest&) {}, 0},
        {"a source touched",
         [](RebuildTest& t) {
             std::filesystem::last_write_time(
                 t.source / "a.jpg", std::filesystem::file_time_type::clock::now() + std::chrono::seconds(5));
         },
         1},
        {"a source replaced in place by another photo of the same size and time",
         [](RebuildTest& t) {
             // The other photo: the same picture inverted, both files padded after their end to one length.
             test::Image inverted = test::Texture(48, 32, 3);
             // The inverted picture and the current file are padded with zeros to one length. The
             // rebuild must see the second overwrite even though the size and time are the same.
             for (auto& value : inverted.pixels) value = static_cast<std::uint8_t>(255 - value);
             std::string other = test::Encode(inverted);
             std::string current = ReadFile(t.source / "a.jpg");
             const std::size_t length = std::max(other.size(), current.size()) + 16;
             current.resize(length, '\0');
             other.resize(length, '\0');
             OverwriteKeepingTheTime(t.source / "a.jpg", current);
             // The padding alone already changes the source's length, and the rebuild must make
             // a.jpg again.
             t.ExpectRebuildEqualsFullBuild(1, "padding");
             OverwriteKeepingTheTime(t.source / "a.jpg", other);
         },
         1},
        {"a photo added", [](RebuildTest& t) { t.AddPhoto("aa.jpg", 20, 30); }, 1},
        {"a photo removed", [](RebuildTest& t) { std::filesystem::remove(t.source / "aa.jpg"); }, 0},
        {"a caption changed", [](RebuildTest& t) { t.caption_edits["b.jpg"] = Cz("Výhled z věže"); }, 0},
        {"the thumbnail size changed", [](RebuildTest& t) { t.settings.velikostnahledu = "24"; }, 4},
        {"the canvas colour changed", [](RebuildTest& t) { t.settings.pozadinahledu = 0x123456; }, 4},
        {"photos no longer turned", [](RebuildTest& t) { t.settings.otocit = false; }, 4},
        {"a thumbnail deleted", [](RebuildTest& t) { std::filesystem::remove(t.target / "nahled/c.jpg"); },
         1},
        {"a large image overwritten with the same size and time",
         [](RebuildTest& t) {
             std::string bytes = ReadFile(t.target / "original/b.jpg");
             // Flips bits in the middle of a large image and keeps its time. The rebuild must
             // check the image's content and make b.jpg again.
             bytes[bytes.size() / 2] ^= 0x55;
             OverwriteKeepingTheTime(t.target / "original/b.jpg", bytes);
         },
         1},
        {"the record deleted", [&record](RebuildTest& t) { std::filesystem::remove(t.target / record); }, 4},
        {"the record garbage", [&record](RebuildTest& t) { WriteFile(t.target / record, "\x01garbage\n"); },
         4},
        {"the record cut short",
         [&record](RebuildTest& t) {
             const std::string text = ReadFile(t.target / record);
             WriteFile(t.target / record, text.substr(0, text.size() - 30));
         },
         4},
        {"the record's photo line altered",
         [&record](RebuildTest& t) {
             std::string text = ReadFile(t.target / record);
             // "\nphoto " is 7 characters, so +8 is the second character of the first photo line.
             // Flipping its lowest bit breaks the checksum, and the whole record is dropped.
             text[text.find("\nphoto ") + 8] ^= 1;  // the checksum no longer matches
             WriteFile(t.target / record, text);
         },
         4},
        {"the large image size changed", [](RebuildTest& t) { t.settings.velikostobrazku = "36"; }, 4},
        {"the large image quality changed", [](RebuildTest& t) { t.settings.kompreseobrazek = 60; }, 4},
        {"the thumbnail quality changed", [](RebuildTest& t) { t.settings.kompresenahled = 70; }, 4},
        {"a new version of the image derivation", [](RebuildTest& t) { ++t.environment.derivation_version; },
         4},
        {"the record's sizes forged below 1",
         [](RebuildTest& t) { t.ForgeRecordedSize([](FittedSize) {
                                  // The forged sizes keep a valid checksum, so the record still
                                  // reads as this build's. The sizes themselves must be rejected,
                                  // and only a.jpg is made again.
                                  return FittedSize{-5, -7};
                              }); }, 1},
        {"the record's sizes forged huge",
         [](RebuildTest& t) {
             t.ForgeRecordedSize([](FittedSize) { return FittedSize{2147483647, 99999}; });
         },
         1},
        {"the record's sizes not those of the image",
         [](RebuildTest& t) {
             t.ForgeRecordedSize([](FittedSize size) { return FittedSize{size.width + 1, size.height}; });
         },
         1},
        {"the other look",
         [](RebuildTest& t) { t.settings.vzhled = HasModernLook(t.settings) ? kClassicLook : kModernLook; },
         4},
    };
    // Every case table runs with each look and with one and three workers.
    for (const auto& [look, workers] : {std::pair{kClassicLook, 1}, std::pair{kClassicLook, 3},
                                        std::pair{kModernLook, 1}, std::pair{kModernLook, 3}}) {
        settings.vzhled = look;
        environment.workers = workers;
        // Resets everything a case may have changed, including the derivation version, and starts
        // from an empty target. The first build must make all four photos.
        environment.derivation_version = kDerivationVersion;
        caption_edits.clear();
        settings.velikostobrazku = "40";
        settings.kompreseobrazek = 75;
        settings.kompresenahled = 85;
        settings.velikostnahledu = "20";
        settings.pozadinahledu = 0x804000;
        settings.otocit = true;
        std::filesystem::remove_all(target);
        std::filesystem::create_directories(target);
        ASSERT_EQ(Run(target, true), BuildOutcome::Finished);
        EXPECT_EQ(view.summary.photos_made, 4u);
        for (const Case& c : cases) {
            c.change(*this);
            ExpectRebuildEqualsFullBuild(
                c.made, std::string(c.what) + ", " + look + ", workers " + std::to_string(workers));
        }
    }
}

// The high-density images are vouched for like the others: one changed or gone makes its photo again.
TEST_F(RebuildTest, AChangedHighDensityImageMakesItsPhotoAgain) {
    // The modern look also writes high-density images. Removing one, or changing one's bytes while
    // keeping its time, must make exactly that photo again.
    settings.vzhled = kModernLook;
    ASSERT_EQ(Run(target, true), BuildOutcome::Finished);
    ASSERT_TRUE(std::filesystem::exists(target / "original2x/b.jpg"));
    ASSERT_TRUE(std::filesystem::exists(target / "nahled2x/c.jpg"));
    std::filesystem::remove(target / "original2x/b.jpg");
    ExpectRebuildEqualsFullBuild(1, "a large image for high density removed");
    std::string bytes = ReadFile(target / "nahled2x/c.jpg");
    bytes[bytes.size() / 2] ^= 0x55;
    OverwriteKeepingTheTime(target / "nahled2x/c.jpg", bytes);
    ExpectRebuildEqualsFullBuild(1, "a thumbnail for high density overwritten");
}

// Back in the classic look, the gallery is what a classic build writes: the modern look's images, its own
// files and its folders go, as far as the record names them; what the user put there stays.
TEST_F(RebuildTest, LeavingTheModernLookRemovesWhatItWroteButNothingOfTheUsers) {
    // A modern build, then a file of the user's in its folder, then a classic rebuild. The result
    // is compared with a fresh classic build once the user's file is taken out.
    settings.vzhled = kModernLook;
    ASSERT_EQ(Run(target, true), BuildOutcome::Finished);
    for (const char* file : {"fotografie.js", "vzhled/galerie.js", "vzhled/photoswipe-LICENSE.txt",
                             "original2x/b.jpg", "nahled2x/c.jpg"})
        EXPECT_TRUE(std::filesystem::exists(target / file)) << file;
    WriteFile(target / "vzhled/moje.css", "mine");
    settings.vzhled = kClassicLook;
    ASSERT_EQ(Run(target, true), BuildOutcome::Finished);
    const std::filesystem::path classic = folder / "klasicka";
    std::filesystem::create_directories(classic);
    ASSERT_EQ(Run(classic, false), BuildOutcome::Finished);
    std::map<std::string, std::string> left = test::GalleryTree(target);
    EXPECT_EQ(left["vzhled/moje.css"], "mine");
    left.erase("vzhled/moje.css");
    EXPECT_EQ(left, test::GalleryTree(classic));
    // The high-density folders themselves must be gone, not just emptied.
    EXPECT_FALSE(std::filesystem::exists(target / "original2x"));
    EXPECT_FALSE(std::filesystem::exists(target / "nahled2x"));
}

// With reuse off every photo is made again, and the gallery is byte for byte the same. That build
// still writes a record the next run reuses in full.
TEST_F(RebuildTest, AFullBuildOnRequestMakesEveryPhotoAgain) {
    ASSERT_EQ(Run(target, true), BuildOutcome::Finished);
    const auto first = test::GalleryTree(target);
    ASSERT_EQ(Run(target, false), BuildOutcome::Finished);
    EXPECT_EQ(view.summary.photos_made, 4u);
    EXPECT_EQ(view.summary.photos_reused, 0u);
    EXPECT_EQ(test::GalleryTree(target), first);
    ASSERT_EQ(Run(target, true), BuildOutcome::Finished);  // the full build left a record to reuse
    EXPECT_EQ(view.summary.photos_reused, 4u);
}

// A photo that changed less than the settle time before it was read could change again unseen within the
// same tick of the file times: it is made, but not recorded, so the next run makes it again.
TEST_F(RebuildTest, PhotosChangedJustBeforeTheyWereReadAreMadeAgainNextTime) {
    // With the default settle time the photos written in the fixture are too recent. They are made
    // but not recorded, so the next rebuild makes all four again.
    environment.source_settle_ns = BuildEnvironment().source_settle_ns;
    ASSERT_EQ(Run(target, true), BuildOutcome::Finished);
    ExpectRebuildEqualsFullBuild(4, "written just now");
    // With no settle time the fourth run makes all four again and records them, so the run after
    // that reuses every one.
    environment.source_settle_ns = 0;
    ExpectRebuildEqualsFullBuild(4, "settled");
    ExpectRebuildEqualsFullBuild(0, "recorded");
}

// Two photos whose names differ only in case would share their derived files (and a caption could land on
// the wrong one): the first in list order is in the gallery, the other is left out and told why.
TEST_F(RebuildTest, OfPhotosDifferingOnlyInCaseTheFirstIsInTheGallery) {
    // A.jpg comes first in list order, so a.jpg is left out with a warning. original/a.jpg is then
    // A.jpg's 30 x 60 fitted to a height of 40.
    WriteFile(source / "A.jpg", test::Encode(test::Texture(30, 60, 3)));
    caption_edits["a.jpg"] = "small a";
    ASSERT_EQ(Run(target, true), BuildOutcome::Finished);
    EXPECT_EQ(view.summary.photos_made, 4u);
    EXPECT_TRUE(
        view.Called("warning " + Cz("Tyto fotografie v galerii nebudou:\na.jpg: liší se od A.jpg jen "
                                    "velikostí písmen a v galerii by měly jeden soubor; galerie má A.jpg")))
        << ::testing::PrintToString(view.calls);
    EXPECT_EQ(test::Decode(ReadFile(target / "original/a.jpg")).image.height, 40);  // A.jpg's, 30 x 60
    // The caption edit for a.jpg belongs to the photo left out, so it must not appear on the page.
    // The next run reuses all four.
    EXPECT_EQ(ReadFile(target / "index.html").find("small a"), std::string::npos);
    ASSERT_EQ(Run(target, true), BuildOutcome::Finished);
    EXPECT_EQ(view.summary.photos_reused, 4u);
}

// Scratch files and folders that a killed run left in the gallery's folders are gone after the next run: a
// stage and a discussion file half carried over (a run that made no photo, and so wrote no journal), and
// half-written images (a run that made photos, which wrote its journal first, here naming a.jpg).
TEST_F(RebuildTest, ScratchFilesOfAKilledRunAreRemoved) {
    // Plants scratch files in the target and in diskuse, and a scratch folder holding half a page.
    // The rebuild must make nothing and remove all of them.
    ASSERT_EQ(Run(target, true), BuildOutcome::Finished);
    std::vector<std::filesystem::path> planted = {target / ".lumadrin-99999-0.tmp",
                                                  target / "diskuse" / ".lumadrin-99999-3.tmp"};
    const auto plant = [&planted] {
        for (const auto& file : planted) WriteFile(file, "half a file");
    };
    plant();
    std::filesystem::create_directories(target / ".lumadrin-99999-4.tmp");
    WriteFile(target / ".lumadrin-99999-4.tmp" / "index.html", "half a page");
    ExpectRebuildEqualsFullBuild(0, "scratch files of a run that made no photo");
    for (const auto& file : planted) EXPECT_FALSE(std::filesystem::exists(file)) << file;
    EXPECT_FALSE(std::filesystem::exists(target / ".lumadrin-99999-4.tmp"));

    // Plants scratch files in original and nahled, with a journal naming a.jpg. Its images still
    // match the record, so nothing is made again and the scratch files are removed.
    planted = {target / "original" / ".lumadrin-99999-1.tmp", target / "nahled" / ".lumadrin-99999-2.tmp"};
    plant();
    RunJournal journal;
    journal.AddPhoto("", "a.jpg");
    journal.Write(target);
    // Its images are still those the record vouches for: kept.
    ExpectRebuildEqualsFullBuild(0, "images of a run killed while it made a.jpg");
    for (const auto& file : planted) EXPECT_FALSE(std::filesystem::exists(file)) << file;
}

// A run killed (SIGKILL) after photo k leaves a target from which the next run makes what a full build makes,
// with no scratch file left: the photos it made are made again, the others are still kept.
TEST_F(RebuildTest, ARunKilledAfterSomePhotosIsMadeWholeByTheNextRun) {
    // For one and three workers, and a kill after the first or third image's events, each round
    // starts from a full build in a fresh target.
    for (int workers : {1, 3}) {
        for (int killed_after : {1, 3}) {
            const std::string what =
                "killed after " + std::to_string(killed_after) + ", workers " + std::to_string(workers);
            std::filesystem::remove_all(target);
            std::filesystem::create_directories(target);
            environment.workers = workers;
            ASSERT_EQ(Run(target, true), BuildOutcome::Finished);
            // Moves the modification times of a.jpg and c.jpg five seconds ahead, so the killed
            // run and the one after it must make these two photos again.
            for (const char* name : {"a.jpg", "c.jpg"}) {  // photos 1 and 3 to be made again
                std::filesystem::last_write_time(
                    source / name, std::filesystem::file_time_type::clock::now() + std::chrono::seconds(5));
            }
            // Flushes stdio buffers before fork, so output buffered in the parent is not written a
            // second time by the child.
            std::fflush(nullptr);
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            // The child builds until the chosen events call kills it. _exit is reached only if it
            // is not killed, which the parent's check on the wait status then catches.
            if (child == 0) {
                view.on_events = [killed_after](int done) {
                    if (done == killed_after) ::raise(SIGKILL);
                };
                BuildGallery(settings, images, captions, view, environment);
                ::_exit(0);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << what;
            // The next rebuild makes the two changed photos and keeps the other two. It must match
            // a full build and leave no .tmp file.
            ExpectRebuildEqualsFullBuild(2, what);
            for (const auto& [name, bytes] : test::Tree(target))
                EXPECT_FALSE(name.ends_with(".tmp")) << name << ", " << what;
        }
    }
}

}  // namespace
}  // namespace lumadrin
