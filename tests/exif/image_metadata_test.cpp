// The segment scan, the TIFF read and the directory walk.
#include <gtest/gtest.h>

#include <unistd.h>

#include "exif/exif_fixture.h"
#include "exif/image_metadata.h"

namespace lumadrin {
namespace {

using namespace fixture;

// Owns a reader and the result of its last load. Info() dereferences ExifInfo unchecked, so a test
// calls it only where EXIF data is expected to be present.
struct Loaded {
    std::unique_ptr<ImageMetadata> reader =
        std::make_unique<ImageMetadata>(kDetailTagList, CLocaleRegionalSettings());
    bool result = false;
    ImageMetadata& operator*() { return *reader; }
    ImageMetadata* operator->() { return reader.get(); }
    const ExifData& Info() { return *reader->ExifInfo; }
};

// Every call builds a fresh reader at the given level with C locale settings. The name matters:
// the reader picks JPEG or TIFF reading by its extension, as the TIFF tests show.
Loaded Load(std::string_view bytes, std::string_view name = "img.jpg", int level = kDetailTagList) {
    Loaded l;
    l.reader = std::make_unique<ImageMetadata>(level, CLocaleRegionalSettings());
    l.result = l.reader->LoadFromBytes(bytes, name);
    return l;
}

// An APPn segment, marker 0xE0 + n; the default payload carries no header the reader knows.
std::string App(int n, std::string_view payload = "xx") {
    return Segment(static_cast<std::uint8_t>(0xE0 + n), payload);
}
std::string Comment(std::string_view text = "comment") {
    return Segment(0xFE, text);
}
std::string CameraExif() {
    return ExifSegment(CameraTiff());
}

// Tag names in the order the walk stored them.
std::vector<std::string> Names(const ExifData& info) {
    std::vector<std::string> names;
    for (const auto& e : info.Tags) names.push_back(e.TagName);
    return names;
}

TEST(ScanJpegSegments, CameraJpegInBothByteOrders) {
    for (bool big : {false, true}) {
        auto l = Load(JpegWith({ExifSegment(CameraTiff(big))}));
        ASSERT_TRUE(l.result);
        ASSERT_TRUE(l->ExifFound());
        EXPECT_EQ(l->StatusText, "<none>");
        const auto& info = l.Info();
        EXPECT_EQ(info.BigEndian, big);
        EXPECT_EQ(info.CameraMake, "Canon");
        EXPECT_EQ(info.CameraModel, "Canon EOS 350D DIGITAL");
        EXPECT_EQ(info.PhotoDateTime, "2008:12:13 10:20:30");  // DateTimeOriginal, met after DateTime
        EXPECT_EQ(info.PixelWidth, 3456);
        EXPECT_EQ(info.PixelHeight, 2304);
        EXPECT_EQ(info.FlashValue, 16);
        EXPECT_EQ(info.ExifVersionText, "0221");
        EXPECT_EQ(info.ValueOfTag("ExposureTime"), "1/60 sec");
        // Look-up by name ignores case, so fnumber here and MAKE below both match.
        EXPECT_EQ(info.ValueOfTag("fnumber"), "F5.6");
        EXPECT_EQ(info.ValueOfTag("ISOSpeedRatings"), "400");
        EXPECT_EQ(info.ValueOfTag("FocalLength"), "18.00 mm");
        EXPECT_EQ(info.ValueOfTag("ShutterSpeedValue"), "0.0167 sec (1/60)");
        EXPECT_EQ(info.ValueOfTag("ComponentsConfiguration"), "YCbCr");
        EXPECT_EQ(info.ValueOfTag("UserComment"), "Na horach");
        EXPECT_EQ(info.ValueOfTag("Orientation"), "Normal");
        EXPECT_EQ(info.ValueOfTag("GPSLatitude"), "50 Degrees 5 Minutes 24 Seconds");
        EXPECT_EQ(info.ValueOfTag("GPSTimeStamp"), "10:20:30");
        EXPECT_EQ(info.ValueOfTag("InteroperabilityIndex"), "R98");
        EXPECT_EQ(info.ValueOfTag("Nothing"), "");
        EXPECT_EQ(info.IndexOfTag("Nothing"), -1);
        // IndexOfTag is the position in Tags, with Make first; a missing tag gives -1, and
        // ValueOfTag gives empty text for it.
        EXPECT_EQ(info.IndexOfTag("MAKE"), 0);
    }
}

TEST(WalkDirectory, ListsEntriesInWalkOrder) {
    auto l = Load(JpegWith({CameraExif()}));
    // A pointer entry is listed after its child's entries, so InteroperabilityOffset follows the
    // interoperability tags, ExifOffset the EXIF directory, and GPSInfo the GPS directory.
    const std::vector<std::string> expected = {
        "Make", "Model", "Orientation", "XResolution", "YResolution", "ResolutionUnit", "DateTime",
        "YCbCrPositioning",
        // the EXIF directory where its pointer stands, with the interoperability directory inside it
        "ExposureTime", "FNumber", "ExposureProgram", "ISOSpeedRatings", "ExifVersion", "DateTimeOriginal",
        "DateTimeDigitized", "ComponentsConfiguration", "ShutterSpeedValue", "ApertureValue",
        "ExposureBiasValue", "MeteringMode", "Flash", "FocalLength", "UserComment", "FlashPixVersion",
        "ColorSpace", "ExifImageWidth", "ExifImageLength", "InteroperabilityIndex", "InteroperabilityVersion",
        "InteroperabilityOffset", "CustomRendered", "ExposureMode", "WhiteBalance", "SceneCaptureType",
        "ExifOffset",
        // the GPS directory without GPSVersionID
        "GPSLatitudeRef", "GPSLatitude", "GPSLongitudeRef", "GPSLongitude", "GPSAltitudeRef", "GPSAltitude",
        "GPSTimeStamp", "GPSInfo"};
    EXPECT_EQ(Names(l.Info()), expected);
    const TagEntry& model = l.Info().Tags[1];
    EXPECT_EQ(model.FormatCode, kAscii);
    // RawBytes keeps the terminating zero: 22 characters + 1 = 23 = RawLength.
    EXPECT_EQ(model.RawBytes, std::string("Canon EOS 350D DIGITAL\0", 23));
    EXPECT_EQ(model.RawLength, 23);
    // ValuePos is an offset into Bytes, the held TIFF data, where the value starts.
    EXPECT_EQ(l.Info().Bytes.substr(static_cast<std::size_t>(model.ValuePos), 5), "Canon");
    EXPECT_EQ(model.FromMakerNote, 0);
    EXPECT_EQ(model.DisplayName, "Model");
}

// kDetailValueTexts stores no entries but still fills the text fields; level 0 leaves the texts
// empty, while numeric fields come from the raw bytes either way.
TEST(WalkDirectory, DetailLevelsTwoAndOther) {
    auto two = Load(JpegWith({CameraExif()}), "a.jpg", kDetailValueTexts);
    ASSERT_TRUE(two.result);
    EXPECT_TRUE(two.Info().Tags.empty());
    EXPECT_EQ(two.Info().CameraModel, "Canon EOS 350D DIGITAL");
    auto none = Load(JpegWith({CameraExif()}), "a.jpg", 0);
    ASSERT_TRUE(none.result);
    EXPECT_TRUE(none.Info().Tags.empty());
    EXPECT_EQ(none.Info().CameraModel, "");
    EXPECT_EQ(none.Info().PixelWidth, 3456);  // numeric fields come from the raw bytes
}

// The segment-count rules of ScanJpegSegments.
struct ScanCase {
    const char* what;
    std::vector<std::string> segments;
    bool result;
    bool exif_found;
    std::string status;

    // Lets gtest name a failing case by its description instead of printing all of its segments.
    friend void PrintTo(const ScanCase& c, std::ostream* os) { *os << c.what; }
};

class ScanRules : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScanRules, Apply) {
    const auto& c = GetParam();
    auto l = Load(JpegWith(c.segments));
    EXPECT_EQ(l.result, c.result) << c.what;
    EXPECT_EQ(l->ExifFound(), c.exif_found) << c.what;
    EXPECT_EQ(l->StatusText, c.status) << c.what;
}

// n segments that are not EXIF: one APP0 followed by n - 1 APP2.
std::vector<std::string> Others(int n) {
    std::vector<std::string> v = {App(0)};
    for (int i = 1; i < n; ++i) v.push_back(App(2));
    return v;
}
std::vector<std::string> Then(std::vector<std::string> v, std::initializer_list<std::string> more) {
    v.insert(v.end(), more);
    return v;
}

// Per these cases, EXIF must be among the first four segments, or the load fails. A leading
// comment allows a fifth, and an EXIF sixth after a comment still loads but is not found. IPTC or
// a comment alone is enough to load, and any APP1 counts as found.
INSTANTIATE_TEST_SUITE_P(
    Segments, ScanRules,
    ::testing::Values(ScanCase{"EXIF first", {CameraExif()}, true, true, "<none>"},
                      ScanCase{"EXIF fourth", Then(Others(3), {CameraExif()}), true, true, "<none>"},
                      ScanCase{"four others before EXIF", Then(Others(4), {CameraExif()}), false, false,
                               "Not an EXIF file"},
                      ScanCase{"comment first, EXIF fifth",
                               Then({Comment()}, {App(2), App(2), App(2), CameraExif()}), true, true,
                               "<none>"},
                      ScanCase{"comment first, EXIF sixth",
                               Then({Comment()}, {App(2), App(2), App(2), App(2), CameraExif()}), true, false,
                               "<none>"},
                      ScanCase{"no APP1, APP13 or COM", Others(3), false, false, "Not an EXIF file"},
                      ScanCase{"nothing but SOS", {}, false, false, "Not an EXIF file"},
                      ScanCase{"IPTC only", {App(13, "Photoshop 3.0")}, true, false, "<none>"},
                      ScanCase{"comment only", {Comment()}, true, false, "<none>"},
                      ScanCase{"APP1 without Exif header",
                               {App(1, "http://ns.adobe.com/xap/1.0/\0<x/>")},
                               true,
                               true,
                               "<none>"}));

TEST(ScanJpegSegments, FirstApp1WinsEvenWhenItIsNotExif) {
    // Only the first APP1 is parsed. This one is not Exif, so the camera data in the second never
    // appear.
    auto l = Load(JpegWith({App(1, "http://ns.adobe.com/xap/1.0/ <x:xmpmeta/>"), CameraExif()}));
    ASSERT_TRUE(l.result);
    ASSERT_TRUE(l->ExifFound());
    EXPECT_EQ(l.Info().CameraModel, "");
    EXPECT_EQ(l.Info().PixelWidth, 0);
    EXPECT_EQ(l.Info().PixelHeight, 0);
    EXPECT_TRUE(l.Info().Tags.empty());
    EXPECT_EQ(l->SegmentsHeld(), 2);  // the second APP1 was dropped; SOS is the second held
}

TEST(ScanJpegSegments, DroppedApp1TakesNoSlot) {
    // Nineteen other segments and a second APP1 among them: the dropped APP1 does not count to the 20.
    std::vector<std::string> segments = {CameraExif()};
    for (int i = 0; i < 10; ++i) segments.push_back(App(2));
    segments.push_back(CameraExif());
    for (int i = 0; i < 9; ++i) segments.push_back(App(2));
    auto l = Load(JpegWith(segments));
    EXPECT_TRUE(l.result);
    // 1 + 10 + 9 = 20 segments are held and the last is an APP2, so the SOS after them did not
    // fit.
    EXPECT_EQ(l->SegmentsHeld(), 20);
    EXPECT_EQ(l->Segments.back().Marker, 0xE2);
}

TEST(ScanJpegSegments, RegistersSegments) {
    // Repeated APP0 and COM register the last of each, while APP13 registers the first.
    auto l = Load(JpegWith({App(0, "JFIF"), Comment("one"), App(13, "first"), App(13, "second"),
                            App(0, "JFXX"), Comment("two")}));
    ASSERT_TRUE(l.result);
    EXPECT_EQ(l->Segments[*l->JfifSeg].SegBytes.substr(2), "JFXX");
    EXPECT_EQ(l->Segments[*l->CommentSeg].SegBytes.substr(2), "two");
    EXPECT_EQ(l->Segments[*l->IptcSeg].SegBytes.substr(2), "first");
    ASSERT_TRUE(l->IptcInfo);
    EXPECT_EQ(l->IptcInfo->SegmentBytes().substr(2), "first");
    EXPECT_EQ(l->Segments[0].Marker, 0xE0);
    // SegBytes begins with the 2-byte length, which counts itself: 2 + 4 bytes of JFIF = 6.
    EXPECT_EQ(l->Segments[0].SegLength, 6);
    EXPECT_EQ(l->Segments[0].SegBytes, std::string("\x00\x06JFIF", 6));
    EXPECT_FALSE(l->ExifFound());
}

TEST(ScanJpegSegments, NeedsStartOfImage) {
    std::string jpeg = JpegWith({CameraExif()});
    // Changing SOI's second byte breaks the start of image; an empty file and a lone FF fail too.
    jpeg[1] = '\xD9';
    EXPECT_FALSE(Load(jpeg).result);
    EXPECT_FALSE(Load("").result);
    EXPECT_FALSE(Load("\xFF").result);
}

TEST(ScanJpegSegments, MarkerAfterFillBytes) {
    // Extra FF fill bytes before a marker are skipped; substr(1) drops the segment's own FF,
    // because the fill already supplies one.
    auto l = Load("\xFF\xD8\xFF\xFF\xFF" + CameraExif().substr(1) + "\xFF\xD9");
    EXPECT_TRUE(l.result);
    EXPECT_EQ(l.Info().CameraMake, "Canon");
}

TEST(ScanJpegSegments, FileEndingEarlyEndsTheScanWithWhatWasRegistered) {
    const std::string exif = CameraExif();
    EXPECT_TRUE(Load("\xFF\xD8" + exif).result);                                   // no SOS, no EOI
    EXPECT_TRUE(Load("\xFF\xD8" + exif + "\xFF").result);                          // ends inside a marker
    EXPECT_TRUE(Load("\xFF\xD8" + exif + std::string("\xFF\xE2\x00", 3)).result);  // inside a length
    EXPECT_TRUE(Load("\xFF\xD8" + exif + std::string("\xFF\xE2\x00\x10x", 5)).result);  // inside a payload
    // Nothing was registered before the cut, so the early end fails the load.
    EXPECT_FALSE(Load("\xFF\xD8" + App(2)).result);
    // An EXIF segment cut short is held but not parsed.
    auto cut = Load("\xFF\xD8" + exif.substr(0, 40));
    EXPECT_FALSE(cut.result);
    EXPECT_FALSE(cut->ExifFound());
    EXPECT_EQ(cut->SegmentsHeld(), 1);
}

TEST(ScanJpegSegments, LengthBelowTwoEndsTheScan) {
    for (const char* length : {"\x00\x00", "\x00\x01"}) {
        // std::string(length, 2) keeps both bytes, zeros included. A length below 2 cannot cover
        // its own field, so the scan ends with only the comment held.
        auto l = Load("\xFF\xD8" + Comment() + "\xFF\xE2" + std::string(length, 2) + CameraExif());
        EXPECT_TRUE(l.result);  // the comment was registered
        EXPECT_FALSE(l->ExifFound());
        EXPECT_EQ(l->SegmentsHeld(), 1);
    }
    // With nothing registered before it, a bad length fails the load.
    EXPECT_FALSE(Load("\xFF\xD8\xFF\xE2" + std::string("\x00\x00", 2)).result);
}

TEST(ParseExifSegment, TooShortForItsHeadersEndsTheScan) {
    // 0, 1, 4 and 7 bytes are all shorter than the 8-byte TIFF header, which the constructor cuts
    // to that many bytes.
    for (std::size_t tiff_bytes : {0u, 1u, 4u, 7u}) {
        std::string segment =
            Segment(0xE1, std::string("Exif\0\0", 6) + std::string("II*\0\x08\0\0\0", tiff_bytes));
        auto l = Load(JpegWith({segment, Comment()}));
        EXPECT_TRUE(l.result) << tiff_bytes;
        ASSERT_TRUE(l->ExifFound());
        EXPECT_EQ(l.Info().Bytes, "");
        EXPECT_FALSE(l->CommentSeg);  // the scan ended at the EXIF segment
    }
    // Even an empty APP1 counts as found, and the load succeeds.
    auto tiny = Load(JpegWith({Segment(0xE1, "")}));
    EXPECT_TRUE(tiny.result);
    EXPECT_TRUE(tiny->ExifFound());
}

TEST(ParseExifSegment, WrongHeaderOrByteOrderMark) {
    std::string tiff = CameraTiff();
    // A wrong Exif identifier leaves Tags empty, but unlike a short segment it does not end the
    // scan.
    auto header = Load(JpegWith({Segment(0xE1, std::string("Exix\0\0", 6) + tiff), Comment()}));
    EXPECT_TRUE(header.result);
    EXPECT_EQ(header->StatusText, "<none>");  // "Incorrect Exif header" is replaced at the end
    EXPECT_TRUE(header.Info().Tags.empty());
    EXPECT_TRUE(header->CommentSeg);  // the scan went on

    // Neither known byte-order mark: EXIF is found, but nothing is read from it.
    auto mark = Load(JpegWith({ExifSegment(Tiff(CameraIfd0(), {.mark = "IM"}))}));
    EXPECT_TRUE(mark.result);
    EXPECT_TRUE(mark->ExifFound());
    EXPECT_EQ(mark.Info().CameraMake, "");
    EXPECT_TRUE(mark.Info().Tags.empty());

    // XX in place of the mark still loads.
    auto failing = Load(JpegWith({Segment(0xE1, std::string("Exif\0\0", 6) + "XX" + tiff.substr(2))}));
    EXPECT_TRUE(failing.result);
}

TEST(ParseExifSegment, Ifd0OffsetZeroMeansEightAndMagicIsIgnored) {
    // Offset 0 is read as 8 and magic 7 is not checked, so the model is still found in big-endian
    // data.
    auto l =
        Load(JpegWith({ExifSegment(Tiff(CameraIfd0(), {.big_endian = true, .magic = 7, .ifd0_offset = 0}))}));
    ASSERT_TRUE(l.result);
    EXPECT_EQ(l.Info().CameraModel, "Canon EOS 350D DIGITAL");
}

TEST(WalkDirectory, IllegallySizedDirectories) {
    // IFD0 claims more entries than the data holds: no entries, status text set while scanning.
    Ifd ifd0 = CameraIfd0();
    // 2000 entries of 12 bytes need 24000 bytes, far more than the data holds.
    ifd0.count = 2000;
    auto l = Load(JpegWith({ExifSegment(Tiff(ifd0))}));
    EXPECT_TRUE(l.result);
    EXPECT_TRUE(l.Info().Tags.empty());
    EXPECT_EQ(l->StatusText, "<none>");

    // An EXIF directory too big: nothing of it nor of the directories it points to; IFD0 goes on.
    Ifd interop;
    interop.Add(Ascii(0x0001, "R98"));
    Ifd exif;
    exif.Add(Rational(0x829D, {{56, 10}})).Add(Pointer(0xA005, interop));
    // 0xFFFF entries of 12 bytes, 786420 bytes, cannot fit. Nothing from this directory or its
    // interoperability child is listed, but the pointer entry and Software after it are.
    exif.count = 0xFFFF;
    Ifd root;
    root.Add(Ascii(0x010F, "Make")).Add(Pointer(0x8769, exif)).Add(Ascii(0x0131, "Soft"));
    auto sub = Load(JpegWith({ExifSegment(Tiff(root))}));
    EXPECT_EQ(Names(sub.Info()), (std::vector<std::string>{"Make", "ExifOffset", "Software"}));

    // A sub-directory offset outside the data, and one whose count cannot be read.
    Ifd outside;
    // Offsets far past the data's end: both pointer entries are still listed, and the walk goes on
    // to Software.
    outside.Add(PointerTo(0x8769, 0xFFFFFFF0)).Add(PointerTo(0x8825, 0x7FFFFFFF)).Add(Ascii(0x0131, "Soft"));
    auto far = Load(JpegWith({ExifSegment(Tiff(outside))}));
    EXPECT_EQ(Names(far.Info()), (std::vector<std::string>{"ExifOffset", "GPSInfo", "Software"}));
    // The IFD0 offset itself outside the data.
    auto bad_ifd0 = Load(JpegWith({ExifSegment(Tiff(CameraIfd0(), {.ifd0_offset = 0x10000}))}));
    EXPECT_TRUE(bad_ifd0.result);
    EXPECT_TRUE(bad_ifd0.Info().Tags.empty());
}

TEST(WalkDirectory, FlashWithTwoComponentsEndsItsDirectory) {
    Ifd exif;
    // The two-component Flash ends this directory's walk: FNumber before it stays, Flash and the
    // tags after it are lost, so FlashValue and PixelWidth stay 0. IFD0 goes on with ExifOffset
    // and Software.
    exif.Add(Rational(0x829D, {{56, 10}}))
        .Add(Short(0x9209, {16, 0}))
        .Add(Rational(0x920A, {{18, 1}}))
        .Add(Short(0xA002, {3456}))
        .Add(Short(0xA003, {2304}));
    Ifd ifd0;
    ifd0.Add(Ascii(0x0110, "Model")).Add(Pointer(0x8769, exif)).Add(Ascii(0x0131, "Software"));
    auto l = Load(JpegWith({ExifSegment(Tiff(ifd0))}));
    ASSERT_TRUE(l.result);
    EXPECT_EQ(Names(l.Info()), (std::vector<std::string>{"Model", "FNumber", "ExifOffset", "Software"}));
    EXPECT_EQ(l.Info().FlashValue, 0);
    EXPECT_EQ(l.Info().PixelWidth, 0);

    // The same failure in IFD0 ends the scan: false, "Not an EXIF file".
    Ifd flat;
    flat.Add(Ascii(0x0110, "Model")).Add(Short(0x9209, {16, 0})).Add(Ascii(0x0131, "Software"));
    auto in_ifd0 = Load(JpegWith({ExifSegment(Tiff(flat))}));
    EXPECT_FALSE(in_ifd0.result);
    EXPECT_EQ(in_ifd0->StatusText, "Not an EXIF file");
    EXPECT_TRUE(in_ifd0->ExifFound());
    EXPECT_EQ(Names(in_ifd0.Info()), (std::vector<std::string>{"Model"}));  // kept what was stored
}

TEST(WalkDirectory, PixelSizeFromShortOrLongAndRounding) {
    for (std::uint16_t format : {kShort, kLong}) {
        Ifd ifd0;
        ifd0.Add(Short(0xA002, {3456}, format)).Add(Long(0xA003, {2304}));
        // Width as SHORT in big-endian data and as LONG in little-endian data.
        auto l = Load(JpegWith({ExifSegment(Tiff(ifd0, {.big_endian = format == kShort}))}));
        EXPECT_EQ(l.Info().PixelWidth, 3456);
        EXPECT_EQ(l.Info().PixelHeight, 2304);
    }
    Ifd halves;
    // Rationals are rounded: 7/2 = 3.5 gives height 4. The 5/2 width is replaced by the later
    // ExifImageWidth, whose (-2^31)/(-1) is 2^31.
    halves.Add(Rational(0x0100, {{5, 2}}))
        .Add(Rational(0x0101, {{7, 2}}))
        .Add(Rational(0xA002, {{-2147483647 - 1LL, -1}}, kSRational));
    auto l = Load(JpegWith({ExifSegment(Tiff(halves))}));
    EXPECT_EQ(l.Info().PixelHeight, 4);
    EXPECT_EQ(l.Info().PixelWidth, -2147483647 - 1);  // 2^31 kept to its low 32 bits
}

TEST(WalkDirectory, ShortTextsAreCut) {
    Ifd ifd0;
    // Make is cut to 32 characters, Model to 40, the date to 20 (19 plus the space) and the
    // version to 6. In Software, two of the three trailing zeros show as dots.
    ifd0.Add(Ascii(0x010F, std::string(40, 'M')))
        .Add(Ascii(0x0110, std::string(45, 'm')))
        .Add(Ascii(0x0132, "2008:12:13 10:20:30 extra"))
        .Add(Undefined(0x9000, "02210000"))
        .Add(AsciiRaw(0x0131, std::string("Soft\0\0\0", 7)));
    auto l = Load(JpegWith({ExifSegment(Tiff(ifd0))}));
    EXPECT_EQ(l.Info().CameraMake, std::string(32, 'M'));
    EXPECT_EQ(l.Info().CameraModel, std::string(40, 'm'));
    EXPECT_EQ(l.Info().PhotoDateTime, "2008:12:13 10:20:30 ");
    EXPECT_EQ(l.Info().ExifVersionText, "022100");
    EXPECT_EQ(l.Info().ValueOfTag("Software"), "Soft..");
}

TEST(WalkDirectory, UntrustedCountsOffsetsAndFormats) {
    Ifd ifd0;
    ifd0.Add(RawEntry(0x010F, kAscii, 0xFFFFFFFF, 8))            // huge count: cut at the data's end
        .Add(RawEntry(0x0110, kRational, 0x40000000, 0x100000))  // 2^33 bytes past the end: empty
        .Add(RawEntry(0x0131, 13, 4, 0x41424344))                // format above 12: skipped
        .Add(RawEntry(0x013B, 0, 4, 0))                          // format 0: nothing stored
        .Add(RawEntry(0x0100, kLong, 0x40000001, 0xFFFFFFFF))    // overflowing 32 bits: not 4 bytes inline
        .Add(Ascii(0x0132, "2009:01:01 00:00:00"));
    auto l = Load(JpegWith({ExifSegment(Tiff(ifd0))}));
    ASSERT_TRUE(l.result);
    // Entries with format 0 or a format above 12 are not listed; the three other bad ones are,
    // each with a clamped or empty value.
    EXPECT_EQ(Names(l.Info()), (std::vector<std::string>{"Make", "Model", "ImageWidth", "DateTime"}));
    const auto& make = l.Info().Tags[0];
    // Make's count runs past the end, so its value is cut to everything from offset 8 to the
    // data's end.
    EXPECT_EQ(static_cast<std::size_t>(make.RawLength), l.Info().Bytes.size() - 8);
    EXPECT_EQ(l.Info().Tags[1].RawLength, 0);
    EXPECT_EQ(l.Info().Tags[1].ValueText, "");
    EXPECT_EQ(l.Info().PixelWidth, 0);
    EXPECT_EQ(l.Info().PhotoDateTime, "2009:01:01 00:00:00");
}

TEST(WalkDirectory, LoopsAreStoppedByTheRecordOfVisitedOffsets) {
    Ifd self;
    // Both pointers aim at IFD0 itself at offset 8: they are listed, but that directory is not
    // walked again.
    self.Add(Ascii(0x010F, "Loop")).Add(PointerTo(0x8769, 8)).Add(PointerTo(0x014A, 8));
    auto l = Load(JpegWith({ExifSegment(Tiff(self))}));
    ASSERT_TRUE(l.result);
    EXPECT_EQ(Names(l.Info()), (std::vector<std::string>{"Make", "ExifOffset", "SubIFDs"}));

    // A child pointing back at its parent.
    Ifd child;
    // The child's pointer leads back to its parent at 8, which was already visited.
    child.Add(Ascii(0x0110, "Child")).Add(PointerTo(0xA005, 8));
    Ifd parent;
    parent.Add(Pointer(0x8769, child));
    auto back = Load(JpegWith({ExifSegment(Tiff(parent))}));
    EXPECT_EQ(Names(back.Info()),
              (std::vector<std::string>{"Model", "InteroperabilityOffset", "ExifOffset"}));
}

TEST(WalkDirectory, DeepChainsOfDirectoriesStop) {
    // 2000 directories, each pointing at the next: walked to the depth limit, not to the stack's end.
    std::string tiff("II*\0\x08\0\0\0", 8);
    const int n = 2000;
    for (int i = 0; i < n; ++i) {
        const std::uint32_t here = static_cast<std::uint32_t>(tiff.size());
        // Each directory takes 18 bytes: 10 fixed bytes, the 4-byte child offset and 4 zero bytes,
        // so the next one starts at here + 18.
        const std::uint32_t next = here + 18;
        tiff += std::string("\x01\x00\x69\x87\x04\x00\x01\x00\x00\x00", 10);
        // The offset is written low byte first, to match the II mark.
        for (int b = 0; b < 4; ++b) tiff.push_back(static_cast<char>((next >> (8 * b)) & 0xFF));
        tiff += std::string(4, '\0');
    }
    // Two zero bytes at the last offset are read as an empty directory's count.
    tiff += std::string("\x00\x00", 2);
    auto l = Load(JpegWith({ExifSegment(tiff)}));
    EXPECT_TRUE(l.result);
    // Between 10 and 100 entries: the walk stops at a depth limit far below the 2000 directories.
    EXPECT_LT(l.Info().Tags.size(), 100u);
    EXPECT_GT(l.Info().Tags.size(), 10u);
}

TEST(WalkDirectory, FailureInASubDirectoryPointerOfSeveralComponents) {
    // SubIFDs with two offsets: V is the offset of the array; an array outside the data fails that walk only.
    Ifd ifd0;
    // The offset 0x00FFFFFF lies past the data, so only this pointer's walk fails; Software is
    // still read.
    ifd0.Add(RawEntry(0x014A, kLong, 2, 0x00FFFFFF)).Add(Ascii(0x0131, "Soft"));
    auto l = Load(JpegWith({ExifSegment(Tiff(ifd0))}));
    EXPECT_TRUE(l.result);
    EXPECT_EQ(Names(l.Info()), (std::vector<std::string>{"SubIFDs", "Software"}));
}

TEST(WalkDirectory, MakerNoteAddsNothing) {
    Ifd exif;
    // The maker note is listed as one entry; nothing inside it is walked.
    exif.Add(Undefined(0x927C, "Nikon\0\x02\x10\0\0MM\0*"));
    Ifd ifd0;
    ifd0.Add(Ascii(0x010F, "NIKON CORPORATION")).Add(Pointer(0x8769, exif));
    auto l = Load(JpegWith({ExifSegment(Tiff(ifd0))}));
    EXPECT_EQ(Names(l.Info()), (std::vector<std::string>{"Make", "MakerNote", "ExifOffset"}));
}

TEST(LoadTiffData, TiffFilesStartWithTheirData) {
    for (const char* name : {"scan.tif", "scan.TIFF", "raw.nef"}) {
        for (bool big : {false, true}) {
            auto l = Load(CameraTiff(big), name);
            ASSERT_TRUE(l.result) << name;
            EXPECT_TRUE(l->ExifFound());
            // The whole TIFF data is held as a single segment.
            EXPECT_EQ(l->SegmentsHeld(), 1);
            EXPECT_EQ(l.Info().CameraModel, "Canon EOS 350D DIGITAL");
            EXPECT_EQ(l.Info().ValueOfTag("FNumber"), "F5.6");
        }
    }
    // The header's own IFD0 offset is not read: the first directory is taken to start at 8.
    Ifd ifd0;
    ifd0.Add(Ascii(0x010F, "Here"));
    // The header says 0x1000, yet the directory at 8 is read.
    std::string tiff = Tiff(ifd0, {.ifd0_offset = 0x1000});
    auto l = Load(tiff, "x.tif");
    EXPECT_EQ(l.Info().CameraMake, "Here");
    // Data without a byte-order mark fails, and a single byte is too short.
    EXPECT_FALSE(Load("PK\x03\x04", "x.tif").result);
    EXPECT_FALSE(Load("I", "x.tif").result);
    auto mark_only = Load("MM", "x.tif");  // true, with an illegally sized directory
    EXPECT_TRUE(mark_only.result);
    EXPECT_EQ(mark_only->StatusText, "<none>");
}

TEST(LoadTiffData, ReadsAtMost256008Bytes) {
    Ifd ifd0;
    // Make's 400000 bytes start at 16 and are cut at the 256008-byte limit, leaving 256008 - 16.
    // Model at 300000 lies wholly past it, so it is empty.
    ifd0.Add(RawEntry(0x010F, kAscii, 400000, 16)).Add(RawEntry(0x0110, kAscii, 10, 300000));
    std::string tiff = Tiff(ifd0);
    tiff.resize(400000, 'x');
    auto l = Load(tiff, "big.tif");
    ASSERT_TRUE(l.result);
    EXPECT_EQ(l.Info().Bytes.size(), 256008u);
    EXPECT_EQ(l.Info().Tags[0].RawLength, 256008 - 16);
    EXPECT_EQ(l.Info().Tags[1].RawLength, 0);
}

TEST(LoadTiffData, FailureInIfd0IsAnIllegalConstruction) {
    Ifd ifd0;
    // A Flash entry in ASCII format fails the walk of IFD0. For TIFF files the status is the
    // illegal-construction text, not Not an EXIF file.
    ifd0.Add(Ascii(0x9209, "fired"));
    auto l = Load(Tiff(ifd0), "x.tif");
    EXPECT_FALSE(l.result);
    EXPECT_EQ(l->StatusText, "Illegal Exif construction");
}

TEST(LoadFromFile, ExtensionsMissingFilesAndFileFacts) {
    const auto dir = std::filesystem::temp_directory_path() / ("lumadrin-exif-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string jpeg = JpegWith({CameraExif()});
    WriteFile(dir / "IMG.JPG", jpeg);
    WriteFile(dir / "img.jpe", jpeg);
    WriteFile(dir / "img.png", jpeg);
    WriteFile(dir / "noext", jpeg);
    ImageMetadata reader(kDetailTagList, CLocaleRegionalSettings());

    EXPECT_TRUE(reader.LoadFromFile(dir / "IMG.JPG"));
    EXPECT_EQ(reader.SourcePath, (dir / "IMG.JPG").string());
    // ByteSize is the size of the file on disk.
    EXPECT_EQ(reader.ByteSize, static_cast<std::int32_t>(jpeg.size()));
    EXPECT_NE(reader.FileStamp, LocalDateTime{});
    EXPECT_EQ(reader.ExifInfo->CameraMake, "Canon");
    EXPECT_TRUE(reader.LoadFromFile(dir / "img.jpe"));

    // By extension, .png and a name without one are not read, and both set Not an EXIF file. A
    // missing file or a folder leaves the status and the source path empty.
    EXPECT_FALSE(reader.LoadFromFile(dir / "img.png"));
    EXPECT_EQ(reader.StatusText, "Not an EXIF file");
    EXPECT_FALSE(reader.ExifFound());
    EXPECT_FALSE(reader.LoadFromFile(dir / "noext"));
    EXPECT_EQ(reader.StatusText, "Not an EXIF file");

    EXPECT_FALSE(reader.LoadFromFile(dir / "missing.jpg"));
    EXPECT_EQ(reader.StatusText, "");
    EXPECT_EQ(reader.SourcePath, "");
    EXPECT_FALSE(reader.LoadFromFile(dir));  // a folder is no file
    EXPECT_EQ(reader.StatusText, "");

    // Loading again starts from scratch.
    EXPECT_TRUE(reader.LoadFromFile(dir / "IMG.JPG"));
    // Reset clears the held segments and ExifInfo, so nothing from the last load remains.
    reader.Reset();
    EXPECT_FALSE(reader.ExifFound());
    EXPECT_EQ(reader.SegmentsHeld(), 0);
    EXPECT_EQ(reader.ExifInfo, nullptr);
    std::filesystem::remove_all(dir);
}

TEST(LoadFromFile, RealEncodedJpeg) {
    // A real encoded JPEG whose own tables follow the spliced EXIF segment.
    auto l = Load(EncodedJpeg(64, 48, {CameraExif()}));
    EXPECT_TRUE(l.result);
    EXPECT_EQ(l.Info().CameraModel, "Canon EOS 350D DIGITAL");
    // libjpeg's own segments (DQT, SOF, DHT) come after the EXIF block; the scan stops at SOS.
    EXPECT_EQ(l->Segments.back().Marker, 0xDA);
}

}  // namespace
}  // namespace lumadrin
