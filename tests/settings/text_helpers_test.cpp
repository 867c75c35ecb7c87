/*
 * Tests the byte-wise text helpers: cutting a text at the first or after the last occurrence of a
 * character, counting that character, splitting a line into pieces on a separator, and turning a
 * stored colour number into an HTML #RRGGBB colour. Each group is a parameterized table of inputs
 * and expected outputs, so a case is added as a row.
 */
#include "settings/text_helpers.h"

#include <gtest/gtest.h>

#include "platform/cp1250.h"

namespace lumadrin {
namespace {

struct CutCase {
    std::string text;
    char c;
    std::string from_char;     // StripFromChar
    std::string through_last;  // StripThroughLastChar
    int count;                 // CountChar

    // Names a case by its text, printed through gtest's own string printer.
    friend void PrintTo(const CutCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.text); }
};

class CutAtCharTest : public ::testing::TestWithParam<CutCase> {};

// IMG_1.2004.jpg with '.' gives IMG_1 up to the first dot, jpg after the last dot, and a count of
// 2.
TEST_P(CutAtCharTest, CutsAndCountsByteWise) {
    const auto& c = GetParam();
    EXPECT_EQ(StripFromChar(c.text, c.c), c.from_char);
    EXPECT_EQ(StripThroughLastChar(c.text, c.c), c.through_last);
    EXPECT_EQ(CountChar(c.text, c.c), c.count);
}

// When the character is absent, both cuts give an empty string. A leading or trailing occurrence
// gives an empty side, and the blank after a colon is not trimmed.
INSTANTIATE_TEST_SUITE_P(
    Cases, CutAtCharTest,
    ::testing::Values(CutCase{"IMG_1.2004.jpg", '.', "IMG_1", "jpg", 2},
                      CutCase{"foto", '.', "", "", 0},  // no occurrence: empty, not the whole text
                      CutCase{".jpg", '.', "", "jpg", 1}, CutCase{"a:b:c", ':', "a", "c", 2},
                      CutCase{"abc", ':', "", "", 0}, CutCase{"abc:", ':', "abc", "", 1},
                      CutCase{"ISO: 100", ':', "ISO", " 100", 1},  // the blank after the colon stays
                      CutCase{"", '~', "", "", 0}, CutCase{"a~b~", '~', "a", "", 2},
                      CutCase{"\x8Alu\x9D\xE8.jpg", '.', "\x8Alu\x9D\xE8", "jpg", 1},
                      CutCase{"x\xE8y\xE8", '\xE8', "x", "", 2}));  // a byte above 0x7F as the character

struct SplitCase {
    const char* name;
    char separator;
    std::string text;
    std::vector<std::string> pieces;

    friend void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }
};

class SplitByCharTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitByCharTest, SplitsIntoPieces) {
    const auto& c = GetParam();
    // The result can be indexed past its size, where it reads as empty, so a missing piece needs
    // no count check.
    auto result = SplitByChar(c.separator, c.text);
    ASSERT_EQ(result.size(), c.pieces.size());
    for (std::size_t i = 0; i < c.pieces.size(); ++i) EXPECT_EQ(result[i], c.pieces[i]) << "piece " << i;
    EXPECT_EQ(result[c.pieces.size()], "");  // past the end reads as empty
    EXPECT_EQ(result[1000], "");
}

// The number of pieces comes from the untrimmed text, but the pieces come from the text with
// blanks and control bytes trimmed off its ends. For example, " a b " on ' ' counts four pieces,
// and the trimmed a b fills only two. Text without the separator gives one empty piece, and each
// piece is cut to 255 bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitByCharTest,
    ::testing::Values(SplitCase{"Caption", '~', Cz("a.jpg~Na horách"), {"a.jpg", Cz("Na horách")}},
                      SplitCase{"NoSeparatorGivesOneEmptyPiece", '~', "a.jpg", {""}},
                      SplitCase{"EmptyText", '~', "", {""}}, SplitCase{"SeparatorOnly", '~', "~", {"", ""}},
                      SplitCase{"OuterBlanksTrimmed", '~', "  a~b~  ", {"a", "b", ""}},
                      SplitCase{"PiecesNotTrimmed", '~', "a ~ b", {"a ", " b"}},
                      SplitCase{"ControlBytesTrimmedAtTheEnds", '~', "\t\r\n a~b \x01", {"a", "b"}},
                      SplitCase{"CountBeforeTrimAtCarriageReturn", '\r', "L1\r\nL2\r\n", {"L1", "\nL2", ""}},
                      SplitCase{"CountBeforeTrimAtBlank", ' ', " a b ", {"a", "b", "", ""}},
                      SplitCase{"HighBytesAreNotTrimmed", '~', "\xA0z~b\xFF", {"\xA0z", "b\xFF"}},
                      SplitCase{"LongPiecesCutTo255Bytes",
                                '~',
                                std::string(300, 'x') + "~" + std::string(256, 'y'),
                                {std::string(255, 'x'), std::string(255, 'y')}},
                      SplitCase{
                          "Exactly255Kept", '~', "~" + std::string(255, 'z'), {"", std::string(255, 'z')}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

struct ColourCase {
    std::int32_t value;
    const char* html;

    friend void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.html; }
};

class ColorToHtmlTest : public ::testing::TestWithParam<ColourCase> {};

// The low byte is written first as red, then the second and third bytes: 0x804000 gives #004080.
TEST_P(ColorToHtmlTest, WritesRedGreenBlue) {
    EXPECT_EQ(ColorToHtml(GetParam().value), GetParam().html);
}

INSTANTIATE_TEST_SUITE_P(Cases, ColorToHtmlTest,
                         ::testing::Values(ColourCase{0, "#000000"}, ColourCase{0xFFFFFF, "#FFFFFF"},
                                           ColourCase{0x0000FF, "#FF0000"}, ColourCase{0x800000, "#000080"},
                                           ColourCase{0x804000, "#004080"}, ColourCase{0xDBE1E2, "#E2E1DB"},
                                           ColourCase{0x0A0B0C, "#0C0B0A"},
                                           ColourCase{0x7F123456, "#563412"}));  // top byte ignored

// A value with the top bit set is not split into bytes; each negative value checked still gives
// seven characters.
TEST(ColorToHtmlTest, NegativeValuesNameSystemColours) {
    EXPECT_EQ(ColorToHtml(static_cast<std::int32_t>(0x80000005)), "#FFFFFF");  // window
    EXPECT_EQ(ColorToHtml(static_cast<std::int32_t>(0x8000000D)), "#0078D7");  // highlight, red first
    EXPECT_EQ(ColorToHtml(static_cast<std::int32_t>(0x80000008)), "#000000");  // window text
    for (std::int32_t v :
         {-1, static_cast<std::int32_t>(0x800000FF), std::numeric_limits<std::int32_t>::min()})
        EXPECT_EQ(ColorToHtml(v).size(), 7u) << v;
}

}  // namespace
}  // namespace lumadrin
