#pragma once
// The terminal front end: `lumadrin-cli COMMAND ...`. Output is UTF-8; the core's texts are converted here.
#include <iosfwd>
#include <string>
#include <vector>

namespace lumadrin::cli {

// Exit codes shared by the commands.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitTargetUnusable = 3;
inline constexpr int kExitPhotosLeftOut = 4;  // finished, with damaged photos left out

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace lumadrin::cli
