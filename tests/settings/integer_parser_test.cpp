/*
 * Checks TryParseInteger and ToInteger against tables of accepted and refused text. Leading
 * blanks, signs, leading zeros, 0x and $ hexadecimal prefixes and the int32 limits are accepted.
 * Trailing blanks, stray characters, empty input, bare prefixes and out-of-range values are
 * refused. A refusal must make TryParseInteger return false and make ToInteger throw a Failure
 * whose message quotes the text.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/error.h"
#include "settings/gallery_settings.h"

namespace lumadrin {
namespace {

struct Parsed {
    const char* text;
    std::int32_t value;

    friend void PrintTo(const Parsed& p, std::ostream* os) {
        *os << ::testing::PrintToString(std::string(p.text));
    }
};

class IntegerParserAcceptsTest : public ::testing::TestWithParam<Parsed> {};

TEST_P(IntegerParserAcceptsTest, Parses) {
    // Starting from a value no case expects shows that the parser really wrote the result.
    std::int32_t value = -12345;
    ASSERT_TRUE(TryParseInteger(GetParam().text, value));
    EXPECT_EQ(value, GetParam().value);
    EXPECT_EQ(ToInteger(GetParam().text), GetParam().value);
}

// Hexadecimal wraps into int32: $FFFFFFFF reads as -1 and $80000000 as the minimum, while decimal
// 2147483648 is refused.
INSTANTIATE_TEST_SUITE_P(Cases, IntegerParserAcceptsTest,
                         ::testing::Values(Parsed{"160", 160}, Parsed{" 160", 160}, Parsed{"   -7", -7},
                                           Parsed{"+5", 5}, Parsed{"007", 7}, Parsed{"0", 0},
                                           Parsed{"0x0A", 10}, Parsed{"0X1f", 31}, Parsed{"$FF", 255},
                                           Parsed{"-$10", -16}, Parsed{"$FFFFFFFF", -1},
                                           Parsed{"$80000000", std::numeric_limits<std::int32_t>::min()},
                                           Parsed{"2147483647", std::numeric_limits<std::int32_t>::max()},
                                           Parsed{"-2147483648", std::numeric_limits<std::int32_t>::min()}));

class IntegerParserRejectsTest : public ::testing::TestWithParam<const char*> {};

TEST_P(IntegerParserRejectsTest, FailsWithTheMessage) {
    const std::string text = GetParam();
    std::int32_t value = 0;
    EXPECT_FALSE(TryParseInteger(text, value));
    // ToInteger must throw; reaching ADD_FAILURE means the text was accepted.
    try {
        ToInteger(text);
        ADD_FAILURE() << "'" << text << "' was accepted";
    } catch (const Failure& e) {
        EXPECT_EQ(std::string(e.what()), "'" + text + "' is not a valid integer value");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, IntegerParserRejectsTest,
                         ::testing::Values("160 ", "16O", "", " ", "-", "$", "0x", "1.5", "1e3", "0x0G",
                                           "--1", "- 1", "2147483648", "-2147483649", "$100000000",
                                           "\xE8\x39"));

}  // namespace
}  // namespace lumadrin
