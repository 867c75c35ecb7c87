// The summary of an image and the gallery's EXIF line in its two forms.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <ctime>

#include "exif/exif_fixture.h"
#include "exif/exif_summary.h"
#include "exif/image_metadata.h"
#include "platform/cp1250.h"

namespace lumadrin {
namespace {

using namespace fixture;

// C locale settings changed only in the decimal separator and a day-first date pattern, so a
// comparison with the C locale shows which summary fields follow the settings.
RegionalSettings Czech() {
    RegionalSettings r = CLocaleRegionalSettings();
    r.decimal_separator = ",";
    r.short_date_pattern = "dd.MM.yyyy";
    return r;
}

class ExifSummary : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps parallel runs from sharing one directory; TearDown removes it with
        // everything written into it.
        dir_ = std::filesystem::temp_directory_path() / ("lumadrin-summary-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        settings_.zdrojcesta = dir_.string();
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Writes `bytes` as `name` (UTF-8 on disk), dated 13 December 2008 at noon, local time.
    void Photo(const std::string& name, std::string bytes, std::size_t size = 0) {
        if (size > bytes.size()) bytes.resize(size, '\0');  // after EOI: harmless padding to a chosen size
        const auto path = dir_ / name;
        WriteFile(path, bytes);
        std::tm noon{};
        // tm_year counts from 1900 and tm_mon from 0; tm_isdst = -1 lets mktime decide on daylight
        // saving, so the stamp is noon local time in either season.
        noon.tm_year = 108, noon.tm_mon = 11, noon.tm_mday = 13, noon.tm_hour = 12, noon.tm_isdst = -1;
        auto sys = std::chrono::system_clock::from_time_t(std::mktime(&noon));
        // last_write_time takes the filesystem clock, so the system-clock time from mktime is
        // converted with file_clock::from_sys first.
        std::filesystem::last_write_time(path, std::chrono::file_clock::from_sys(sys));
    }
    std::string Line(const std::string& name, bool link,
                     const RegionalSettings& r = CLocaleRegionalSettings()) {
        // The gallery's EXIF line for a file under dir_; link chooses the form that the tests show
        // starting with a semicolon.
        return GalleryExifText(settings_, dir_ / name, link, r);
    }
    std::string Summary(const std::string& name, const RegionalSettings& r = CLocaleRegionalSettings()) {
        ImageMetadata reader(kDetailTagList, r);
        reader.LoadFromFile(dir_ / name);
        // A reader left without ExifInfo gives a marker text, so a test can tell that case from an
        // empty summary.
        return reader.ExifInfo ? reader.ExifInfo->SummaryText() : "(no ExifInfo)";
    }

    std::filesystem::path dir_;
    GallerySettings settings_;
};

// Padding the camera file to this size makes the summary show 2290k; the 500 extra bytes stay
// below one more 1024-byte k.
constexpr std::size_t kCameraFileSize = 2290 * 1024 + 500;

std::string Jpeg(const Ifd& ifd0) {
    return JpegWith({ExifSegment(Tiff(ifd0))});
}

TEST_F(ExifSummary, TypicalCameraImage) {
    Photo("img_0001.jpg", JpegWith({ExifSegment(CameraTiff())}), kCameraFileSize);
    EXPECT_EQ(Summary("img_0001.jpg", Czech()),
              "File Name: img_0001.jpg\r\n"
              "File Size: 2290k\r\n"
              "File Date: 13.12.2008\r\n"
              "Photo Date: 2008:12:13 10:20:30\r\n"
              "Make (Model): Canon (Canon EOS 350D DIGITAL)\r\n"
              "Dimensions: 3456 x 2304\r\n"
              "Exposure Time: 1/60 sec\r\n"
              "Focal Length: 18,00 mm\r\n"
              "FNumber: F5,6\r\n"
              "ISO: 400\r\n"
              "Flash: No");
    // The same file under the C locale: points instead of commas and the file date in
    // year-month-day order, while the photo date stays as stored in the data.
    EXPECT_EQ(Summary("img_0001.jpg"),  // C locale
              "File Name: img_0001.jpg\r\nFile Size: 2290k\r\nFile Date: 2008-12-13\r\n"
              "Photo Date: 2008:12:13 10:20:30\r\nMake (Model): Canon (Canon EOS 350D DIGITAL)\r\n"
              "Dimensions: 3456 x 2304\r\nExposure Time: 1/60 sec\r\nFocal Length: 18.00 mm\r\n"
              "FNumber: F5.6\r\nISO: 400\r\nFlash: No");
}

TEST_F(ExifSummary, BothLineForms) {
    // Big-endian data here, against little-endian in the summary test, so the line is checked in
    // the other byte order too.
    Photo("img_0001.jpg", JpegWith({ExifSegment(CameraTiff(true))}), kCameraFileSize);
    const std::string caption =
        Cz("Přístroj: Canon EOS 350D DIGITAL;Rozlišení:  3456 x 2304;Velikost:  2290k;Čas:  1/60 sec;"
           "Clona:  F5.6;ISO:  400;Blesk:  No;");
    EXPECT_EQ(Line("img_0001.jpg", false), caption);
    // The link form differs from the plain one only by a leading semicolon.
    EXPECT_EQ(Line("img_0001.jpg", true), ";" + caption);
    // Only the aperture follows the decimal separator; every other item is the same in both
    // settings.
    EXPECT_EQ(Line("img_0001.jpg", false, Czech()),
              Cz("Přístroj: Canon EOS 350D DIGITAL;Rozlišení:  3456 x 2304;"
                 "Velikost:  2290k;Čas:  1/60 sec;Clona:  F5,6;ISO:  400;"
                 "Blesk:  No;"));
}

TEST_F(ExifSummary, ItemSwitches) {
    Ifd ifd0;
    ifd0.Add(Ascii(0x0110, "Cam")).Add(Short(0x9209, {89}));
    Photo("flash.jpg", Jpeg(ifd0));
    settings_.kamera = settings_.rozliseni = settings_.velikost = settings_.cas = settings_.clona =
        settings_.iso = settings_.blesk = false;
    EXPECT_EQ(Line("flash.jpg", true), ";");
    EXPECT_EQ(Line("flash.jpg", false), "");
    settings_.blesk = true;
    EXPECT_EQ(Line("flash.jpg", false), "Blesk:  Yes;");
    settings_.kamera = settings_.iso = true;
    // Items keep their fixed order whatever is switched on. ISO has no value in this file, so its
    // label is followed by one space and nothing. Flash 89 has bit 0 set, so it reads Yes.
    EXPECT_EQ(Line("flash.jpg", false), Cz("Přístroj: Cam;ISO: ;Blesk:  Yes;"));
}

TEST_F(ExifSummary, ShutterSpeedStandsInForExposureTime) {
    Ifd exif;
    // A ShutterSpeedValue of 5.906 is an APEX value: 2^5.906 is about 60, so the time is 1/60 =
    // 0.0167 sec. With no ExposureTime the line takes that text, nearest fraction included.
    exif.Add(Rational(0x9201, {{5906, 1000}}, kSRational))
        .Add(Rational(0x829D, {{56, 10}}))
        .Add(Short(0x8827, {100}));
    Ifd ifd0;
    ifd0.Add(Ascii(0x0110, "Cam")).Add(Pointer(0x8769, exif));
    Photo("tv.jpg", Jpeg(ifd0));
    settings_.kamera = settings_.rozliseni = settings_.velikost = false;
    // No FocalLength: aperture, ISO and flash are still found by their labels.
    EXPECT_EQ(Line("tv.jpg", false, Czech()),
              Cz("Čas:  0,0167 sec (1/60);Clona:  F5,6;ISO:  100;Blesk:  No;"));
}

TEST_F(ExifSummary, MissingTagsGiveSevenLinesAndEmptyItems) {
    Ifd ifd0;
    // Only Make, Model and ImageWidth are set: the summary gets 640 x 0 and no exposure lines,
    // while the line keeps every item, empty ones included, and writes the model's semicolon as it
    // is.
    ifd0.Add(Ascii(0x010F, "Make")).Add(Ascii(0x0110, "Model; with ~ signs")).Add(Short(0x0100, {640}));
    Photo("small.jpg", Jpeg(ifd0));
    EXPECT_EQ(Summary("small.jpg"),
              "File Name: small.jpg\r\nFile Size: 0k\r\nFile Date: 2008-12-13\r\nPhoto Date: \r\n"
              "Make (Model): Make (Model; with ~ signs)\r\nDimensions: 640 x 0\r\nFlash: No");
    EXPECT_EQ(Line("small.jpg", true), Cz(";Přístroj: Model; with ~ signs;Rozlišení:  640 x 0;Velikost:  0k;"
                                          "Čas: ;Clona: ;ISO: ;Blesk:  No;"));
}

TEST_F(ExifSummary, WrongExifHeaderGivesEmptyAndZeroValues) {
    // A non-Exif APP1 gives empty texts and 0 x 0; 5000 bytes show as 4k, so the size is cut to
    // whole kilobytes rather than rounded.
    Photo("xmp.jpg", JpegWith({Segment(0xE1, "http://ns.adobe.com/xap/1.0/ <x:xmpmeta/>")}), 5000);
    EXPECT_EQ(Line("xmp.jpg", false), Cz("Přístroj: ;Rozlišení:  0 x 0;Velikost:  4k;Čas: ;Clona: ;ISO: ;"
                                         "Blesk:  No;"));
}

TEST_F(ExifSummary, NoExifGivesTheBareStart) {
    Photo("plain.jpg", JpegWith({Segment(0xE0, "JFIF")}));
    Photo("comment.jpg", JpegWith({Segment(0xFE, "just a comment")}));
    // EXIF data in a file named .png is not read, so it gives the same bare start as a file
    // without EXIF or a missing file.
    Photo("photo.png", JpegWith({ExifSegment(CameraTiff())}));
    for (const char* name : {"plain.jpg", "comment.jpg", "photo.png", "missing.jpg"}) {
        EXPECT_EQ(Line(name, true), ";") << name;
        EXPECT_EQ(Line(name, false), "") << name;
    }
    EXPECT_EQ(Summary("comment.jpg"), "(no ExifInfo)");
}

TEST_F(ExifSummary, SummaryOfAFailedWalkShowsTheStatus) {
    Ifd ifd0;
    ifd0.Add(Ascii(0x0110, "Cam")).Add(Short(0x9209, {16, 0}));
    // The two-component flash in IFD0 makes loading fail; the summary then holds only the file
    // name and the status text.
    Photo("broken.jpg", Jpeg(ifd0));
    EXPECT_EQ(Summary("broken.jpg"), "File Name: broken.jpg\r\nExif Error: Not an EXIF file");
    EXPECT_EQ(Line("broken.jpg", false), "");  // LoadFromFile was false
}

TEST_F(ExifSummary, SummaryIsEmptyWithoutExifSegment) {
    ImageMetadata reader(kDetailTagList, CLocaleRegionalSettings());
    // An ExifData made directly and never filled from a segment gives an empty summary.
    ExifData info(reader, kDetailTagList);
    EXPECT_EQ(info.SummaryText(), "");
}

TEST_F(ExifSummary, CzechFileAndFolderNames) {
    const std::string folder = "Výlet na Sněžku";
    std::filesystem::create_directories(dir_ / folder);
    // Non-ASCII folder and file names and an upper-case extension must still lead to the file.
    Photo(folder + "/žluťoučký kůň.JPG", JpegWith({ExifSegment(CameraTiff())}));
    settings_.rozliseni = settings_.velikost = settings_.cas = settings_.clona = settings_.iso =
        settings_.blesk = false;
    EXPECT_EQ(Line(folder + "/žluťoučký kůň.JPG", false), Cz("Přístroj: Canon EOS 350D DIGITAL;"));
}

// The modern look's items: Czech words, no item without a value, the classic line itself untouched.
TEST(ExifItemsInWordsTest, CzechWordsAndNoEmptyItems) {
    // Each case pairs a classic line with the items it gives: empty values and 0 x 0 are dropped,
    // sizes become kB, sec becomes s, Yes and No become Czech words, and a time with a bracketed
    // fraction keeps only the fraction.
    const struct {
        const char* line;
        std::vector<const char*> items;
    } cases[] = {
        {"Přístroj: Canon EOS 5D;Rozlišení:  3456 x 2304;Velikost:  99k;Čas:  1/500 sec;Clona:  F5,6;ISO:  "
         "400;"
         "Blesk:  No;",
         {"Přístroj: Canon EOS 5D", "Rozlišení: 3456 x 2304", "Velikost souboru: 99 kB", "Čas: 1/500 s",
          "Clona: F5,6", "ISO: 400", "Blesk: ne"}},
        {";Rozlišení:  0 x 0;Velikost:  2k;Čas: ;Clona: ;ISO: ;Blesk:  Yes;",
         {"Velikost souboru: 2 kB", "Blesk: ano"}},
        {"Čas:  0,0020 sec (1/500);Čas:  2 sec;Přístroj: ;", {"Čas: 1/500 s", "Čas: 2 s"}},
        {"", {}},
        {";", {}},
    };
    // The line and the expected items both go through Cz, so the two sides are compared in the
    // same encoding.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<std::string> expected;
        for (const char* item : c.items) expected.push_back(Cz(item));
        EXPECT_EQ(ExifItemsInWords(Cz(c.line)), expected);
    }
}

}  // namespace
}  // namespace lumadrin
