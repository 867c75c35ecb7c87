#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "app/cli.h"
#include "app/terminal_view.h"
#include "platform/cp1250.h"
#include "platform/error.h"
#include "platform/folder_lock.h"
#include "support/jpeg_fixture.h"
#include "support/test_support.h"

extern char** environ;

namespace lumadrin {
namespace {

using test::ReadFile;
using test::ScopedEnv;
using test::ScratchFolder;
using test::Tree;
using test::WriteFile;

struct Result {
    int code;
    std::string out;
    std::string err;
};

constexpr int kCancellingSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The real lumadrin-cli in a child process, so that signals and a terminal reach a whole program as they do
// from a shell. It gets the test's environment and the cancelling signals at their defaults; its stdout and
// stderr go to the given files (a pseudo-terminal's device among them).
class CliProcess {
  public:
    CliProcess(const std::vector<std::string>& args, const std::filesystem::path& out,
               const std::filesystem::path& err) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY, 0644);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t defaults, none;
        sigemptyset(&defaults);
        for (int number : kCancellingSignals) sigaddset(&defaults, number);
        sigemptyset(&none);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

        std::vector<std::string> all = {LUMADRIN_CLI_PATH};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& arg : all) argv.push_back(arg.data());
        argv.push_back(nullptr);
        const int error = posix_spawn(&pid_, LUMADRIN_CLI_PATH, &actions, &attributes, argv.data(), environ);
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        if (error != 0)
            throw std::runtime_error(std::string("cannot start lumadrin-cli: ") + std::strerror(error));
    }
    ~CliProcess() {
        if (!status_) {
            kill(pid_, SIGKILL);
            Wait();
        }
    }
    CliProcess(const CliProcess&) = delete;
    CliProcess& operator=(const CliProcess&) = delete;

    pid_t pid() const { return pid_; }

    // Waits until the process has ended and leaves it unreaped, so /proc still shows its counters.
    void WaitEndedUnreaped() const {
        siginfo_t info{};
        while (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
        }
    }

    bool Ended() {
        int status;
        if (!status_ && waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
        return status_.has_value();
    }

    // The wait status.
    int Wait() {
        int status;
        if (!status_ && waitpid(pid_, &status, 0) == pid_) status_ = status;
        return status_.value_or(-1);
    }

  private:
    pid_t pid_ = 0;
    std::optional<int> status_;
};

// How far the process `pid` has read into `file`: the furthest read position of a descriptor it holds open on
// it, 0 when it holds none.
std::uintmax_t ReadPosition(pid_t pid, const std::filesystem::path& file) {
    const auto proc = std::filesystem::path("/proc") / std::to_string(pid);
    std::uintmax_t furthest = 0;
    std::error_code error;
    for (auto it = std::filesystem::directory_iterator(proc / "fd", error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        std::error_code link_error;
        if (std::filesystem::read_symlink(it->path(), link_error) != file) continue;
        std::ifstream info(proc / "fdinfo" / it->path().filename());
        std::string key;
        std::uintmax_t position = 0;
        if (info >> key >> position && key == "pos:") furthest = std::max(furthest, position);
    }
    return furthest;
}

// The bytes the ended, not yet reaped process `pid` read in all (rchar of its I/O counters).
std::uintmax_t BytesRead(pid_t pid) {
    std::ifstream io(std::filesystem::path("/proc") / std::to_string(pid) / "io");
    std::string key;
    std::uintmax_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    throw std::runtime_error("no rchar in /proc/" + std::to_string(pid) + "/io");
}

// A pseudo-terminal for a child's stderr: the child opens its device, the test reads what it wrote.
class PseudoTerminal {
  public:
    PseudoTerminal() : master_(posix_openpt(O_RDWR | O_NOCTTY)) {
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0 || !ptsname(master_))
            throw std::runtime_error("no pseudo-terminal");
        device_ = ptsname(master_);
    }
    ~PseudoTerminal() { close(master_); }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    const std::filesystem::path& device() const { return device_; }

    // Everything written until the last writer closed the device (then the master reads EIO).
    std::string ReadUntilClosed() {
        std::string text;
        char buffer[4096];
        for (;;) {
            const ssize_t n = read(master_, buffer, sizeof buffer);
            if (n > 0) {
                text.append(buffer, static_cast<std::size_t>(n));
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else {
                return text;
            }
        }
    }

  private:
    int master_;
    std::filesystem::path device_;
};

// What a terminal shows after `output`, with the carriage returns and erase-to-end-of-line the progress bar
// uses applied; lines end in "\n".
std::string Screen(const std::string& output) {
    std::vector<std::string> lines(1);
    std::size_t column = 0;
    for (std::size_t i = 0; i < output.size(); ++i) {
        if (output.compare(i, 3, "\033[K") == 0) {
            lines.back().resize(column);
            i += 2;
        } else if (output[i] == '\r') {
            column = 0;
        } else if (output[i] == '\n') {
            lines.emplace_back();
            column = 0;
        } else {
            if (column < lines.back().size())
                lines.back()[column] = output[i];
            else
                lines.back().push_back(output[i]);
            ++column;
        }
    }
    std::string screen;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) screen += lines[i] + "\n";
    return screen + lines.back();
}

std::size_t FileCount(const std::filesystem::path& folder) {
    std::error_code ec;
    const std::filesystem::directory_iterator files(folder, ec);
    return ec ? 0 : static_cast<std::size_t>(std::distance(begin(files), end(files)));
}

class CliBuildTest : public ::testing::Test {
  protected:
    CliBuildTest() {
        std::filesystem::create_directories(photos);
        std::filesystem::create_directories(target);
        for (const char* name : {"b.jpg", "A.JPG", "notes.txt"})
            WriteFile(photos / name, test::Encode(test::Texture(40, 30, 3)));
        WriteFile(folder / "none.ini", "");  // a named settings file must exist
    }

    std::vector<std::string> BuildArgs(const std::vector<std::string>& args) const {
        std::vector<std::string> full = {
            "build", "--settings",        (folder / "none.ini").string(), "--set", "velikostobrazku=32",
            "--set", "velikostnahledu=20"};
        full.insert(full.end(), args.begin(), args.end());
        return full;
    }

    Result Run(const std::vector<std::string>& args) {
        std::ostringstream out, err;
        int code = cli::Run(BuildArgs(args), out, err);
        return {code, out.str(), err.str()};
    }

    ScratchFolder folder;
    ScopedEnv home{"LUMADRIN_HOME", folder.path().string()};
    std::filesystem::path photos = folder / "fotky";
    std::filesystem::path target = folder / "galerie";
};

TEST_F(CliBuildTest, BuildsTheGalleryAndPrintsWhereItIs) {
    Result r = Run({photos.string(), target.string()});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, (target / "index.html").string() + "\n");
    EXPECT_EQ(r.err, "Photos: 2 made, 0 reused.\n");
    EXPECT_EQ(ReadFile(target / "popisky.txt"), "A.JPG~A\r\nb.jpg~b\r\n");
    EXPECT_TRUE(std::filesystem::exists(target / "nahled" / "a.jpg"));
    EXPECT_TRUE(std::filesystem::exists(folder / "jazyk.ini"));  // created with its defaults
    EXPECT_FALSE(std::filesystem::exists(target / "zobrazg.php"));

    // Photos written less than two seconds before they were read are made again by the next run; once they
    // have settled (the settle time shortened to none, in place of waiting), nothing changed and both keep
    // their images.
    r = Run({photos.string(), target.string()});
    EXPECT_EQ(r.err, "Photos: 2 made, 0 reused.\n");
    {
        ScopedEnv settled{"LUMADRIN_SETTLE_MS", "0"};
        r = Run({photos.string(), target.string()});
        EXPECT_EQ(r.err, "Photos: 2 made, 0 reused.\n");
    }
    r = Run({photos.string(), target.string()});
    EXPECT_EQ(r.err, "Photos: 0 made, 2 reused.\n");
    r = Run({"--full", photos.string(), target.string()});
    EXPECT_EQ(r.err, "Photos: 2 made, 0 reused.\n");

    r = Run({"--set", "php=1", "--quiet", photos.string(), target.string()});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    for (const char* script : {"zobrazg.php", "zobraz.php", "vlozit.php"})
        EXPECT_TRUE(std::filesystem::exists(target / script)) << script;
}

TEST_F(CliBuildTest, UnusableTargetExitsThreeAndWritesNothing) {
    Result r = Run({photos.string(), (folder / "missing").string()});
    EXPECT_EQ(r.code, 3);
    EXPECT_EQ(r.err, "Cesta není platná: " + (folder / "missing").string() + "\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
}

TEST_F(CliBuildTest, CaptionFilesAreCheckedAndMatched) {
    WriteFile(folder / "bad.txt", "no separator\r\n");
    Result r = Run({"--captions", (folder / "bad.txt").string(), photos.string(), target.string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "lumadrin-cli: Vybraný soubor nemá správný formát.\n");
    EXPECT_FALSE(std::filesystem::exists(target / "index.html"));

    WriteFile(folder / "other.txt", "x.jpg~X\r\n");
    r = Run({"--captions", (folder / "other.txt").string(), photos.string(), target.string()});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err,
              "Ve vybraném souboru s popisy nebyl nalezen ani jeden odpovídající pár obrázek-popis.\n"
              "Photos: 2 made, 0 reused.\n");

    WriteFile(folder / "good.txt", Cz("a.jpg~Áčko\r\n"));
    r = Run({"--captions", (folder / "good.txt").string(), photos.string(), target.string()});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(ReadFile(target / "popisky.txt"), Cz("A.JPG~Áčko\r\nb.jpg~b\r\n"));
}

TEST_F(CliBuildTest, RefusedBuildsExitOneAndLeaveTheEarlierGalleryAsItWas) {
    ASSERT_EQ(Run({photos.string(), target.string()}).code, 0);
    const auto earlier = Tree(target);
    WriteFile(folder / "list.txt", "a.jpg~A\r\n");
    struct Case {
        std::string source;
        std::string message;
        bool lock = false;
    } cases[] = {
        {(folder / "fotkyy").string(), "Zdrojová složka neexistuje: " + (folder / "fotkyy").string()},
        {(folder / "list.txt").string(), "Zdrojová cesta není složka: " + (folder / "list.txt").string()},
        {photos.string(),
         "Do cílové složky " + target.string() +
             " právě zapisuje jiné vytváření galerie. Zkuste to znovu, až skončí.",
         true},
    };
    for (const auto& c : cases) {
        std::optional<FolderLock> other_build = c.lock ? FolderLock::TryLock(target) : std::nullopt;
        Result r = Run({c.source, target.string()});
        other_build.reset();
        EXPECT_EQ(r.code, 1) << c.message;
        EXPECT_EQ(r.err, "lumadrin-cli: " + c.message + "\n");
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(Tree(target), earlier) << c.message;
    }
}

TEST_F(CliBuildTest, APhotoThatFailsIsNamedInTheMessage) {
    WriteFile(photos / "Dovolená 12.jpg", "not a photo");
    Result r = Run({photos.string(), target.string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(
        r.err,
        "lumadrin-cli: Fotografie Dovolená 12.jpg je poškozená a nejde přečíst: Not a JPEG file: starts "
        "with 0x6e 0x6f\n");
}

TEST_F(CliBuildTest, PhotosLeftOutAreListedAndTheRestIsBuilt) {
    ASSERT_EQ(mkfifo((photos / "roura.jpg").c_str(), 0600), 0);
    WriteFile(photos / "a~b.jpg", test::Encode(test::Texture(40, 30, 3)));
    Result r = Run({"--set", "php=1", photos.string(), target.string()});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err,
              "Tyto fotografie v galerii nebudou:\n"
              "a~b.jpg: název obsahuje znak ~, který datový soubor galerie v PHP neunese\n"
              "roura.jpg: není obyčejný soubor (je to roura, soket nebo zařízení)\n"
              "Photos: 2 made, 0 reused.\n");
    EXPECT_EQ(ReadFile(target / "popisky.txt"), "A.JPG~A\r\nb.jpg~b\r\n");
}

// The terminal shows a name left out as the disk spells it, folders apart from photos; a photo the system
// cannot reach is told, not dropped.
TEST_F(CliBuildTest, NamesLeftOutAreShownAsTheDiskSpellsThem) {
    std::filesystem::create_directories(photos / "Sníh \xE2\x9D\x84");
    WriteFile(photos / "Sníh \xE2\x9D\x84" / "c.jpg", test::Encode(test::Texture(40, 30, 3)));
    Result r = Run({"--set", "alba=1", photos.string(), target.string()});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err,
              "Tyto složky v galerii nebudou:\n"
              "Sníh \xE2\x9D\x84: jméno obsahuje znak, který kódování Windows-1250 nemá\n"
              "Photos: 2 made, 0 reused, in 1 albums.\n");

    // A folder whose entries may be listed but not looked up: its photos are named with the reason.
    std::filesystem::remove_all(photos / "Sníh \xE2\x9D\x84");
    std::filesystem::permissions(photos, std::filesystem::perms::owner_read |
                                             std::filesystem::perms::group_read |
                                             std::filesystem::perms::others_read);
    // The superuser looks up every entry: the build runs as someone else, who may read the settings.
    std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_all |
                                                    std::filesystem::perms::group_exec |
                                                    std::filesystem::perms::others_exec);
    const bool as_other = geteuid() == 0;
    if (as_other && seteuid(65534) != 0) GTEST_SKIP() << "cannot drop the superuser's rights";
    r = Run({photos.string(), target.string()});
    if (as_other) {
        ASSERT_EQ(seteuid(0), 0);
    }
    std::filesystem::permissions(photos, std::filesystem::perms::owner_all);
    EXPECT_NE(r.err.find("lumadrin-cli: A.JPG left out: " + Cp1250ToUtf8(SystemErrorText(EACCES)) + "\n"),
              std::string::npos)
        << r.err;
}

TEST_F(CliBuildTest, WrongCommandLinesAreUsageErrors) {
    for (std::vector<std::string> args : {std::vector<std::string>{photos.string()},
                                          {"--bogus", photos.string(), target.string()},
                                          {"--captions"}}) {
        Result r = Run(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find("Usage: lumadrin-cli"), std::string::npos);
    }
}

// A signal that ends a terminal build does so where Ctrl-C does: after a complete cell, with no footer and no
// style sheet, and the program exits as shells report that signal (128 + its number).
// A cancelled run leaves the earlier gallery's pages as they were and no scratch file behind.
TEST_F(CliBuildTest, TerminatingSignalsCancelTheRunAndKeepTheEarlierPages) {
    // Enough photos of a size that a whole run lasts seconds, so the signal meets it well before its end;
    // hard links make them cheaply.
    constexpr int kPhotos = 150;
    const auto many = folder / "many";
    std::filesystem::create_directories(many);
    WriteFile(many / "p000.jpg", test::Encode(test::Texture(1600, 1200, 3)));
    for (int i = 1; i < kPhotos; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "p%03d.jpg", i);
        std::filesystem::create_hard_link(many / "p000.jpg", many / name);
    }
    ScopedEnv one_thread{"LUMADRIN_THREADS", "1"};

    const struct {
        int signal;
        int exit_code;
    } cases[] = {{SIGTERM, 143}, {SIGHUP, 129}, {SIGINT, 130}};
    for (const auto& c : cases) {
        SCOPED_TRACE(sigabbrev_np(c.signal));
        const auto gallery = folder / (std::string("galerie-") + sigabbrev_np(c.signal));
        std::filesystem::create_directories(gallery);
        ASSERT_EQ(Run({photos.string(), gallery.string()}).code, 0);
        const std::string earlier_page = ReadFile(gallery / "index.html");
        const std::string earlier_style = ReadFile(gallery / "stylzfk.css");
        const std::size_t earlier_images = FileCount(gallery / "original");
        CliProcess child(BuildArgs({"--set", "velikostobrazku=1000", "--set", "vicestranek=0", many.string(),
                                    gallery.string()}),
                         folder / "out.txt", folder / "err.txt");
        while (FileCount(gallery / "original") <= earlier_images) {
            ASSERT_FALSE(child.Ended()) << ReadFile(folder / "err.txt");
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(kill(child.pid(), c.signal), 0);
        const int status = child.Wait();

        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), c.exit_code);
        EXPECT_EQ(ReadFile(folder / "err.txt"), "");
        EXPECT_EQ(ReadFile(gallery / "index.html"), earlier_page);
        EXPECT_EQ(ReadFile(gallery / "stylzfk.css"), earlier_style);
        EXPECT_LT(FileCount(gallery / "nahled"), earlier_images + kPhotos);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(gallery))
            EXPECT_FALSE(entry.path().filename().string().ends_with(".tmp")) << entry.path();
    }
}

// A signal reaches the run in the middle of one huge photo, whose whole decode would take far longer: the
// program ends as cancelled (128 + the signal), not as failed once the decode is over.
TEST_F(CliBuildTest, ASignalStopsTheRunInTheMiddleOfAHugePhoto) {
    const auto huge = folder / "huge";
    std::filesystem::create_directories(huge);
    constexpr std::uintmax_t kSize = std::uintmax_t{3} << 30;
    test::WriteHugeBaselinePhoto(huge / "huge.jpg", 65000, kSize);
    const auto photo = std::filesystem::canonical(huge / "huge.jpg");
    for (const char* threads : {"1", "2"}) {
        SCOPED_TRACE(threads);
        ScopedEnv workers{"LUMADRIN_THREADS", threads};
        CliProcess child(BuildArgs({huge.string(), target.string()}), folder / "out.txt", folder / "err.txt");
        // Well into the decode: it has read a mebibyte of the photo's data, far past the header.
        while (ReadPosition(child.pid(), photo) < (std::uintmax_t{1} << 20)) {
            ASSERT_FALSE(child.Ended()) << ReadFile(folder / "err.txt");
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(kill(child.pid(), SIGTERM), 0);
        // Stopped in the middle: it ended having read far less than the photo, whose whole decode takes
        // more than half a minute.
        child.WaitEndedUnreaped();
        EXPECT_LT(BytesRead(child.pid()), kSize / 2);
        const int status = child.Wait();
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 143);
        EXPECT_FALSE(std::filesystem::exists(target / "index.html"));
    }
}

// With vynechat a damaged photo is left out and the run ends with its own exit code, 4; so is a photo whose
// header declares a size that decoding it would need more memory for than the budget.
TEST_F(CliBuildTest, DamagedPhotosLeftOutEndWithExitCodeFour) {
    const std::string good = ReadFile(photos / "b.jpg");
    const std::string progressive = test::Encode(test::Texture(40, 30, 3), {.progressive = true});
    const struct {
        std::string bytes;
        std::string reason;
    } cases[] = {
        {good.substr(0, good.size() / 2), "Premature end of JPEG file"},
        {test::WithDeclaredSize(progressive, 65000, 65000),
         "fotografie udává rozměr 65000 x 65000 bodů a její dekódování by potřebovalo 12090 MiB paměti, víc "
         "než "
         "povolený 1 GiB."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        WriteFile(photos / "b.jpg", c.bytes);
        const auto gallery = folder / ("galerie-" + std::to_string(&c - cases));
        std::filesystem::create_directories(gallery);
        Result r = Run({photos.string(), gallery.string()});
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.err, "lumadrin-cli: Fotografie b.jpg je poškozená a nejde přečíst: " + c.reason + "\n");
        r = Run({"--set", "vynechat=1", photos.string(), gallery.string()});
        EXPECT_EQ(r.code, 4);
        EXPECT_EQ(r.err, "Tyto poškozené fotografie v galerii nejsou:\nb.jpg: " + c.reason +
                             "\nPhotos: 1 made, 0 reused, 1 left out.\n");
        EXPECT_EQ(ReadFile(gallery / "popisky.txt"), "A.JPG~A\r\n");
    }
}

// While another build writes into a folder above or below the target (its lock held by this process, the
// build the real program in a child), the build is refused before it writes anything; a build into a
// sibling folder runs.
TEST_F(CliBuildTest, BuildsIntoNestedTargetsRefuseEachOther) {
    const auto family = target / "Rodina";
    const auto travels = target / "Cesty";
    std::filesystem::create_directories(family);
    std::filesystem::create_directories(travels);
    const struct {
        std::filesystem::path held;
        std::filesystem::path built;
        int code;
    } cases[] = {{target, family, 1}, {family, target, 1}, {family, travels, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.held.string() + " held, " + c.built.string() + " built");
        const auto before = Tree(target);
        auto other_build = FolderLock::TryLock(c.held);
        ASSERT_TRUE(other_build.has_value());
        CliProcess child(BuildArgs({photos.string(), c.built.string()}), folder / "out.txt",
                         folder / "err.txt");
        const int status = child.Wait();
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.code) << ReadFile(folder / "err.txt");
        if (c.code == 0) continue;
        const std::string err = ReadFile(folder / "err.txt");
        EXPECT_TRUE(err.starts_with("lumadrin-cli: Do ")) << err;
        EXPECT_TRUE(err.ends_with(" právě zapisuje jiné vytváření galerie. Zkuste to znovu, až skončí.\n"))
            << err;
        EXPECT_EQ(Tree(target), before);
    }
}

// The progress bar is drawn on a terminal and cleared with "\r\033[K"; an error must stay on the screen.
TEST_F(CliBuildTest, AnErrorStaysOnTheTerminalOnceTheProgressBarIsCleared) {
    WriteFile(photos / "c.jpg", "not a photo");
    ScopedEnv one_thread{"LUMADRIN_THREADS", "1"};
    const Result plain = Run({photos.string(), target.string()});  // stderr not a terminal: no bar
    ASSERT_EQ(plain.code, 1);

    PseudoTerminal terminal;
    CliProcess child(BuildArgs({photos.string(), target.string()}), folder / "out.txt", terminal.device());
    const std::string shown = terminal.ReadUntilClosed();
    const int status = child.Wait();

    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(shown.find("\r\033[K["), std::string::npos) << "no progress bar was drawn";
    EXPECT_EQ(Screen(shown), plain.err);
}

// Sets a signal's disposition for the life of the object, then restores the one before.
class ScopedDisposition {
  public:
    ScopedDisposition(int number, void (*handler)(int)) : number_(number) {
        struct sigaction action {};
        action.sa_handler = handler;
        sigemptyset(&action.sa_mask);
        sigaction(number_, &action, &saved_);
    }
    ~ScopedDisposition() { sigaction(number_, &saved_, nullptr); }
    ScopedDisposition(const ScopedDisposition&) = delete;
    ScopedDisposition& operator=(const ScopedDisposition&) = delete;

  private:
    int number_;
    struct sigaction saved_ {};
};

using Handler = void (*)(int);

Handler Disposition(int number) {
    struct sigaction action {};
    sigaction(number, nullptr, &action);
    return action.sa_handler;
}

void OutsideHandler(int) {}

TEST(TerminalRunViewTest, CtrlCSigtermAndSighupAreTheCancelRequest) {
    for (int number : kCancellingSignals) {
        SCOPED_TRACE(sigabbrev_np(number));
        ScopedDisposition outside(number, OutsideHandler);
        {
            std::ostringstream err;
            cli::TerminalRunView view(err, false);
            EXPECT_FALSE(view.CancelRequested());
            EXPECT_EQ(view.CancelSignal(), 0);
            std::raise(number);
            EXPECT_TRUE(view.CancelRequested());
            view.ClearCancelRequest();  // as the run does before it reports the cancel
            EXPECT_FALSE(view.CancelRequested());
            EXPECT_EQ(view.CancelSignal(), number);
            EXPECT_EQ(Disposition(number), SIG_DFL);  // a second one ends the program at once
        }
        EXPECT_EQ(Disposition(number), &OutsideHandler);
    }
}

TEST(TerminalRunViewTest, ASignalIgnoredFromTheStartStaysIgnored) {
    ScopedDisposition nohup(SIGHUP, SIG_IGN);
    {
        std::ostringstream err;
        cli::TerminalRunView view(err, false);
        std::raise(SIGHUP);
        EXPECT_FALSE(view.CancelRequested());
    }
    EXPECT_EQ(Disposition(SIGHUP), SIG_IGN);
}

}  // namespace
}  // namespace lumadrin
