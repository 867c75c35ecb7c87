/*
 * Tests conversion between Windows-1250 and UTF-8 or UTF-16. Every byte must round-trip and the
 * listed characters must map both ways. A character with no Windows-1250 byte makes the strict
 * conversions return nullopt and report that character and its offset. The lossy conversion writes
 * one "?" for each, and characters are described by code point for messages.
 */
#include "platform/cp1250.h"

#include <gtest/gtest.h>

namespace lumadrin {
namespace {

TEST(Cp1250Test, EveryByteSurvivesARoundTrip) {
    std::string all;
    // All 256 byte values in order; the round trip holds only if each maps to a distinct character
    // and back.
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    EXPECT_EQ(Utf8ToCp1250(Cp1250ToUtf8(all)), all);
    EXPECT_EQ(Utf16ToCp1250(Cp1250ToUtf16(all)), all);
    EXPECT_EQ(Cp1250ToUtf16(all).size(), 256u);  // one UTF-16 unit per byte
}

struct Mapping {
    const char* utf8;
    const char* cp1250;

    // Prints the UTF-8 text, so a failing case names its characters rather than raw bytes.
    friend void PrintTo(const Mapping& m, std::ostream* os) {
        *os << ::testing::PrintToString(std::string(m.utf8));
    }
};

class Cp1250MappingTest : public ::testing::TestWithParam<Mapping> {};

TEST_P(Cp1250MappingTest, MapsBothWays) {
    const auto& m = GetParam();
    EXPECT_EQ(Cp1250ToUtf8(m.cp1250), m.utf8);
    EXPECT_EQ(Utf8ToCp1250(m.utf8), std::string(m.cp1250));
}

INSTANTIATE_TEST_SUITE_P(Characters, Cp1250MappingTest,
                         ::testing::Values(Mapping{"€", "\x80"}, Mapping{"ł", "\xB3"}, Mapping{"Š", "\x8A"},
                                           Mapping{"š", "\x9A"}, Mapping{"„", "\x84"}, Mapping{"č", "\xE8"},
                                           Mapping{"Ř", "\xD8"}, Mapping{"ů", "\xF9"}, Mapping{"ß", "\xDF"},
                                           Mapping{"Žluťoučký kůň", "\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2"},
                                           Mapping{"plain ASCII\r\n", "plain ASCII\r\n"}));

TEST(Cp1250Test, Utf16AgreesWithUtf8) {
    EXPECT_EQ(Cp1250ToUtf16("\x8Elu\x9Dou\xE8k\xFD"), u"Žluťoučký");
    EXPECT_EQ(Utf16ToCp1250(u"Žluťoučký"), std::string("\x8Elu\x9Dou\xE8k\xFD"));
}

// An empty `utf8` or `utf16` skips that direction.
struct UnmappableCase {
    const char* name;
    std::string utf8;
    std::u16string utf16;
    char32_t character;
    std::size_t utf8_offset;
    std::size_t utf16_offset;

    friend void PrintTo(const UnmappableCase& c, std::ostream* os) { *os << c.name; }
};

class Cp1250UnmappableTest : public ::testing::TestWithParam<UnmappableCase> {};

TEST_P(Cp1250UnmappableTest, IsReportedWithItsOffset) {
    const auto& c = GetParam();
    // Zero-initialised, so a conversion that fails without filling it shows as a mismatch.
    Unmappable bad{};
    if (!c.utf8.empty()) {
        EXPECT_EQ(Utf8ToCp1250(c.utf8, &bad), std::nullopt);
        EXPECT_EQ(bad.character, c.character);
        EXPECT_EQ(bad.offset, c.utf8_offset);
    }
    if (!c.utf16.empty()) {
        // Reset, so the UTF-16 check cannot pass on values left by the UTF-8 one.
        bad = {};
        EXPECT_EQ(Utf16ToCp1250(c.utf16, &bad), std::nullopt);
        EXPECT_EQ(bad.character, c.character);
        EXPECT_EQ(bad.offset, c.utf16_offset);
    }
}

// Offsets count each encoding's own units: in čx中y the Han character is at byte 3, since č takes
// two bytes, but at UTF-16 unit 2. The emoji is at offset 1 in both. A lone surrogate and a cut
// UTF-8 sequence report U+FFFD at the bad unit.
INSTANTIATE_TEST_SUITE_P(Characters, Cp1250UnmappableTest,
                         ::testing::Values(UnmappableCase{"Han", "čx中y", u"čx中y", U'中', 3, 2},
                                           UnmappableCase{"Spanish", "año", u"año", U'ñ', 1, 1},
                                           UnmappableCase{"Emoji", "a😀", u"a😀", U'😀', 1, 1},
                                           UnmappableCase{"LoneSurrogate", "",
                                                          std::u16string{u'a', char16_t(0xD800), u'b'},
                                                          0xFFFD, 0, 1},
                                           UnmappableCase{"MalformedUtf8", "ab\xC3", u"", 0xFFFD, 2, 0}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(Cp1250Test, LossyConversionForMessagesMarksEachUnmappableCharacter) {
    // Each unmappable character, the four-byte emoji included, becomes a single "?", and so does
    // an invalid UTF-8 byte.
    EXPECT_EQ(Utf8ToCp1250Lossy("č中x😀"), "\xE8?x?");
    EXPECT_EQ(Utf8ToCp1250Lossy("/tmp/\xFF.ini"), "/tmp/?.ini");
}

TEST(Cp1250Test, DescribesCharacterForMessages) {
    // A real character follows its code in quotes; U+FFFD, the mark of a bad sequence, is shown by
    // code only.
    EXPECT_EQ(DescribeCharacter(U'中'), "U+4E2D '中'");
    EXPECT_EQ(DescribeCharacter(0xFFFD), "U+FFFD");
}

}  // namespace
}  // namespace lumadrin
