#pragma once
#include <filesystem>

namespace lumadrin {

// The folder of lumadrin.ini and jazyk.ini: $LUMADRIN_HOME when set; else the executable's folder when it is
// writable (a build tree, a portable copy); else $XDG_CONFIG_HOME/lumadrin (default ~/.config/lumadrin),
// created when missing.
std::filesystem::path ProgramSettingsFolder();

// The running executable's folder.
std::filesystem::path ExecutableFolder();

}  // namespace lumadrin
