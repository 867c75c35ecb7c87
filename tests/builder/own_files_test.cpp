// A build touches only what it wrote: files of the user's in the target are refused before anything is
// written, records and album lists are checked rather than obeyed, a tree commits as one, and what a killed
// run made is known to the next one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <map>

#include "builder/album_record.h"
#include "builder/album_tree.h"
#include "builder/build_record.h"
#include "builder/build_run.h"
#include "builder/caption_table.h"
#include "builder/run_journal.h"
#include "builder/source_list.h"
#include "php/discussion_store.h"
#include "php/php_scripts.h"
#include "platform/ascii.h"
#include "platform/cp1250.h"
#include "platform/ini_file.h"
#include "platform/regional.h"
#include "settings/page_vocabulary.h"
#include "support/jpeg_fixture.h"
#include "support/quiet_run_view.h"
#include "support/test_support.h"

namespace lumadrin {
namespace {

using test::ReadFile;
using test::ScratchFolder;
using test::Tree;
using test::WriteFile;

using QuietView = test::QuietRunView;

// A gallery without what differs from one run to the next: records, journals, the form's secret.
std::map<std::string, std::string> GalleryFiles(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (auto& [name, bytes] : Tree(folder)) {
        const std::string file = std::filesystem::path(name).filename().string();
        if (file.starts_with(".lumadrin-") || file == "klic.php") continue;
        files[name] = std::move(bytes);
    }
    return files;
}

// The pages, data files and scripts of a gallery (every file but the images).
std::map<std::string, std::string> TextFiles(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files = GalleryFiles(folder);
    std::erase_if(files, [](const auto& file) { return file.first.ends_with(".jpg"); });
    return files;
}

class OwnFilesTest : public ::testing::Test {
  protected:
    OwnFilesTest() {
        std::filesystem::create_directories(source);
        std::filesystem::create_directories(target);
        std::filesystem::create_directories(outside);
        WriteFile(outside / "cizi.txt", "somebody's");
        WritePageWordDefaults(folder / "jazyk.ini");
        environment.vocabulary_path = folder / "jazyk.ini";
        environment.date = "14.12.2026";
        environment.source_settle_ns = 0;
        settings.zdrojcesta = Utf8ToCp1250Lossy(source.string());
        settings.cilcesta = Utf8ToCp1250Lossy(target.string());
        settings.velikostobrazku = "40";
        settings.velikostnahledu = "20";
    }

    void AddPhoto(const std::string& utf8_path, int width = 48, int height = 32) {
        std::filesystem::create_directories((source / utf8_path).parent_path());
        WriteFile(source / utf8_path, test::Encode(test::Texture(width, height, 3)));
    }

    BuildOutcome Build(const std::filesystem::path& into, bool reuse = true) {
        settings.cilcesta = Utf8ToCp1250Lossy(into.string());
        environment.reuse_images = reuse;
        QuietView fresh;
        fresh.on_events = view.on_events;
        view = std::move(fresh);
        if (settings.alba)
            return BuildGallery(settings, ReadAlbumTree(source, into, FileNameCollator("C")), view,
                                environment);
        SourceImageList images;
        images.Read(source, FileNameCollator("C"));
        CaptionTable captions;
        SeedCaptionTable(captions, images);
        return BuildGallery(settings, images, captions, view, environment);
    }
    BuildOutcome Build() { return Build(target); }

    // Builds in a child process that is killed with SIGKILL when photo `after` has been made.
    void BuildKilledAfter(int after) {
        std::fflush(nullptr);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            view.on_events = [after](int done) {
                if (done == after) ::raise(SIGKILL);
            };
            Build();
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "killed after " << after;
    }

    // The target rebuilt (with or without --full) holds what a fresh full build of the same source holds.
    void ExpectSameAsAFreshBuild(bool reuse, const std::string& what) {
        const std::filesystem::path fresh = folder / "nova";
        std::filesystem::remove_all(fresh);
        std::filesystem::create_directories(fresh);
        ASSERT_EQ(Build(fresh, false), BuildOutcome::Finished) << what;
        ASSERT_EQ(Build(target, reuse), BuildOutcome::Finished) << what;
        EXPECT_EQ(GalleryFiles(target), GalleryFiles(fresh)) << what;
        EXPECT_FALSE(std::filesystem::exists(target / RunJournal::kFileName)) << what;
    }

    std::string Error() const { return view.errors.empty() ? std::string() : view.errors.front(); }

    ScratchFolder folder;
    std::filesystem::path source = folder / "Fotky";
    std::filesystem::path target = folder / "galerie";
    std::filesystem::path outside = folder / "venku";
    GallerySettings settings;
    BuildEnvironment environment;
    QuietView view;
};

// The user's own photos beside the gallery's folders, or a page, caption or settings file of theirs where the
// gallery writes one: refused before a byte is written, the source, the target and the file as they were.
TEST_F(OwnFilesTest, FilesOfTheUsersAreNeverReplaced) {
    const std::string user_photo = test::Encode(test::Texture(96, 64, 3));
    struct Case {
        const char* what;
        bool into_source;
        bool albums;
        const char* file;
        const char* message;
    } cases[] = {
        {"source into itself, original/", true, false, "original/kostel.jpg", "obsahuje fotografie"},
        {"source into itself, nahled/", true, false, "nahled/jine.jpg", "obsahuje fotografie"},
        {"source into itself as albums", true, true, "original/kostel.jpg", "obsahuje fotografie"},
        {"an image where ours goes", false, false, "original/kostel.jpg", "který nezapsal tento program"},
        {"a page of the user's", false, false, "index.html", "který nezapsal tento program"},
        {"captions of the user's", false, false, "popisky.txt", "který nezapsal tento program"},
        {"settings of the user's", false, false, "nastaveni.ini", "který nezapsal tento program"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(source);
        std::filesystem::remove_all(target);
        std::filesystem::create_directories(target);
        AddPhoto("Kostel.jpg");
        const std::filesystem::path into = c.into_source ? source : target;
        const std::string bytes = std::string(c.file).ends_with(".jpg") ? user_photo : "the user's own";
        std::filesystem::create_directories((into / c.file).parent_path());
        WriteFile(into / c.file, bytes);
        settings.alba = c.albums;
        const auto source_before = Tree(source);
        const auto target_before = Tree(into);
        EXPECT_EQ(Build(into), BuildOutcome::Failed) << c.what;
        EXPECT_NE(Error().find(Cz(c.message)), std::string::npos) << c.what << ": " << Cp1250ToUtf8(Error());
        EXPECT_NE(Error().find(Utf8ToCp1250Lossy(c.into_source ? (into / c.file).parent_path().string()
                                                               : (into / c.file).string())),
                  std::string::npos)
            << c.what;
        EXPECT_EQ(Tree(source), source_before) << c.what;
        EXPECT_EQ(Tree(into), target_before) << c.what;
        EXPECT_EQ(ReadFile(into / c.file), bytes) << c.what;
    }
    settings.alba = false;
}

// The first build into an empty folder, a rebuild, a gallery built into its own source folder, and galleries
// of earlier versions (no record, or a record without pages) still build.
TEST_F(OwnFilesTest, GalleriesOfOursAreStillRebuilt) {
    AddPhoto("Kostel.jpg");
    AddPhoto("Les.jpg");
    ASSERT_EQ(Build(), BuildOutcome::Finished) << Cp1250ToUtf8(Error());
    ASSERT_EQ(Build(), BuildOutcome::Finished) << Cp1250ToUtf8(Error());
    EXPECT_EQ(view.summary.photos_reused, 2u);

    std::filesystem::remove(target / BuildRecord::kFileName);  // an earlier version wrote none
    ASSERT_EQ(Build(), BuildOutcome::Finished) << Cp1250ToUtf8(Error());
    EXPECT_TRUE(view.summary.foreign_files.empty());

    // A record of the first format: photos only.
    const std::string text = ReadFile(target / BuildRecord::kFileName).substr(kPrivateFirstLine.size());
    std::string body = "lumadrin build record 1\n";
    std::size_t lines = 0;
    for (std::size_t at = text.find('\n') + 1, end; (end = text.find('\n', at)) != std::string::npos;
         at = end + 1) {
        const std::string line = text.substr(at, end - at + 1);
        if (line.starts_with("derivation ") || line.starts_with("photo ")) body += line;
        lines += line.starts_with("photo ");
    }
    std::uint64_t hash = 0xcbf29ce484222325u;  // FNV-1a 64, as the record's end line has it
    for (unsigned char byte : body) hash = (hash ^ byte) * 0x100000001b3u;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    WriteFile(target / BuildRecord::kFileName,
              std::string(kPrivateFirstLine) + body + "end " + std::to_string(lines) + " " + hex + "\n");
    ASSERT_EQ(Build(), BuildOutcome::Finished) << Cp1250ToUtf8(Error());
    EXPECT_EQ(view.summary.photos_reused, 2u);

    for (bool albums : {false, true}) {
        settings.alba = albums;
        ASSERT_EQ(Build(source), BuildOutcome::Finished) << albums << Cp1250ToUtf8(Error());
        ASSERT_EQ(Build(source), BuildOutcome::Finished) << albums << Cp1250ToUtf8(Error());
        EXPECT_EQ(view.summary.photos_reused, 2u) << albums;
    }
}

// A record naming anything the build never writes (a path out of the target, a path inside another folder, an
// absolute path, a file of the user's) is foreign: nothing is removed on its word, every photo is made again
// and the end of the run says so.
TEST_F(OwnFilesTest, AForgedRecordIsForeignAndNothingIsRemovedOnItsWord) {
    AddPhoto("Kostel.jpg");
    WriteFile(target / "moje.html", "the user's page");
    std::filesystem::create_directories(target / "original" / "sub");
    WriteFile(target / "original" / "sub" / "x.jpg", "the user's photo");
    const std::string outside_photo = Utf8ToCp1250Lossy((outside / "cizi.jpg").string());
    WriteFile(outside / "cizi.jpg", "somebody's photo");
    struct Case {
        const char* what;
        std::string photo;  // a photo line's name, or none
        std::string page;   // a page line's name, or none
    } cases[] = {
        {"photo ../", "../../venku/cizi.jpg", ""},
        {"photo a/b", "sub/x.jpg", ""},
        {"photo absolute", outside_photo, ""},
        {"photo upper case", "Kostel.JPG", ""},
        {"page ../", "", "../venku/cizi.txt"},
        {"page absolute", "", Utf8ToCp1250Lossy((outside / "cizi.txt").string())},
        {"page of the user's", "", "moje.html"},
        {"page a/b", "", "original/sub/x.jpg"},
    };
    ASSERT_EQ(Build(), BuildOutcome::Finished);
    const auto outside_before = Tree(outside);
    for (const Case& c : cases) {
        const std::string text = ReadFile(target / BuildRecord::kFileName);
        const std::size_t start = text.find("\nderivation ") + 12;
        const std::string fingerprint = text.substr(start, text.find('\n', start) - start);
        BuildRecord record = BuildRecord::FromText(text.substr(kPrivateFirstLine.size()), fingerprint);
        ASSERT_EQ(record.state(), RecordState::kOurs) << c.what;
        if (!c.photo.empty()) record.Set(c.photo, RecordedPhoto{});
        if (!c.page.empty()) {
            std::vector<std::string> pages = record.pages();
            pages.push_back(c.page);
            record.SetPages(pages);
        }
        WriteFile(target / BuildRecord::kFileName, std::string(kPrivateFirstLine) + record.Serialize());
        ASSERT_EQ(Build(), BuildOutcome::Finished) << c.what;
        EXPECT_EQ(view.summary.photos_made, 1u) << c.what;
        EXPECT_EQ(view.summary.foreign_files,
                  std::vector<std::filesystem::path>{target / BuildRecord::kFileName})
            << c.what;
        ASSERT_FALSE(view.notices.empty()) << c.what;
        EXPECT_NE(view.notices.back().find(Cz("nezapsal tento program nebo jsou poškozené")), std::string::npos)
            << c.what;
        EXPECT_EQ(Tree(outside), outside_before) << c.what;
        EXPECT_EQ(ReadFile(target / "moje.html"), "the user's page") << c.what;
        EXPECT_EQ(ReadFile(target / "original" / "sub" / "x.jpg"), "the user's photo") << c.what;
    }
}

// The same for the album list: a path out of the tree, an absolute one, one through "..", a gallery folder's
// name or a hidden one makes the list foreign, and no album is removed on its word.
TEST_F(OwnFilesTest, AForgedAlbumListRemovesNoAlbum) {
    settings.alba = true;
    AddPhoto("Kostel.jpg");
    AddPhoto("Rodina/a.jpg");
    ASSERT_EQ(Build(), BuildOutcome::Finished);
    // Something that looks like a gallery of ours, where each forged path leads.
    ASSERT_EQ(Build(outside), BuildOutcome::Finished);
    std::filesystem::create_directories(target / "nahled" / "x");
    const auto outside_before = Tree(outside);
    for (const std::string& forged :
         {std::string("../venku"), Utf8ToCp1250Lossy(outside.string()), std::string("Rodina/../../venku"),
          std::string("nahled"), std::string(".skryta")}) {
        std::string list(kPrivateFirstLine);
        list += "lumadrin albums 1\nalbum " + LowerHex("Rodina") + "\nalbum " + LowerHex(forged) + "\n";
        WriteFile(target / kAlbumListFile, list);
        ASSERT_EQ(Build(), BuildOutcome::Finished) << forged;
        EXPECT_EQ(view.summary.foreign_files, std::vector<std::filesystem::path>{target / kAlbumListFile})
            << forged;
        EXPECT_EQ(Tree(outside), outside_before) << forged;
        EXPECT_TRUE(std::filesystem::exists(target / "Rodina" / "index.html")) << forged;
    }
}

// A gone album is removed only through real folders: a link standing at its folder leads to another gallery,
// which stays whole. Nested gone albums go the deepest first and leave no empty folder.
TEST_F(OwnFilesTest, GoneAlbumsAreRemovedOnlyBelowTheTarget) {
    settings.alba = true;
    AddPhoto("Kostel.jpg");
    AddPhoto("Rodina/a.jpg");
    AddPhoto("2025/Vánoce/b.jpg");
    AddPhoto("2025/Vánoce/Štědrý den/c.jpg");
    ASSERT_EQ(Build(), BuildOutcome::Finished);
    ASSERT_EQ(Build(outside), BuildOutcome::Finished);
    const auto outside_before = Tree(outside);
    std::filesystem::remove_all(target / "Rodina");
    std::filesystem::create_directory_symlink(outside, target / "Rodina");
    std::filesystem::remove_all(source / "Rodina");
    std::filesystem::remove_all(source / "2025");
    ASSERT_EQ(Build(), BuildOutcome::Finished) << Cp1250ToUtf8(Error());
    EXPECT_EQ(Tree(outside), outside_before);
    EXPECT_TRUE(std::filesystem::is_symlink(target / "Rodina"));
    EXPECT_FALSE(std::filesystem::exists(target / "2025"));
}

// A tree that fails part-way (a damaged photo in one album, after another album's title changed) leaves every
// earlier page, data file and script of every album byte for byte as it was; a failed first tree build
// leaves no page at all.
TEST_F(OwnFilesTest, ATreeCommitsAsOne) {
    settings.alba = true;
    AddPhoto("Kostel.jpg");
    AddPhoto("A/a.jpg");
    AddPhoto("B/b.jpg");
    AddPhoto("C/c.jpg");
    ASSERT_EQ(Build(), BuildOutcome::Finished);
    const auto before = TextFiles(target);
    WriteFile(source / "C" / kAlbumCaptionFile, ".nazev~Nový název\r\n");
    settings.nazev = Cz("Jiný název galerie");
    WriteFile(source / "A" / "a.jpg", "no photo at all");
    ASSERT_EQ(Build(), BuildOutcome::Failed);
    EXPECT_EQ(TextFiles(target), before);

    std::filesystem::remove_all(target);
    std::filesystem::create_directories(target);
    ASSERT_EQ(Build(), BuildOutcome::Failed);
    for (const auto& [name, bytes] : Tree(target)) EXPECT_FALSE(name.ends_with(".html")) << name;
}

// A run killed at any point leaves nothing the next run does not know of: after a photo is removed from the
// source, the rebuild (with or without --full) holds exactly what a fresh full build holds, in every look and
// in a tree, and no image of the removed photo or album stays.
TEST_F(OwnFilesTest, WhatAKilledRunMadeIsCleanedUpByTheNext) {
    struct Case {
        const char* what;
        bool modern;
        bool albums;
    } cases[] = {{"classic", false, false}, {"modern", true, false}, {"tree", false, true}};
    for (const Case& c : cases) {
        for (int after : {1, 3}) {
            for (bool reuse : {true, false}) {
                const std::string what = std::string(c.what) + ", killed after " + std::to_string(after) +
                                         (reuse ? "" : ", --full");
                std::filesystem::remove_all(source);
                std::filesystem::remove_all(target);
                std::filesystem::create_directories(target);
                settings.alba = c.albums;
                settings.vzhled = c.modern ? "moderni" : "klasicky";
                for (const char* photo : {"a.jpg", "b.jpg", "Nove/c.jpg", "d.jpg"}) AddPhoto(photo, 96, 64);
                BuildKilledAfter(after);
                // The photo (and the album) made by the killed run leaves the source.
                std::filesystem::remove(source / "a.jpg");
                std::filesystem::remove_all(source / "Nove");
                if (!c.albums) std::filesystem::remove(source / "d.jpg");
                settings.vzhled = "klasicky";  // a killed modern run followed by a classic build
                ExpectSameAsAFreshBuild(reuse, what);
                for (const char* gone : {"original/a.jpg", "nahled/a.jpg", "original2x/a.jpg", "nahled2x/a.jpg",
                                         "original2x", "nahled2x", "Nove"})
                    EXPECT_FALSE(std::filesystem::exists(target / gone)) << gone << ", " << what;
            }
        }
    }
    settings.alba = false;
    settings.vzhled = "klasicky";
}

// The order in which a rebuild of a tree moves its pages into place, as inotify sees it: the album's pages
// before the top's, in each gallery the later pages first and index.html last, so that no page ever links to
// a page that is not there yet.
TEST_F(OwnFilesTest, PagesGoIntoPlaceSoThatNoLinkLeadsNowhere) {
    settings.alba = true;
    settings.radky = 1;
    settings.sloupce = 1;
    for (const char* photo : {"a.jpg", "b.jpg", "c.jpg", "Rodina/d.jpg", "Rodina/e.jpg"}) AddPhoto(photo);
    ASSERT_EQ(Build(), BuildOutcome::Finished);
    settings.nazev = "Jiný název";  // every page changes
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, target.c_str(), IN_MOVED_TO), 0);
    ASSERT_GE(::inotify_add_watch(watch, (target / "Rodina").c_str(), IN_MOVED_TO), 0);
    ASSERT_EQ(Build(), BuildOutcome::Finished);
    std::vector<std::string> moved;  // "<folder>/<page>" of the pages, in the order they came
    alignas(inotify_event) char buffer[1 << 16];
    for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;) {
        for (char* at = buffer; at < buffer + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            const std::string name = event->len > 0 ? event->name : "";
            if (name.ends_with(".html")) moved.push_back((event->wd == 1 ? "top/" : "Rodina/") + name);
            at += sizeof(inotify_event) + event->len;
        }
    }
    ::close(watch);
    EXPECT_EQ(moved, (std::vector<std::string>{"Rodina/strana1.html", "Rodina/index.html", "top/strana2.html",
                                               "top/strana1.html", "top/index.html"}));
}

// A rebuild of a tree that changed nothing writes nothing at all, in either look and with the PHP gallery: no
// file or folder is made, renamed, changed or removed anywhere in the target, as inotify sees it.
TEST_F(OwnFilesTest, ARebuildThatChangedNothingWritesNothing) {
    settings.alba = true;
    settings.php = true;
    settings.diskuse = true;
    for (const char* photo : {"a.jpg", "Rodina/b.jpg", "Rodina/Vánoce/c.jpg"}) AddPhoto(photo);
    environment.write_php_scripts = [](const std::filesystem::path& where, const GallerySettings& s) {
        WritePhpScripts(where, s, where / "missing-vocabulary.ini");
    };
    for (const char* look : {"klasicky", "moderni"}) {
        settings.vzhled = look;
        ASSERT_EQ(Build(), BuildOutcome::Finished) << look;
        const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        constexpr std::uint32_t kWrites =
            IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF;
        ASSERT_GE(::inotify_add_watch(watch, target.c_str(), kWrites), 0);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(target))
            if (entry.is_directory()) {
                ASSERT_GE(::inotify_add_watch(watch, entry.path().c_str(), kWrites), 0);
            }
        ASSERT_EQ(Build(), BuildOutcome::Finished) << look;
        std::vector<std::string> written;
        alignas(inotify_event) char buffer[1 << 16];
        for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                written.push_back(event->len > 0 ? event->name : "(a watched folder)");
                at += sizeof(inotify_event) + event->len;
            }
        }
        ::close(watch);
        EXPECT_EQ(written, std::vector<std::string>{}) << look;
    }
}

// A record, album list or journal far over its size limit is not read at all: a build never holds such a
// file in memory (the child process may take only a little more memory than it has).
TEST_F(OwnFilesTest, RecordsOverTheirLimitAreNeverRead) {
    for (const char* file : {BuildRecord::kFileName, kAlbumListFile, RunJournal::kFileName}) {
        WriteFile(target / file, "");
        std::filesystem::resize_file(target / file, std::uintmax_t{1} << 30);  // sparse: no disk taken
    }
    EXPECT_EXIT(
        {
            test::LimitAddressSpaceTo(std::size_t{48} << 20);
            const bool foreign = BuildRecord::Read(target, "").state() == RecordState::kForeign &&
                                 ReadAlbumList(target).foreign && RunJournal::Read(target).foreign();
            std::_Exit(foreign ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Files the build reads back from the target have a size limit: an album list over it is foreign (and named),
// a settings copy over it is replaced by the gallery's own.
TEST_F(OwnFilesTest, FilesReadFromTheTargetHaveALimit) {
    settings.alba = true;
    AddPhoto("Kostel.jpg");
    AddPhoto("Rodina/a.jpg");
    ASSERT_EQ(Build(), BuildOutcome::Finished);
    std::filesystem::resize_file(target / kAlbumListFile, kLargestAlbumList + 1);
    std::filesystem::resize_file(target / "nastaveni.ini", IniFile::kMaxFileSize + 1);
    ASSERT_EQ(Build(), BuildOutcome::Finished) << Cp1250ToUtf8(Error());
    EXPECT_EQ(view.summary.foreign_files, std::vector<std::filesystem::path>{target / kAlbumListFile});
    EXPECT_LT(std::filesystem::file_size(target / "nastaveni.ini"), 4096u);
    EXPECT_LT(std::filesystem::file_size(target / kAlbumListFile), 4096u);
    ASSERT_EQ(Build(), BuildOutcome::Finished) << Cp1250ToUtf8(Error());
    EXPECT_TRUE(view.summary.foreign_files.empty());
}

}  // namespace
}  // namespace lumadrin

namespace lumadrin {
namespace {

// A journal naming anything the build never writes is foreign as a whole: nothing in it is believed.
TEST(RunJournalTest, OnlyNamesTheBuildWritesAreRead) {
    const std::string head = "lumadrin journal 1\n";
    const RunJournal good = RunJournal::FromText(head + "photo " + LowerHex("kostel.jpg") + "\nalbum " +
                                                 LowerHex("2025/V\xE1noce") + "\nphoto " + LowerHex("a.jpeg") +
                                                 "\n");
    ASSERT_FALSE(good.foreign());
    EXPECT_EQ(good.PhotosOf("").size(), 1u);
    EXPECT_EQ(good.Albums(), std::vector<std::string>{"2025/V\xE1noce"});
    EXPECT_EQ(RunJournal::FromText(good.Serialize()).Serialize(), good.Serialize());
    for (const std::string& line :
         {"photo " + LowerHex("../x.jpg"), "photo " + LowerHex("a/b.jpg"), "photo " + LowerHex("/etc/x.jpg"),
          "photo " + LowerHex("Kostel.jpg"), "photo " + LowerHex("page.html"), "album " + LowerHex("../venku"),
          "album " + LowerHex("/tmp"), "album " + LowerHex("a//b"), "album " + LowerHex("nahled"),
          "album " + LowerHex(".skryta"), std::string("photo zz"), std::string("something else")}) {
        const RunJournal journal = RunJournal::FromText(head + line + "\n");
        EXPECT_TRUE(journal.foreign()) << line;
        EXPECT_TRUE(journal.empty()) << line;
    }
    EXPECT_TRUE(RunJournal::FromText("lumadrin journal 2\n").foreign());
    EXPECT_TRUE(RunJournal::FromText(head + "photo " + LowerHex("a.jpg")).foreign());  // cut short
}

}  // namespace
}  // namespace lumadrin
