#include "platform/error.h"

#include <gtest/gtest.h>
#include <locale.h>

#include <cerrno>
#include <cstring>

#include "platform/cp1250.h"
#include "platform/regular_file.h"
#include "support/test_support.h"

namespace lumadrin {
namespace {

using namespace std::string_literals;

// glibc's Czech texts, as the windows and the terminal show them. scripts/install-deps installs them
// (libc-l10n) and makes the locale they need (cs_CZ.UTF-8); without either, the texts are English and this
// test fails rather than skips: users would see English where the program speaks Czech.
TEST(SystemErrorTextTest, CzechTextsOfTheSystemInWindows1250) {
    test::ScopedEnv language("LANGUAGE", std::nullopt);  // a list of languages would override the locale
    ASSERT_EQ(SystemErrorText(EACCES), Cz("Operace zamítnuta"))
        << "glibc's Czech messages are missing: run scripts/install-deps (packages locales and libc-l10n, "
           "locale cs_CZ.UTF-8)";
    const struct {
        int error;
        const char* czech;
    } cases[] = {
        {ENOENT, "Adresář nebo soubor neexistuje"},
        {ENOSPC, "Na zařízení není volné místo"},
        {EROFS, "Systém souborů je pouze pro čtení"},
    };
    for (const auto& c : cases) EXPECT_EQ(SystemErrorText(c.error), Cz(c.czech)) << c.error;
    // The reason of a failed open is the same text; only "not a regular file" is the program's own.
    EXPECT_EQ(OpenErrorText(EACCES), Cz("Operace zamítnuta"));
}

// The window runs in the user's locale; the text must not follow it into UTF-8 (which the window would show
// as "Operace zamĂtnuta").
TEST(SystemErrorTextTest, TheProcessLocaleChangesNothing) {
    test::ScopedEnv language("LANGUAGE", std::nullopt);
    const std::string before = SystemErrorText(EACCES);
    const std::string saved = setlocale(LC_ALL, nullptr);
    ASSERT_NE(setlocale(LC_ALL, "cs_CZ.UTF-8"), nullptr)
        << "locale cs_CZ.UTF-8 missing: run scripts/install-deps";
    const std::string under_czech = SystemErrorText(EACCES);
    setlocale(LC_ALL, "C");
    const std::string under_c = SystemErrorText(EACCES);
    setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(under_czech, before);
    EXPECT_EQ(under_c, before);
    EXPECT_EQ(before, Cz("Operace zamítnuta"));
}

// A message is read as a C string: a NUL inside a value would end it there.
TEST(FailureTest, ANulOfAValueShowsAsBackslashZero) {
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"'5\0"
         "00' is not a valid integer value"s,
         "'5\\000' is not a valid integer value"},
        {"\0"s, "\\0"},
        {"a\0\0b"s, "a\\0\\0b"},
        {"no NUL: \\ stays", "no NUL: \\ stays"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(std::string(Failure(c.text).what()), c.shown);
        EXPECT_EQ(VisibleInMessage(c.text), c.shown);
    }
}

}  // namespace
}  // namespace lumadrin
