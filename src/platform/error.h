#pragma once
// The core's one failure type. Its text is the user-facing message, in Windows-1250 bytes; handlers show it
// as it stands (the windows convert it, the terminal prints it as UTF-8).
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace lumadrin {

// A value as messages show it: a NUL byte as "\0". Handlers read a message as a C string (what()), which
// would end at the first NUL, so a value typed or read with one would be shown cut short.
std::string VisibleInMessage(std::string_view text);

class Failure : public std::runtime_error {
  public:
    explicit Failure(const std::string& message) : std::runtime_error(VisibleInMessage(message)) {}
};

// "Unable to write to <path>", the message of every failed write of a settings or generated file.
[[noreturn]] void ThrowUnableToWrite(const std::filesystem::path& path);

// A path as it appears inside a message (Windows-1250; characters it cannot hold become '?').
std::string PathForMessage(const std::filesystem::path& path);

// The system's text for an errno value, in Windows-1250: glibc's Czech text where the Czech locale
// (cs_CZ.UTF-8) is installed, otherwise its text of the C locale. The process's own locale plays no part, so
// the text is the same in the window and in the terminal, whatever LANG says.
std::string SystemErrorText(int error);

}  // namespace lumadrin
