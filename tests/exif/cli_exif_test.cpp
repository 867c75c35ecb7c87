// lumadrin-cli exif, run in-process.
#include <gtest/gtest.h>

#include <limits.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <sstream>

#include "app/cli.h"
#include "exif/exif_fixture.h"

namespace lumadrin {
namespace {

using namespace fixture;

// Each test gets its own folder named by process id, a settings home with no file (so defaults
// apply) and a 3000-byte photo with camera EXIF under a Czech name; TearDown removes the folder.
class CliExif : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("lumadrin-cli-exif-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        ::setenv("LUMADRIN_HOME", dir_.c_str(), 1);  // no settings file there: the defaults
        ::setenv("LC_ALL", "C", 1);
        photo_ = (dir_ / "Výlet.jpg").string();
        std::string jpeg = EncodedJpeg(32, 24, {ExifSegment(CameraTiff())});
        // The encoded image is shorter than 3000 bytes, and padding to that length gives the same
        // reported size whatever the encoder produced.
        jpeg.resize(3000, '\0');  // after EOI: a size of 2k whatever libjpeg's output
        WriteFile(photo_, jpeg);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir_);
        ::unsetenv("LC_ALL");
    }
    // Both streams are emptied before each call, so a test sees only the output of its latest run;
    // the "exif" subcommand is put in front of the given arguments.
    int Run(std::vector<std::string> args) {
        out_.str("");
        err_.str("");
        args.insert(args.begin(), "exif");
        return cli::Run(args, out_, err_);
    }

    std::filesystem::path dir_;
    std::string photo_;
    std::ostringstream out_, err_;
};

TEST_F(CliExif, SummaryByDefault) {
    ASSERT_EQ(Run({photo_}), cli::kExitOk) << err_.str();
    const std::string out = out_.str();
    EXPECT_EQ(out.substr(0, out.find('\n')), "File Name: Výlet.jpg");
    EXPECT_NE(
        out.find("\nMake (Model): Canon (Canon EOS 350D DIGITAL)\nDimensions: 3456 x 2304\n"
                 "Exposure Time: 1/60 sec\nFocal Length: 18.00 mm\nFNumber: F5.6\nISO: 400\nFlash: No\n"),
        std::string::npos)
        << out;
    // The summary must end its lines with LF alone.
    EXPECT_EQ(out.find('\r'), std::string::npos);
}

TEST_F(CliExif, StatusTagsAndLines) {
    ASSERT_EQ(Run({"--status", photo_}), cli::kExitOk);
    EXPECT_EQ(out_.str(), "load=1 exif=1 status=<none>\n");
    ASSERT_EQ(Run({"--tags", photo_}), cli::kExitOk);
    EXPECT_EQ(out_.str().substr(0, 34), "Make\tCanon\nModel\tCanon EOS 350D DI");
    EXPECT_NE(out_.str().find("\nOrientation\tNormal\n"), std::string::npos);
    EXPECT_NE(out_.str().find("\nGPSLatitude\t50 Degrees 5 Minutes 24 Seconds\n"), std::string::npos);
    // Setting iso and kamera to 0 drops the ISO and Přístroj fields that appear in the other
    // tests' lines; --line prints the fields plain and --link prints them again with a leading
    // ';'.
    ASSERT_EQ(Run({"--line", "--link", "--set", "iso=0", "--set", "kamera=0", photo_}), cli::kExitOk)
        << err_.str();
    EXPECT_EQ(out_.str(),
              "Rozlišení:  3456 x 2304;Velikost:  2k;Čas:  1/60 sec;Clona:  F5.6;Blesk:  No;\n"
              ";Rozlišení:  3456 x 2304;Velikost:  2k;Čas:  1/60 sec;Clona:  F5.6;Blesk:  No;\n");
}

TEST_F(CliExif, SeveralFilesAndTheLocale) {
    const std::string second = (dir_ / "druhá.jpg").string();
    std::filesystem::copy_file(photo_, second);
    ::setenv("LC_ALL", "cs_CZ.UTF-8", 1);
    ASSERT_EQ(Run({"--status", "--link", second, photo_}), cli::kExitOk);
    const std::string link =
        ";Přístroj: Canon EOS 350D DIGITAL;Rozlišení:  3456 x 2304;Velikost:  2k;"
        "Čas:  1/60 sec;Clona:  F5,6;ISO:  400;Blesk:  No;\n";
    // With more than one file, each file's output comes after a "== path" line, in the order the
    // files were given.
    EXPECT_EQ(out_.str(), "== " + second + "\nload=1 exif=1 status=<none>\n" + link + "== " + photo_ +
                              "\nload=1 exif=1 status=<none>\n" + link);
}

// A file that cannot be read among good ones: named on stderr, left out of stdout, exit code 1 at the end.
struct UnreadableCase {
    const char* name;
    const char* file;  // in the test's folder
    void (*make)(const std::filesystem::path& path, const std::string& photo);
    // This is compared whole against stderr, so the text must match the installed locale's message
    // exactly.
    const char* reason;  // the system's Czech text (scripts/install-deps makes the locale it needs)
    bool needs_permission_checks = false;

    // Lets gtest print a case by its name instead of its raw bytes.
    friend void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }
};

class CliExifUnreadable : public CliExif, public ::testing::WithParamInterface<UnreadableCase> {};

// Root reads every file: while it lives, a suite run as root (as CI runs it) checks files as nobody (65534), the
// effective user and group being what the kernel checks permissions against. The test's folder and its other
// files stay readable to everyone.
class AsNobodyWhenRoot {
  public:
    // Only the effective ids change; the real and saved user id stay 0, which is what allows the
    // destructor to go back to root.
    AsNobodyWhenRoot() : root_(::geteuid() == 0) {
        if (!root_) return;
        // The group goes first: once the effective user is no longer root, setegid to another
        // group would be refused.
        EXPECT_EQ(::setegid(kNobody), 0);
        EXPECT_EQ(::seteuid(kNobody), 0);
    }
    ~AsNobodyWhenRoot() {
        if (!root_) return;
        // Restores in reverse order for the same reason: the user must be root again before the
        // group can go back to 0.
        EXPECT_EQ(::seteuid(0), 0);
        EXPECT_EQ(::setegid(0), 0);
    }
    // A copy would restore the ids a second time when it is destroyed.
    AsNobodyWhenRoot(const AsNobodyWhenRoot&) = delete;
    AsNobodyWhenRoot& operator=(const AsNobodyWhenRoot&) = delete;

  private:
    static constexpr uid_t kNobody = 65534;
    bool root_;
};

TEST_P(CliExifUnreadable, IsNamedAndTheOthersAreStillShown) {
    const auto& c = GetParam();
    const std::string bad = (dir_ / c.file).string();
    c.make(bad, photo_);
    const std::string second = (dir_ / "druhá.jpg").string();
    std::filesystem::copy_file(photo_, second);
    // Only the permission case drops root. The guard lives to the end of the test, so both runs
    // below are made as nobody.
    std::optional<AsNobodyWhenRoot> nobody;
    if (c.needs_permission_checks) nobody.emplace();

    // The unreadable file sits between two good ones; the exit code is still a failure, but the
    // good files are reported before and after it.
    EXPECT_EQ(Run({"--status", "--line", photo_, bad, second}), cli::kExitFailed);
    EXPECT_EQ(err_.str(), "lumadrin-cli: " + bad + ": " + c.reason + "\n");
    const std::string shown =
        "\nload=1 exif=1 status=<none>\n"
        "Přístroj: Canon EOS 350D DIGITAL;Rozlišení:  3456 x 2304;Velikost:  2k;Čas:  1/60 sec;Clona:  F5.6;"
        "ISO:  400;Blesk:  No;\n";
    EXPECT_EQ(out_.str(), "== " + photo_ + shown + "== " + second + shown);

    // Alone, the default summary: nothing on stdout.
    EXPECT_EQ(Run({bad}), cli::kExitFailed);
    EXPECT_EQ(out_.str(), "");
    EXPECT_EQ(err_.str(), "lumadrin-cli: " + bad + ": " + c.reason + "\n");
}

// Each case builds its bad path through make; Missing and BelowAFile build nothing, and
// BelowAFile's path lies beneath the regular photo file. The case name becomes the test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliExifUnreadable,
    ::testing::Values(
        UnreadableCase{"Missing", "chybí.jpg", [](const auto&, const auto&) {},
                       "Adresář nebo soubor neexistuje"},
        UnreadableCase{"Folder", "složka.jpg",
                       [](const auto& path, const auto&) { std::filesystem::create_directory(path); },
                       "je adresářem"},
        UnreadableCase{"Pipe", "roura.jpg",
                       [](const auto& path, const auto&) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
                       "Není to obyčejný soubor (je to roura, soket nebo zařízení)"},
        UnreadableCase{
            "DanglingLink", "odkaz.jpg",
            [](const auto& path, const auto&) { std::filesystem::create_symlink("nikde.jpg", path); },
            "Adresář nebo soubor neexistuje"},
        UnreadableCase{"BelowAFile", "Výlet.jpg/x.jpg", [](const auto&, const auto&) {}, "není adresářem"},
        UnreadableCase{"NoPermission", "zamčeno.jpg",
                       [](const auto& path, const auto& photo) {
                           std::filesystem::copy_file(photo, path);
                           // Without any permission bits the open is refused only for a user other
                           // than root, hence needs_permission_checks.
                           std::filesystem::permissions(path, std::filesystem::perms::none);
                       },
                       "Operace zamítnuta", true}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// Having no file, an unknown option and an unknown --set key all end with the usage exit code.
TEST_F(CliExif, UsageErrors) {
    EXPECT_EQ(Run({}), cli::kExitUsage);
    EXPECT_NE(err_.str().find("exif needs at least one FILE"), std::string::npos);
    EXPECT_EQ(Run({"--bogus", photo_}), cli::kExitUsage);
    EXPECT_EQ(Run({"--set", "nokey=1", photo_}), cli::kExitUsage);
}

// A pipe named like a photo is never opened: a reader would wait forever for a writer, or release one that
// waits for a reader. The kernel reports every open of the pipe to a watch on it.
TEST_F(CliExif, PipesAreNotOpened) {
    const std::string pipe = (dir_ / "pipe.jpg").string();
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // Non-blocking, so the read below returns -1 at once when no open event was queued, instead of
    // waiting.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, pipe.c_str(), IN_OPEN), 0);

    EXPECT_EQ(Run({"--status", "--line", "--tags", pipe, photo_}), cli::kExitFailed);
    EXPECT_EQ(out_.str().find(pipe), std::string::npos);
    // The photo after the pipe is still shown, so one bad argument does not stop the others.
    EXPECT_NE(out_.str().find("== " + photo_ + "\nload=1"), std::string::npos);
    // Room for one event with the longest file name the kernel reports.
    char event[sizeof(inotify_event) + NAME_MAX + 1];
    EXPECT_EQ(read(watch, event, sizeof event), -1) << "the pipe was opened";
    close(watch);
}

}  // namespace
}  // namespace lumadrin
