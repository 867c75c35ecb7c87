#pragma once
#include <filesystem>

namespace lumadrin {

// The folder of lumadrin.ini and jazyk.ini: $LUMADRIN_HOME when set; else the executable's folder when it is
// writable and not an installed one (a build tree, a portable copy); else $XDG_CONFIG_HOME/lumadrin (default
// ~/.config/lumadrin), created when missing.
std::filesystem::path ProgramSettingsFolder();

// Whether `folder` is the bin/ of an installation (a package, "cmake --install"): its sibling
// share/doc/lumadrin holds the installed licence. Root may write there, but settings do not belong among the
// installed programs.
bool IsInstalledProgramFolder(const std::filesystem::path& folder);

// The running executable's folder.
std::filesystem::path ExecutableFolder();

}  // namespace lumadrin
