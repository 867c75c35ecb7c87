#include <gtest/gtest.h>

#include <csignal>
#include <sstream>

#include "app/cli.h"
#include "app/terminal_view.h"
#include "platform/cp1250.h"
#include "support/jpeg_fixture.h"
#include "support/test_support.h"

namespace lumadrin {
namespace {

using test::ReadFile;
using test::ScopedEnv;
using test::ScratchFolder;
using test::WriteFile;

struct Result {
    int code;
    std::string out;
    std::string err;
};

class CliBuildTest : public ::testing::Test {
  protected:
    CliBuildTest() {
        std::filesystem::create_directories(photos);
        std::filesystem::create_directories(target);
        for (const char* name : {"b.jpg", "A.JPG", "notes.txt"})
            WriteFile(photos / name, test::Encode(test::Texture(40, 30, 3)));
    }

    Result Run(std::vector<std::string> args) {
        std::vector<std::string> full = {
            "build", "--settings",        (folder / "none.ini").string(), "--set", "velikostobrazku=32",
            "--set", "velikostnahledu=20"};
        full.insert(full.end(), args.begin(), args.end());
        std::ostringstream out, err;
        int code = cli::Run(full, out, err);
        return {code, out.str(), err.str()};
    }

    test::KeepWorkingFolder keep_working_folder;
    ScratchFolder folder;
    ScopedEnv home{"LUMADRIN_HOME", folder.path().string()};
    std::filesystem::path photos = folder / "fotky";
    std::filesystem::path target = folder / "galerie";
};

TEST_F(CliBuildTest, BuildsTheGalleryAndPrintsWhereItIs) {
    Result r = Run({photos.string(), target.string()});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, (target / "index.html").string() + "\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(ReadFile(target / "popisky.txt"), "A.JPG~A\r\nb.jpg~b\r\n");
    EXPECT_TRUE(std::filesystem::exists(target / "nahled" / "a.jpg"));
    EXPECT_TRUE(std::filesystem::exists(folder / "jazyk.ini"));  // created with its defaults
    EXPECT_FALSE(std::filesystem::exists(target / "zobrazg.php"));

    r = Run({"--set", "php=1", "--quiet", photos.string(), target.string()});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "");
    for (const char* script : {"zobrazg.php", "zobraz.php", "vlozit.php"})
        EXPECT_TRUE(std::filesystem::exists(target / script)) << script;
}

TEST_F(CliBuildTest, UnusableTargetExitsThreeAndWritesNothing) {
    Result r = Run({photos.string(), (folder / "missing").string()});
    EXPECT_EQ(r.code, 3);
    EXPECT_EQ(r.err, "Cesta není platná.\n");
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
              "Ve vybraném souboru s popisy nebyl nalezen ani jeden odpovídající pár obrázek-popis.\n");

    WriteFile(folder / "good.txt", Cz("a.jpg~Áčko\r\n"));
    r = Run({"--captions", (folder / "good.txt").string(), photos.string(), target.string()});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(ReadFile(target / "popisky.txt"), Cz("A.JPG~Áčko\r\nb.jpg~b\r\n"));
}

TEST_F(CliBuildTest, FailuresExitOneWithTheMessage) {
    WriteFile(photos / "c.jpg", "not a photo");
    Result r = Run({photos.string(), target.string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("lumadrin-cli: "), std::string::npos);
    EXPECT_NE(r.err.find("JPEG"), std::string::npos) << r.err;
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

TEST(TerminalRunViewTest, CtrlCIsTheCancelRequest) {
    std::ostringstream err;
    cli::TerminalRunView view(err, false);
    EXPECT_FALSE(view.CancelRequested());
    std::raise(SIGINT);
    EXPECT_TRUE(view.CancelRequested());
    view.ClearCancelRequest();
    EXPECT_FALSE(view.CancelRequested());
}

}  // namespace
}  // namespace lumadrin
