/*
 * Checks how the program picks its settings folder. LUMADRIN_HOME wins; without it, a writable
 * executable folder is used. A folder counts as an installed program folder only when it is a bin
 * folder with share/doc/lumadrin beside it.
 */
#include "platform/settings_folder.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace lumadrin {
namespace {

using test::ScopedEnv;

TEST(SettingsFolderTest, LumadrinHomeOverridesEverything) {
    ScopedEnv home("LUMADRIN_HOME", "/some/where");
    EXPECT_EQ(ProgramSettingsFolder(), std::filesystem::path("/some/where"));
}

TEST(SettingsFolderTest, WithoutOverrideAWritableExecutableFolderIsUsed) {
    ScopedEnv home("LUMADRIN_HOME", std::nullopt);
    // The test binary sits in the (writable) build tree.
    EXPECT_EQ(ProgramSettingsFolder(), ExecutableFolder());
    // Confirms that ExecutableFolder points at the folder holding this test binary,
    // platform_tests.
    EXPECT_TRUE(std::filesystem::exists(ExecutableFolder() / "platform_tests"));
}

TEST(SettingsFolderTest, OnlyABinBesideTheInstalledDocumentationIsAnInstalledFolder) {
    test::ScratchFolder root;
    struct Case {
        const char* made;     // folders created under the scratch root
        const char* program;  // the executable's folder
        bool installed;
    };
    const Case cases[] = {
        {"usr/bin usr/share/doc/lumadrin", "usr/bin", true},
        {"opt/lumadrin/bin opt/lumadrin/share/doc/lumadrin", "opt/lumadrin/bin", true},
        {"usr/bin usr/share/doc/other", "usr/bin", false},                   // another program's bin
        {"build/src/app build/share/doc/lumadrin", "build/src/app", false},  // not a bin
        {"portable", "portable", false},
    };
    for (const auto& c : cases) {
        // Each case starts from an empty root, so folders made by an earlier case cannot make a
        // later one look installed.
        std::filesystem::remove_all(root.path());
        std::string made = c.made;
        // Splits the space-separated list. "usr/bin usr/share/doc/lumadrin" creates usr/bin, then
        // usr/share/doc/lumadrin, and the loop ends when end is clamped to the list's size after
        // the last word.
        for (std::size_t start = 0, end; start < made.size(); start = end + 1) {
            end = std::min(made.find(' ', start), made.size());
            std::filesystem::create_directories(root.path() / made.substr(start, end - start));
        }
        EXPECT_EQ(IsInstalledProgramFolder(root.path() / c.program), c.installed) << c.made;
    }
}

}  // namespace
}  // namespace lumadrin
