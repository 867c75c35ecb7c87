#pragma once
// One function per command; `args` are the words after the command's name. Usage errors throw UsageError.
#include <iosfwd>
#include <string>
#include <vector>

namespace lumadrin::cli {

int BuildCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int SettingsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int ExifCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace lumadrin::cli
