// An independent check: Debian's exiftool reads the fixture builder's camera files as the reader does.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "exif/exif_fixture.h"
#include "exif/image_metadata.h"

namespace lumadrin {
namespace {

// Runs exiftool through the shell with stderr thrown away and returns its whole standard output; a
// failed popen leaves the output empty. Arguments are pasted into the command text, so callers
// quote them.
std::string Exiftool(const std::string& arguments) {
    // pclose as the deleter closes the pipe and waits for the child on every return path.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(
        ::popen(("exiftool " + arguments + " 2>/dev/null").c_str(), "r"), ::pclose);
    std::string out;
    std::array<char, 512> buffer{};
    while (pipe && std::fgets(buffer.data(), buffer.size(), pipe.get())) out += buffer.data();
    return out;
}

TEST(Exiftool, AgreesOnTheCameraFixture) {
    // command -v fails when exiftool is not on PATH. The test then fails unless the opt-out
    // variable is exactly "1", in which case it is skipped.
    if (std::system("command -v exiftool >/dev/null 2>&1") != 0) {
        const char* opt_out = std::getenv("LUMADRIN_SKIP_MISSING_TOOLS");
        if (opt_out && std::string(opt_out) == "1") GTEST_SKIP() << "exiftool is not installed";
        FAIL() << "exiftool is not installed (Debian: libimage-exiftool-perl; scripts/install-deps --tests "
                  "installs it); LUMADRIN_SKIP_MISSING_TOOLS=1 skips this test";
    }
    const auto dir =
        std::filesystem::temp_directory_path() / ("lumadrin-exiftool-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (bool big : {false, true}) {
        const auto path = dir / (big ? "mm.jpg" : "ii.jpg");
        fixture::WriteFile(path,
                           fixture::EncodedJpeg(64, 48, {fixture::ExifSegment(fixture::CameraTiff(big))}));
        ImageMetadata reader(kDetailTagList, CLocaleRegionalSettings());
        ASSERT_TRUE(reader.LoadFromFile(path));
        const ExifData& info = *reader.ExifInfo;
        const std::string ours = info.CameraMake + "\n" + info.CameraModel + "\n" +
                                 info.ValueOfTag("ExposureTime") + "\n" + info.ValueOfTag("FNumber") + "\n" +
                                 info.ValueOfTag("ISOSpeedRatings") + "\n" + std::to_string(info.PixelWidth) +
                                 "\n" + std::to_string(info.PixelHeight) + "\n" + info.PhotoDateTime + "\n" +
                                 info.ValueOfTag("FocalLength") + "\n" + info.ValueOfTag("ExifVersion") +
                                 "\n";
        // The path is put in single quotes so the temporary path stays one shell word.
        const std::string theirs = Exiftool(
            "-s3 -n -Make -Model -ExposureTime -FNumber -ISO -ExifImageWidth -ExifImageHeight "
            "-DateTimeOriginal "
            "-FocalLength -ExifVersion '" +
            path.string() + "'");
        // exiftool prints numbers as numbers (-n); ours are the value texts of the same values.
        EXPECT_EQ(theirs,
                  "Canon\nCanon EOS 350D DIGITAL\n0.01666666667\n5.6\n400\n3456\n2304\n"
                  "2008:12:13 10:20:30\n18\n0221\n");
        // Ours are display texts of the same values: 1/60 sec for 0.01666666667, F5.6 for 5.6,
        // 18.00 mm for 18 and the version in quotes.
        EXPECT_EQ(ours,
                  "Canon\nCanon EOS 350D DIGITAL\n1/60 sec\nF5.6\n400\n3456\n2304\n2008:12:13 10:20:30\n"
                  "18.00 mm\n\"0221\"\n");
        EXPECT_EQ(Exiftool("-s3 -n -GPSLatitude '" + path.string() + "'"), "50.09\n");  // 50 deg 5' 24"
        // The reader gives degrees, minutes and seconds of the same value: 50 + 5/60 + 24/3600 =
        // 50.09.
        EXPECT_EQ(info.ValueOfTag("GPSLatitude"), "50 Degrees 5 Minutes 24 Seconds");
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace lumadrin
