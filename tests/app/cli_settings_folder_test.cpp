// Where an installed program keeps its settings: a copy of lumadrin-cli laid out as a package installs it
// (bin/ beside share/doc/lumadrin) reads lumadrin.ini from $XDG_CONFIG_HOME/lumadrin, or from
// ~/.config/lumadrin when XDG_CONFIG_HOME is unset or empty; a portable copy reads the one beside it.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "support/test_support.h"

namespace lumadrin {
namespace {

using test::ScratchFolder;
using test::WriteFile;

// The program's stdout for `settings`, run with LUMADRIN_HOME unset and the given environment assignments.
std::string SettingsPrintedBy(const std::filesystem::path& program, const std::string& environment) {
    const std::string command =
        "env -u LUMADRIN_HOME " + environment + " '" + program.string() + "' settings 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::string out;
    std::array<char, 512> buffer{};
    while (pipe && std::fgets(buffer.data(), buffer.size(), pipe.get())) out += buffer.data();
    return out;
}

std::filesystem::path CopyOfProgram(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(LUMADRIN_CLI_PATH, folder / "lumadrin-cli");
    return folder / "lumadrin-cli";
}

void WriteSettings(const std::filesystem::path& folder, const std::string& title) {
    std::filesystem::create_directories(folder);
    WriteFile(folder / "lumadrin.ini", "[hlavni]\r\nnazev=" + title + "\r\n");
}

TEST(SettingsFolderOfInstalledProgramTest, IsTheXdgConfigFolderElseTheHomeConfigFolder) {
    ScratchFolder root;
    std::filesystem::create_directories(root / "usr/share/doc/lumadrin");
    const auto installed = CopyOfProgram(root / "usr/bin");
    const auto portable = CopyOfProgram(root / "portable");
    WriteSettings(root / "xdg/lumadrin", "from xdg");
    WriteSettings(root / "home/.config/lumadrin", "from home");
    WriteSettings(root / "portable", "from beside the program");
    const std::string home = "HOME=" + (root / "home").string();
    const std::string xdg = "XDG_CONFIG_HOME=" + (root / "xdg").string();

    struct Case {
        std::filesystem::path program;
        std::string environment;
        const char* title;
    };
    const Case cases[] = {
        {installed, home + " " + xdg, "from xdg"},
        {installed, "-u XDG_CONFIG_HOME " + home, "from home"},
        {installed, home + " XDG_CONFIG_HOME=", "from home"},
        {portable, home + " " + xdg, "from beside the program"},
    };
    for (const Case& c : cases) {
        const std::string printed = SettingsPrintedBy(c.program, c.environment);
        EXPECT_NE(printed.find(std::string("\nnazev=") + c.title + "\n"), std::string::npos)
            << c.program << " with " << c.environment << ":\n"
            << printed;
    }

    // A config folder without lumadrin/ yet: the program makes it and reads the defaults.
    const std::string fresh = "XDG_CONFIG_HOME=" + (root / "fresh").string();
    EXPECT_NE(SettingsPrintedBy(installed, home + " " + fresh).find("\nnazev=Moje fotogalerie\n"),
              std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(root / "fresh/lumadrin"));
    EXPECT_FALSE(std::filesystem::exists(root / "usr/bin/lumadrin.ini"));
}

}  // namespace
}  // namespace lumadrin
