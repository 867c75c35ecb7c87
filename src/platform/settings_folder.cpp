/*
 * Picks the folder that holds the program's settings. It takes an explicit LUMADRIN_HOME first,
 * then the executable's own folder when that folder is writable and not an installation's bin,
 * then the XDG configuration folder. ExecutableFolder resolves the Linux link /proc/self/exe.
 */
#include "platform/settings_folder.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace lumadrin {

std::filesystem::path ExecutableFolder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // When the link cannot be read, the current directory stands in. If that fails too, the result
    // is empty, and ProgramSettingsFolder skips it.
    if (ec) return std::filesystem::current_path(ec);
    return exe.parent_path();
}

bool IsInstalledProgramFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    return folder.filename() == "bin" &&
           std::filesystem::is_directory(folder.parent_path() / "share" / "doc" / "lumadrin", ec);
}

std::filesystem::path ProgramSettingsFolder() {
    if (const char* home = std::getenv("LUMADRIN_HOME"); home && *home) return home;
    auto exe_folder = ExecutableFolder();
    if (!exe_folder.empty() && access(exe_folder.c_str(), W_OK) == 0 && !IsInstalledProgramFolder(exe_folder))
        return exe_folder;
    std::filesystem::path config;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
        config = xdg;
    } else if (const char* user_home = std::getenv("HOME"); user_home && *user_home) {
        config = std::filesystem::path(user_home) / ".config";
    } else {
        // With neither variable set, a relative .config under the current directory is used.
        config = ".config";
    }
    auto folder = config / "lumadrin";
    std::error_code ec;
    // Creation errors are swallowed and the path is returned regardless.
    std::filesystem::create_directories(folder, ec);
    return folder;
}

}  // namespace lumadrin
