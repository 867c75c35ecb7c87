/*
 * Tests that PhotoOrientation returns the orientation a JPEG's EXIF image directory stores as a
 * SHORT, and 1 in every other case shown: no EXIF, no entry, a value outside 1..8, a LONG entry, a
 * broken block, a missing file or a FIFO. SetUp creates a temporary directory named after the
 * process id, and TearDown removes it. OrientationOfFile writes each case's bytes to the same
 * photo.jpg in that directory before reading it back.
 */
#include "exif/photo_orientation.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "exif/exif_fixture.h"

namespace lumadrin {
namespace {

using namespace fixture;

class PhotoOrientationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id in the name keeps suites running in separate processes from writing into
        // the same directory.
        dir_ =
            std::filesystem::temp_directory_path() / ("lumadrin-orientation-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Each call overwrites photo.jpg, so every case in the loops below reads only its own bytes,
    // even though all cases share one file.
    int OrientationOfFile(const std::string& bytes) {
        const auto path = dir_ / "photo.jpg";
        WriteFile(path, bytes);
        return PhotoOrientation(path);
    }

    std::filesystem::path dir_;
};

TEST_F(PhotoOrientationTest, TheImageDirectorysEntryOrOne) {
    struct Case {
        const char* what;
        std::string file;
        int expected;
    } cases[] = {
        {"no EXIF", JpegWith({}), 1},
        {"no entry", JpegWith({ExifSegment(Tiff(Ifd{}.Add(Ascii(0x010F, "Canon"))))}), 1},
        {"6", JpegWith({ExifSegment(Tiff(Ifd{}.Add(Short(0x0112, {6}))))}), 6},
        {"8 big-endian", JpegWith({ExifSegment(Tiff(Ifd{}.Add(Short(0x0112, {8})), {.big_endian = true}))}),
         8},
        {"3 beside other entries",
         JpegWith({ExifSegment(
             Tiff(Ifd{}.Add(Ascii(0x010F, "X")).Add(Short(0x0112, {3})).Add(Long(0x0100, {4}))))}),
         3},
        {"0 is no orientation", JpegWith({ExifSegment(Tiff(Ifd{}.Add(Short(0x0112, {0}))))}), 1},
        {"9 is no orientation", JpegWith({ExifSegment(Tiff(Ifd{}.Add(Short(0x0112, {9}))))}), 1},
        {"a LONG is not the entry's format", JpegWith({ExifSegment(Tiff(Ifd{}.Add(Long(0x0112, {6}))))}), 1},
        {"a broken EXIF block", JpegWith({ExifSegment("garbage")}), 1},
    };
    // All cases share one assertion, so streaming c.what names the case that failed.
    for (const auto& c : cases) EXPECT_EQ(OrientationOfFile(c.file), c.expected) << c.what;
    // Every value from 1 to 8 comes back unchanged, which bounds the 0 and 9 cases above from both
    // sides.
    for (int value = 1; value <= 8; ++value)
        EXPECT_EQ(OrientationOfFile(
                      JpegWith({ExifSegment(Tiff(Ifd{}.Add(Short(0x0112, {std::uint32_t(value)}))))})),
                  value);
}

TEST_F(PhotoOrientationTest, FilesThatCannotBeReadAreShownAsStored) {
    EXPECT_EQ(PhotoOrientation(dir_ / "missing.jpg"), 1);
    // Opening a FIFO for reading blocks until a writer appears, so this case only finishes if
    // PhotoOrientation does not read the pipe like an ordinary file.
    ASSERT_EQ(mkfifo((dir_ / "pipe.jpg").c_str(), 0600), 0);
    EXPECT_EQ(PhotoOrientation(dir_ / "pipe.jpg"), 1);
}

}  // namespace
}  // namespace lumadrin
