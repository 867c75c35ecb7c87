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
    EXPECT_TRUE(std::filesystem::exists(ExecutableFolder() / "platform_tests"));
}

}  // namespace
}  // namespace lumadrin
