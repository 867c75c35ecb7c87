#pragma once
// The core's one failure type. Its text is the user-facing message, in Windows-1250 bytes; handlers show it
// as it stands (the windows convert it, the terminal prints it as UTF-8).
#include <filesystem>
#include <stdexcept>
#include <string>

namespace lumadrin {

class Failure : public std::runtime_error {
  public:
    explicit Failure(const std::string& message) : std::runtime_error(message) {}
};

// "Unable to write to <path>", the message of every failed write of a settings or generated file.
[[noreturn]] void ThrowUnableToWrite(const std::filesystem::path& path);

// A path as it appears inside a message (Windows-1250; characters it cannot hold become '?').
std::string PathForMessage(const std::filesystem::path& path);

}  // namespace lumadrin
