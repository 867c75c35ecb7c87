// Byte reads, the tag tables, value texts and renderers.
#include <gtest/gtest.h>

#include <set>

#include "exif/byte_reader.h"
#include "exif/image_metadata.h"
#include "exif/tag_tables.h"
#include "exif/value_texts.h"
#include "platform/error.h"

namespace lumadrin {
namespace {

// Builds a byte string from ints, each truncated to one char, so embedded zero bytes survive where
// a string literal would end.
std::string B(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s.push_back(static_cast<char>(b));
    return s;
}

// Big-endian puts the first byte high: {12, 34} gives 0x1234 and little-endian gives 0x3412. Four
// FF bytes giving -1 shows the result is a signed 32-bit value, and five bytes keep only the low
// 32 bits: 0x0100000002 becomes 2.
TEST(BytesToInteger, UsesEveryByteInOrderWithoutSignExtension) {
    EXPECT_EQ(BytesToInteger(B({0x12, 0x34}), true), 0x1234);
    EXPECT_EQ(BytesToInteger(B({0x12, 0x34}), false), 0x3412);
    EXPECT_EQ(BytesToInteger(B({0xFF, 0xFF}), false), 65535);                   // an SSHORT of FFFF
    EXPECT_EQ(BytesToInteger(B({0xFF, 0xFF, 0xFF, 0xFF}), true), -1);           // also for an unsigned LONG
    EXPECT_EQ(BytesToInteger(B({0x64, 0x00, 0x64, 0x00}), false), 0x00640064);  // two SHORTs 100, 100
    EXPECT_EQ(BytesToInteger(B({0x01, 0x00, 0x00, 0x00, 0x02}), true), 2);      // low 32 bits
    EXPECT_EQ(BytesToInteger("", true), 0);
}

// A ByteReader starts little-endian, and setting BigEndian switches later reads to big-endian.
TEST(ByteReader, ReadsInItsByteOrderAndNeverOutsideTheBuffer) {
    ByteReader r;
    r.Bytes = B({0x01, 0x02, 0x03, 0x04, 0x05});
    EXPECT_EQ(r.Read16(0), 0x0201);
    EXPECT_EQ(r.Read32(1), 0x05040302u);
    r.BigEndian = true;
    EXPECT_EQ(r.Read16(3), 0x0405);
    EXPECT_EQ(r.Read32(0), 0x01020304u);
    // Read16 at offset 4 needs bytes 4 and 5 of a five-byte buffer, so it throws rather than
    // reading past the end.
    EXPECT_THROW(r.Read16(4), ByteRangeError);
    EXPECT_THROW(r.Read32(2), ByteRangeError);
    // An offset near the 32-bit limit must still throw, so the range check cannot wrap when the
    // offset and the read length are added.
    EXPECT_THROW(r.Read32(0xFFFFFFFF), ByteRangeError);
}

// The main table ends with a default row, TagId 0 named Unknown, so row 249 is its last real tag.
TEST(TagTables, HaveTheirRowsDefaultRowAndUniqueNumbers) {
    auto main = MainTagTable();
    ASSERT_EQ(main.size(), 251u);
    EXPECT_EQ(main.back().TagId, 0);
    EXPECT_EQ(main.back().TagName, "Unknown");
    EXPECT_EQ(main.front().TagName, "InteroperabilityIndex");
    EXPECT_EQ(main[249].TagName, "ImageUniqueID");
    auto gps = GpsTagTable();
    ASSERT_EQ(gps.size(), 31u);
    EXPECT_EQ(gps.front().TagName, "GPSVersionID");
    EXPECT_EQ(gps.back().TagName, "GPSDifferential");
    // Tag ids must be unique within each table, and the tables carry no value, so every ValueText
    // and FormatCode starts blank.
    for (auto table : {main, gps}) {
        std::set<std::uint16_t> ids;
        for (const auto& row : table) EXPECT_TRUE(ids.insert(row.TagId).second) << row.TagName;
        for (const auto& row : table) {
            EXPECT_EQ(row.ValueText, "");
            EXPECT_EQ(row.FormatCode, 0);
        }
    }
}

// Kind 1 searches the main table and kind 2 the GPS table, so tag 0x0002 finds a different row in
// each.
TEST(TagTables, FindTagRowSearchesTheTableOfTheKind) {
    EXPECT_EQ(FindTagRow(0x829A, 1).TagName, "ExposureTime");
    EXPECT_EQ(FindTagRow(0x829A, 1).Pattern, "%s sec");
    EXPECT_EQ(FindTagRow(0x0002, 2).TagName, "GPSLatitude");
    EXPECT_EQ(FindTagRow(0x0002, 2).Renderer, &GpsAngleText);
    EXPECT_EQ(FindTagRow(0x0002, 1).TagName, "InteroperabilityVersion");
    // GPSVersionID has TagId 0, the same id as the default row, so a found row's id alone cannot
    // tell it from Unknown.
    EXPECT_EQ(FindTagRow(0x0000, 2).TagName, "GPSVersionID");
    EXPECT_EQ(FindTagRow(0x0000, 2).TagId, 0);
    // An unknown tag, a main tag asked for in the GPS kind, and kinds 3 and 0 all fall back to the
    // default row.
    for (auto [tag, kind] : {std::pair{0x1234, 1}, {0x829A, 2}, {0x829A, 3}, {0x0001, 0}}) {
        auto row = FindTagRow(static_cast<std::uint16_t>(tag), kind);
        EXPECT_EQ(row.TagId, 0);
        EXPECT_EQ(row.TagName, "Unknown");
    }
    // Two different tag numbers lead to rows with the same name.
    EXPECT_EQ(FindTagRow(0x920B, 1).TagName, "FlashEnergy");
    EXPECT_EQ(FindTagRow(0xA20B, 1).TagName, "FlashEnergy");
    EXPECT_EQ(FindTagRow(0x0106, 1).ChoiceList, "1:Monochrome, 2:RGB, 6:YCbCr");
    EXPECT_EQ(FindTagRow(0x0112, 1).ChoiceList,
              "1:Normal,3:Rotated 180\xB0,6:CounterClockwise 90\xB0,8:Clockwise 90\xB0");
    EXPECT_EQ(FindTagRow(0xA405, 1).DisplayName, "Focal Length in 35mm Film");
    EXPECT_EQ(FindTagRow(0x9286, 1).Renderer, nullptr);
    EXPECT_EQ(FindTagRow(0x9C9F, 1).Renderer, &WideCharsText);
}

// DisplayNameOf inserts a space before a capital that follows a lowercase letter, a digit or a
// slash, and not between capitals: ISOSpeedRatings becomes "ISOSpeed Ratings".
TEST(TagTables, DisplayNamesAreFilledWhenTheFirstExifDataIsCreated) {
    EXPECT_EQ(DisplayNameOf("ExposureTime"), "Exposure Time");
    EXPECT_EQ(DisplayNameOf("ISOSpeedRatings"), "ISOSpeed Ratings");
    EXPECT_EQ(DisplayNameOf("GPSLatitude"), "GPSLatitude");
    EXPECT_EQ(DisplayNameOf("T4Options"), "T4 Options");
    EXPECT_EQ(DisplayNameOf("IPTC/NAA"), "IPTC/ NAA");  // why the table gives its display name
    // Building the first ExifData fills the DisplayName fields of the table rows, so the checks
    // below must follow this construction.
    ImageMetadata container(kDetailTagList, CLocaleRegionalSettings());
    ExifData info(container, kDetailTagList);
    EXPECT_EQ(FindTagRow(0x829A, 1).DisplayName, "Exposure Time");
    // Rows whose table gives its own display name keep it unsplit, as IPTC/NAA would otherwise
    // become "IPTC/ NAA". GPS names also stay as they are.
    EXPECT_EQ(FindTagRow(0xA216, 1).DisplayName, "TIFF/EPStandardID");
    EXPECT_EQ(FindTagRow(0x83BB, 1).DisplayName, "IPTC/NAA");
    EXPECT_EQ(FindTagRow(0x0002, 2).DisplayName, "GPSLatitude");
    EXPECT_EQ(FindTagRow(0x4242, 1).DisplayName, "Unknown");
    EXPECT_EQ(FindTagRow(0x0017, 2).DisplayName, "GPSDest Bearingk Ref");
}

// Gives the bytes per component for TIFF type codes 1 to 12, and 0 for code 0, for 13, for 14 and
// for any larger code.
TEST(FormatSize, CoversTheTiffTypesOnly) {
    const unsigned expected[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 0, 0};
    for (unsigned code = 0; code < std::size(expected); ++code) EXPECT_EQ(FormatSize(code), expected[code]);
    EXPECT_EQ(FormatSize(65535), 0u);
}

// ValueTextOf, little-endian unless said otherwise.
struct ValueCase {
    const char* what;
    std::uint16_t tag;
    int kind;
    unsigned format;
    std::string raw;
    std::string expected;
    bool big_endian = false;
    const char* separator = ".";

    // Makes gtest print the case's name instead of dumping its raw bytes.
    friend void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.what; }
};

class ValueTextOfTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ValueTextOfTest, GivesTheText) {
    const auto& c = GetParam();
    EXPECT_EQ(ValueTextOf(c.raw, c.format, FindTagRow(c.tag, c.kind), c.big_endian, c.separator), c.expected)
        << c.what;
}

// Encodes each value as two bytes in the chosen order: 480 little-endian is E0 01.
std::string Shorts(std::initializer_list<int> values, bool big = false) {
    std::string s;
    for (int v : values) s += big ? B({v >> 8, v & 0xFF}) : B({v & 0xFF, v >> 8});
    return s;
}
// Writes the numerator then the denominator, each as four little-endian bytes, so negatives go in
// two's complement: Rat(-1, 3) starts FF FF FF FF.
std::string Rat(std::int32_t n, std::int32_t d) {
    std::string s;
    for (auto v : {n, d})
        for (int i = 0; i < 4; ++i)
            s.push_back(static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF));
    return s;
}

// ASCII drops its last byte as the terminator, shows remaining zeros as dots and keeps 50
// characters. At most 8 components are listed. UNDEFINED is quoted and cut at its first zero, and
// FLOAT and DOUBLE give -9999.99 per component. A pattern gets the numeric value, so 56/0 with
// "F%0.1f" gives F0.0. A renderer sees the joined text, so Rat(5906, 1000) yields "0.0167 sec
// (1/60)".
INSTANTIATE_TEST_SUITE_P(
    Formats, ValueTextOfTest,
    ::testing::Values(
        ValueCase{"format 0", 0x0131, 1, 0, "", "0"},
        ValueCase{"BYTE of an unknown tag", 0x4242, 1, 1, B({7, 255}), "7, 255"},
        ValueCase{"BYTE of a known tag", 0x0102, 1, 1, B({7, 255}), "7, 255"},
        ValueCase{"ASCII", 0x010F, 1, 2, std::string("Canon\0", 6), "Canon"},
        ValueCase{"ASCII terminator only", 0x010F, 1, 2, std::string("\0", 1), ""},
        ValueCase{"ASCII padded", 0x0110, 1, 2, std::string("EOS\0\0\0", 6), "EOS.."},
        ValueCase{"ASCII of 60 characters", 0x010E, 1, 2, std::string(60, 'x') + '\0', std::string(50, 'x')},
        ValueCase{"ASCII without terminator loses its last byte", 0x0131, 1, 2, "abc", "ab"},
        ValueCase{"ASCII keeps bytes above 127", 0x0131, 1, 2, std::string("\x8A\xE8\0", 3), "\x8A\xE8"},
        ValueCase{"SHORT", 0x0101, 1, 3, Shorts({480}), "480"},
        ValueCase{"SHORT big-endian", 0x0101, 1, 3, Shorts({480}, true), "480", true},
        ValueCase{"SHORT, 12 components", 0x0102, 1, 3, Shorts({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}),
                  "1, 2, 3, 4, 5, 6, 7, 8"},
        ValueCase{"ISO two components", 0x8827, 1, 3, Shorts({100, 100}), "100, 100"},
        ValueCase{"SHORT shorter than a component", 0x0101, 1, 3, B({5}), ""},
        ValueCase{"LONG", 0x0100, 1, 4, B({0x80, 0x0D, 0, 0}), "3456"},
        ValueCase{"LONG FFFFFFFF", 0x0100, 1, 4, B({255, 255, 255, 255}), "-1"},
        ValueCase{"RATIONAL", 0x9206, 1, 5, Rat(10, 600), "10/600"},
        ValueCase{"SBYTE", 0x0102, 1, 6, B({0xFF}), "255"},
        ValueCase{"UNDEFINED", 0x9000, 1, 7, "0221", "\"0221\""},
        ValueCase{"UNDEFINED up to a zero", 0xA000, 1, 7,
                  std::string("01\0"
                              "00",
                              5),
                  "\"01\""},
        ValueCase{"UNDEFINED printable", 0xA302, 1, 7, std::string("\x02\x03", 2), "\"..\""},
        ValueCase{"SSHORT", 0x0102, 1, 8, B({0xFF, 0xFF}), "65535"},
        ValueCase{"SLONG", 0x0102, 1, 9, B({0xFE, 0xFF, 0xFF, 0xFF}), "-2"},
        ValueCase{"SRATIONAL", 0x9204, 1, 10, Rat(-1, 3), "-1/3"},
        ValueCase{"FLOAT", 0x0102, 1, 11, B({0, 0, 128, 63, 0, 0, 0, 64}), "-9999.99, -9999.99"},
        ValueCase{"DOUBLE", 0x0102, 1, 12, std::string(8, '\0'), "-9999.99"},
        ValueCase{"choice list", 0x0112, 1, 3, Shorts({6}), "CounterClockwise 90\xB0"},
        ValueCase{"number missing from the list", 0x0112, 1, 3, Shorts({5}), ""},
        ValueCase{"later pairs after \", \" are not found", 0x0106, 1, 3, Shorts({2}), ""},
        ValueCase{"first pair after \", \" list", 0x0106, 1, 3, Shorts({1}), "Monochrome"},
        ValueCase{"choice list, several components", 0x0128, 1, 3, Shorts({2, 9, 3}), "Inch, , Centimeter"},
        ValueCase{"empty first choice gets no separator", 0x0128, 1, 3, Shorts({9, 2}), "Inch"},
        ValueCase{"%s pattern", 0x829A, 1, 5, Rat(10, 600), "10/600 sec"},
        ValueCase{"F%0.1f", 0x829D, 1, 5, Rat(56, 10), "F5.6"},
        ValueCase{"F%0.1f with a comma", 0x829D, 1, 5, Rat(56, 10), "F5,6", false, ","},
        ValueCase{"zero denominator", 0x829D, 1, 5, Rat(56, 0), "F0.0"},
        ValueCase{"zero denominator, no pattern", 0x9206, 1, 5, Rat(56, 0), "56/0"},
        ValueCase{"%5.2f mm", 0x920A, 1, 5, Rat(580, 100), " 5.80 mm"},
        ValueCase{"%5.2f mm, wide", 0x920A, 1, 5, Rat(18000, 100), "180.00 mm"},
        ValueCase{"%5.2f of a SHORT", 0xA405, 1, 3, Shorts({28}), "28.00 mm"},
        ValueCase{"%5.2f", 0x011A, 1, 5, Rat(72, 1), "72.00"},
        ValueCase{"pattern of a FLOAT: numeric value 0", 0x829D, 1, 11, B({0, 0, 128, 63}), "F0.0"},
        ValueCase{"FlashText", 0x9209, 1, 3, Shorts({16}), "Off, surpressed"},
        ValueCase{"FlashText 89", 0x9209, 1, 3, Shorts({89}), "On, auto mode, red-eye reduction"},
        ValueCase{"ComponentsText", 0x9101, 1, 7, B({1, 2, 3, 0}), "YCbCr"},
        ValueCase{"ComponentsText RGB", 0x9101, 1, 7, B({4, 5, 6, 9}), "RGB"},
        ValueCase{"ShutterSpeedText", 0x9201, 1, 10, Rat(5906, 1000), "0.0167 sec (1/60)"},
        ValueCase{"ShutterSpeedText with a comma", 0x9201, 1, 10, Rat(5906, 1000), "0,0167 sec (1/60)", false,
                  ","},
        ValueCase{"ShutterSpeedText slow", 0x9201, 1, 10, Rat(-1, 1), "2.0000 sec"},
        ValueCase{"ShutterSpeedText of nothing readable", 0x9201, 1, 10, Rat(1, 0), "1.0000 sec"},
        ValueCase{"WideCharsText", 0x9C9B, 1, 1, B({'H', 0, 'i', 0, '!', 0, 0, 0, 'x', 0}), "Hi!"},
        ValueCase{"WideCharsText never the last value", 0x9C9C, 1, 1, B({'A', 0, 'B'}), "A"},
        ValueCase{"UserComment", 0x9286, 1, 7, std::string("ASCII\0\0\0  Hello\x01 world \0", 24),
                  "Hello\x01 world"},
        ValueCase{"UserComment shorter than its prefix", 0x9286, 1, 7, "ASCII", ""},
        ValueCase{"UserComment is not cut to 50", 0x9286, 1, 2,
                  std::string(8, 'P') + std::string(60, 'c') + '\0', std::string(60, 'c')},
        ValueCase{"GpsAngleText", 0x0002, 2, 5, Rat(50, 1) + Rat(5, 1) + Rat(2400, 100),
                  "50 Degrees 5 Minutes 24 Seconds"},
        ValueCase{"GpsAngleText minutes with a fraction", 0x0004, 2, 5,
                  Rat(14, 1) + Rat(2550, 100) + Rat(0, 1), "14 Degrees 25 Minutes 30 Seconds"},
        ValueCase{"GpsAngleText in GPS kind only", 0x0004, 1, 5, Rat(14, 1), "14/1"},
        ValueCase{"GpsTimeText", 0x0007, 2, 5, Rat(10, 1) + Rat(20, 1) + Rat(3050, 100), "10:20:30"},
        ValueCase{"GPSAltitudeRef", 0x0005, 2, 1, B({0}), "Sealevel"},
        ValueCase{"GPSVersionID has no row", 0x0000, 2, 1, B({2, 2, 0, 0}), "2, 2, 0, 0"}));

// Renderers such as FlashText parse the value text as one whole number, so two components, letters
// or empty text make ValueTextOf throw Failure rather than return text.
TEST(ValueTextOf, RendererThatCannotConvertFails) {
    // A Flash entry with two components: "16, 0" is not a whole number.
    EXPECT_THROW(ValueTextOf(Shorts({16, 0}), 3, FindTagRow(0x9209, 1), false, "."), Failure);
    EXPECT_THROW(ValueTextOf("abc", 2, FindTagRow(0x9209, 1), false, "."), Failure);
    EXPECT_THROW(ValueTextOf("", 3, FindTagRow(0x9209, 1), false, "."), Failure);
    EXPECT_THROW(ValueTextOf(std::string("a, b, c\0", 8), 2, FindTagRow(0x9C9E, 1), false, "."), Failure);
}

// A SHORT reads all its bytes as one integer, so {100, 100} gives 0x00640064, which is 6553700. A
// rational divides numerator by denominator and gives 0 when the denominator is 0.
TEST(NumericValueOf, FollowsTheFormat) {
    EXPECT_EQ(NumericValueOf(Shorts({100, 100}), 3, false), 0x00640064);
    EXPECT_EQ(NumericValueOf(Shorts({3456}), 3, false), 3456);
    EXPECT_EQ(NumericValueOf(B({0x80, 0x0D, 0, 0}), 4, false), 3456);
    EXPECT_DOUBLE_EQ(NumericValueOf(Rat(56, 10), 5, false), 5.6);
    EXPECT_DOUBLE_EQ(NumericValueOf(Rat(-1, 4), 10, false), -0.25);
    EXPECT_EQ(NumericValueOf(Rat(56, 0), 5, false), 0);
    EXPECT_EQ(NumericValueOf(B({1}), 3, false), 1);     // shorter than a component
    EXPECT_EQ(NumericValueOf(B({1, 2}), 5, false), 0);  // a rational cut short: denominator 0
    // ASCII, UNDEFINED, FLOAT, DOUBLE and codes 0 and 13 all give 0, whatever the bytes.
    for (unsigned f : {0u, 2u, 7u, 11u, 12u, 13u})
        EXPECT_EQ(NumericValueOf(B({1, 0, 0, 0, 1, 0, 0, 0}), f, false), 0);
}

// ChoiceText trims the key and matches it against whole numbers before colons, so " 8 " finds 8
// and "0" does not match "10".
TEST(ChoiceText, FindsTheNumberBetweenCommas) {
    const std::string orientation = "1:Normal,3:Rotated 180\xB0,6:CounterClockwise 90\xB0,8:Clockwise 90\xB0";
    EXPECT_EQ(ChoiceText(orientation, "6"), "CounterClockwise 90\xB0");
    EXPECT_EQ(ChoiceText(orientation, " 8 "), "Clockwise 90\xB0");
    EXPECT_EQ(ChoiceText(orientation, "1"), "Normal");
    EXPECT_EQ(ChoiceText(orientation, "5"), "");
    EXPECT_EQ(ChoiceText("0:Unidentified,10:Flash", "0"), "Unidentified");
    EXPECT_EQ(ChoiceText("0:Unidentified,10:Flash", "10"), "Flash");
    EXPECT_EQ(ChoiceText("", "1"), "");
}

// Bytes below 0x20 become dots, while 0x20 and above, including 0x7F and 0xFF, are kept. The
// result is cut to 50 characters.
TEST(PrintableText, CutsAndReplacesControls) {
    EXPECT_EQ(PrintableText(std::string("a\0b\x1F\x20\x7F\xFF", 7)), std::string("a.b. \x7F\xFF"));
    EXPECT_EQ(PrintableText(std::string(51, 'y')), std::string(50, 'y'));
}

// Only text with a slash counts: "12" gives 0, and "1 1/2" adds the whole part to give 1.5.
// Non-numeric parts or a zero denominator also give 0.
TEST(FractionValue, ReadsWholeAndFraction) {
    EXPECT_DOUBLE_EQ(FractionValue("5906/1000"), 5.906);
    EXPECT_DOUBLE_EQ(FractionValue("  1 1/2 "), 1.5);
    EXPECT_DOUBLE_EQ(FractionValue("-1/1"), -1);
    EXPECT_EQ(FractionValue("12"), 0);
    EXPECT_EQ(FractionValue("a/2"), 0);
    EXPECT_EQ(FractionValue("1/0"), 0);
    EXPECT_EQ(FractionValue(""), 0);
    EXPECT_EQ(FractionValue("x 1/2"), 0);
}

// The text is read as bit flags. Bit 0 selects On or Off, and bits 1 and 2 give the strobe return,
// where 3 (bits 01) is UNKNOWN and 7 (bits 11) is strobe return. Bits 3 and 4 give the mode, where
// 9 is forced. Bit 5 means no flash function, and 127 sets all flags.
TEST(Renderers, FlashBits) {
    EXPECT_EQ(FlashText("0", "."), "Off");
    EXPECT_EQ(FlashText("1", "."), "On");
    EXPECT_EQ(FlashText("3", "."), "On, UNKNOWN");
    EXPECT_EQ(FlashText("5", "."), "On, no strobe return");
    EXPECT_EQ(FlashText("7", "."), "On, strobe return");
    EXPECT_EQ(FlashText("9", "."), "On, forced");
    EXPECT_EQ(FlashText("32", "."), "Off, no flash function");
    EXPECT_EQ(FlashText("127", "."), "On, strobe return, auto mode, no flash function, red-eye reduction");
    EXPECT_THROW(FlashText("16, 0", "."), Failure);
}

// The time is 2 to the power of minus the value: 1/1 gives 0.5 sec with "(1/2)". The reciprocal
// appears in these cases only when the time is under one second and the reciprocal fits in 32
// bits. For -2000 the power overflows to infinity.
TEST(Renderers, ShutterSpeedWithoutAFiniteFraction) {
    EXPECT_EQ(ShutterSpeedText("1/1", "."), "0.5000 sec (1/2)");
    EXPECT_EQ(ShutterSpeedText("0/1", "."), "1.0000 sec");
    EXPECT_EQ(ShutterSpeedText("2147483647/1", "."), "0.0000 sec");
    EXPECT_EQ(ShutterSpeedText("40/1", "."), "0.0000 sec");  // 1/t beyond 32 bits
    EXPECT_EQ(ShutterSpeedText("-2000/1", "."), " inf sec");
}

// The input is the quoted UNDEFINED text, so a quote followed by byte 1 gives "Y", and empty text
// gives empty text.
TEST(Renderers, ComponentsOfShortTexts) {
    EXPECT_EQ(ComponentsText("\"\x01", "."), "Y");
    EXPECT_EQ(ComponentsText("", "."), "");
}

// Missing parts count as 0: one rational gives 0 minutes and 0 seconds, and empty time text gives
// 0:0:0.
TEST(Renderers, GpsWithMissingParts) {
    EXPECT_EQ(GpsAngleText("50/1", "."), "50 Degrees 0 Minutes 0 Seconds");
    EXPECT_EQ(GpsTimeText("", "."), "0:0:0");
}

// Formats the number as printf would, then puts the separator in place of the decimal point. A
// pattern with no conversion comes back unchanged.
TEST(ApplyNumberPattern, PrintfLike) {
    EXPECT_EQ(ApplyNumberPattern("F%0.1f", 2.8, "."), "F2.8");
    EXPECT_EQ(ApplyNumberPattern("%5.2f mm", 5.8, "."), " 5.80 mm");
    EXPECT_EQ(ApplyNumberPattern("%5.2f", 1234.5, ","), "1234,50");
    EXPECT_EQ(ApplyNumberPattern("none", 1, "."), "none");
}

}  // namespace
}  // namespace lumadrin
