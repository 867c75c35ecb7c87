// lumadrin-cli exif, run in-process.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "app/cli.h"
#include "exif/exif_fixture.h"

namespace lumadrin {
namespace {

using namespace fixture;

class CliExif : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("lumadrin-cli-exif-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        ::setenv("LUMADRIN_HOME", dir_.c_str(), 1);  // no settings file there: the defaults
        ::setenv("LC_ALL", "C", 1);
        photo_ = (dir_ / "Výlet.jpg").string();
        std::string jpeg = EncodedJpeg(32, 24, {ExifSegment(CameraTiff())});
        jpeg.resize(3000, '\0');  // after EOI: a size of 2k whatever libjpeg's output
        WriteFile(photo_, jpeg);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir_);
        ::unsetenv("LC_ALL");
    }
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
    EXPECT_EQ(out.find('\r'), std::string::npos);
}

TEST_F(CliExif, StatusTagsAndLines) {
    ASSERT_EQ(Run({"--status", photo_}), cli::kExitOk);
    EXPECT_EQ(out_.str(), "load=1 exif=1 status=<none>\n");
    ASSERT_EQ(Run({"--tags", photo_}), cli::kExitOk);
    EXPECT_EQ(out_.str().substr(0, 34), "Make\tCanon\nModel\tCanon EOS 350D DI");
    EXPECT_NE(out_.str().find("\nOrientation\tNormal\n"), std::string::npos);
    EXPECT_NE(out_.str().find("\nGPSLatitude\t50 Degrees 5 Minutes 24 Seconds\n"), std::string::npos);
    ASSERT_EQ(Run({"--line", "--link", "--set", "iso=0", "--set", "kamera=0", photo_}), cli::kExitOk)
        << err_.str();
    EXPECT_EQ(out_.str(),
              "Rozlišení:  3456 x 2304;Velikost:  2k;Čas:  1/60 sec;Clona:  F5.6;Blesk:  No;\n"
              ";Rozlišení:  3456 x 2304;Velikost:  2k;Čas:  1/60 sec;Clona:  F5.6;Blesk:  No;\n");
}

TEST_F(CliExif, SeveralFilesAMissingOneAndTheLocale) {
    const std::string missing = (dir_ / "missing.jpg").string();
    ::setenv("LC_ALL", "cs_CZ.UTF-8", 1);
    ASSERT_EQ(Run({"--status", "--link", missing, photo_}), cli::kExitOk);
    EXPECT_EQ(out_.str(), "== " + missing + "\nload=0 exif=0 status=\n;\n== " + photo_ +
                              "\nload=1 exif=1 status=<none>\n"
                              ";Přístroj: Canon EOS 350D DIGITAL;Rozlišení:  3456 x 2304;Velikost:  2k;"
                              "Čas:  1/60 sec;Clona:  F5,6;ISO:  400;Blesk:  No;\n");
}

TEST_F(CliExif, UsageErrors) {
    EXPECT_EQ(Run({}), cli::kExitUsage);
    EXPECT_NE(err_.str().find("exif needs at least one FILE"), std::string::npos);
    EXPECT_EQ(Run({"--bogus", photo_}), cli::kExitUsage);
    EXPECT_EQ(Run({"--set", "nokey=1", photo_}), cli::kExitUsage);
}

// A pipe named like a photo would make a reader wait forever for a writer.
TEST_F(CliExif, PipesAreNotOpened) {
    const std::string pipe = (dir_ / "pipe.jpg").string();
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    ASSERT_EQ(Run({"--status", "--line", pipe, photo_}), cli::kExitOk);
    EXPECT_EQ(out_.str().substr(0, out_.str().find("== " + photo_)),
              "== " + pipe + "\nload=0 exif=0 status=\n\n");
}

}  // namespace
}  // namespace lumadrin
