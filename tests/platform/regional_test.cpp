/*
 * Checks how regional settings (decimal separator, short date and collation locale) come from a
 * locale name and from the environment. Also checks how FileNameCollator orders file names under
 * the Czech and C locales. A parameterized suite walks the precedence of LC_ALL, LC_NUMERIC and
 * LANG. Each case sets those three through ScopedEnv and clears LC_TIME and LC_COLLATE, so that
 * the surrounding environment does not decide the result.
 */
#include "platform/regional.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/test_support.h"

namespace lumadrin {
namespace {

using test::ScopedEnv;

TEST(RegionalTest, CLocaleUsesPointAndIsoDate) {
    // The empty name is checked alongside C, POSIX and C.UTF-8, and all four must give a point and
    // ISO dates with a zero-padded month and day.
    for (const char* name : {"C", "POSIX", "C.UTF-8", ""}) {
        auto r = RegionalSettingsFor(name);
        EXPECT_EQ(r.decimal_separator, ".") << name;
        EXPECT_EQ(r.FormatShortDate(2024, 3, 5), "2024-03-05") << name;
    }
    EXPECT_EQ(CLocaleRegionalSettings().decimal_separator, ".");
}

TEST(RegionalTest, CzechLocaleUsesCommaAndDayFirstDate) {
    auto r = RegionalSettingsFor("cs_CZ.UTF-8");
    EXPECT_EQ(r.decimal_separator, ",");
    // Czech pads day and month (05.03.2024), while en_US gives month/day/year without padding
    // (3/5/2024).
    EXPECT_EQ(r.FormatShortDate(2024, 3, 5), "05.03.2024");
    EXPECT_EQ(RegionalSettingsFor("en_US.UTF-8").FormatShortDate(2024, 3, 5), "3/5/2024");
}

// Which variable wins: LC_ALL, then the category's own, then LANG; an empty value counts as unset.
struct EnvironmentCase {
    const char* name;
    // Each optional feeds one ScopedEnv in PicksTheLocaleInOrder, and EmptyAllIgnored passes an
    // empty string where the others pass nullopt.
    std::optional<std::string> lc_all, lc_numeric, lang;
    const char* separator;

    // Lets gtest report a failing parameter by its case name alone.
    friend void PrintTo(const EnvironmentCase& c, std::ostream* os) { *os << c.name; }
};

class RegionalEnvironmentTest : public ::testing::TestWithParam<EnvironmentCase> {};

TEST_P(RegionalEnvironmentTest, PicksTheLocaleInOrder) {
    const auto& c = GetParam();
    ScopedEnv all("LC_ALL", c.lc_all), numeric("LC_NUMERIC", c.lc_numeric), lang("LANG", c.lang);
    ScopedEnv time("LC_TIME", std::nullopt), collate("LC_COLLATE", std::nullopt);
    EXPECT_EQ(RegionalSettingsFromEnvironment().decimal_separator, c.separator);
}

// The lambda names each instance after its case, for example
// Cases/RegionalEnvironmentTest.PicksTheLocaleInOrder/LangOnly.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegionalEnvironmentTest,
    ::testing::Values(EnvironmentCase{"Nothing", std::nullopt, std::nullopt, std::nullopt, "."},
                      EnvironmentCase{"LangOnly", std::nullopt, std::nullopt, "cs_CZ.UTF-8", ","},
                      EnvironmentCase{"CategoryOverLang", std::nullopt, "cs_CZ.UTF-8", "C", ","},
                      EnvironmentCase{"CategoryCOverLang", std::nullopt, "C", "cs_CZ.UTF-8", "."},
                      EnvironmentCase{"AllOverCategory", "C", "cs_CZ.UTF-8", "cs_CZ.UTF-8", "."},
                      EnvironmentCase{"AllCzech", "cs_CZ.UTF-8", "C", "C", ","},
                      EnvironmentCase{"EmptyAllIgnored", "", "cs_CZ.UTF-8", "C", ","}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(RegionalTest, CollationLocaleComesFromLcCollate) {
    // LC_COLLATE is Czech, LANG is C and LC_NUMERIC is cleared. Collation therefore follows
    // LC_COLLATE and is reported without the encoding suffix as cs_CZ, while the separator falls
    // back to LANG's point.
    ScopedEnv all("LC_ALL", std::nullopt), collate("LC_COLLATE", "cs_CZ.UTF-8"), lang("LANG", "C");
    ScopedEnv numeric("LC_NUMERIC", std::nullopt), time("LC_TIME", std::nullopt);
    auto r = RegionalSettingsFromEnvironment();
    EXPECT_EQ(r.collation_locale, "cs_CZ");
    EXPECT_EQ(r.decimal_separator, ".");
}

// Takes the names by value and returns the sorted copy, using the collator's Less as the ordering.
std::vector<std::string> Sorted(std::vector<std::string> names, const std::string& locale) {
    FileNameCollator collator(locale);
    std::sort(names.begin(), names.end(),
              [&](const std::string& a, const std::string& b) { return collator.Less(a, b); });
    return names;
}

TEST(FileNameCollatorTest, CzechOrderIgnoresCase) {
    // Czech sorts "č" as a letter of its own after "c", and "ch" after "h".
    EXPECT_EQ(
        Sorted({"d.jpg", "CH.jpg", "č.jpg", "h.jpg", "B.jpg", "c.jpg", "a.jpg", "i.jpg"}, "cs_CZ"),
        (std::vector<std::string>{"a.jpg", "B.jpg", "c.jpg", "č.jpg", "d.jpg", "h.jpg", "CH.jpg", "i.jpg"}));
    FileNameCollator collator("cs_CZ");
    EXPECT_EQ(collator.Compare("IMG_0001.JPG", "img_0001.jpg"), 0);
    // "cz" sorts before "ča" because č counts as its own letter after c, so the comparison is
    // decided at the first letter.
    EXPECT_LT(collator.Compare("cz.jpg", "ča.jpg"), 0);
}

TEST(FileNameCollatorTest, CLocaleStillIgnoresCaseButNotAccents) {
    // Under C, the accented name still sorts between B and d, yet Compare keeps č apart from plain
    // c.
    EXPECT_EQ(Sorted({"d.jpg", "č.jpg", "B.jpg", "a.jpg"}, "C"),
              (std::vector<std::string>{"a.jpg", "B.jpg", "č.jpg", "d.jpg"}));
    FileNameCollator collator("C");
    EXPECT_EQ(collator.Compare("A.jpg", "a.JPG"), 0);
    EXPECT_NE(collator.Compare("c.jpg", "č.jpg"), 0);
}

}  // namespace
}  // namespace lumadrin
