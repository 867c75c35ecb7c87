#pragma once
// Pieces every command of the terminal front end shares.
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/error.h"
#include "settings/gallery_settings.h"

namespace lumadrin::cli {

// A wrong command line: its message goes to stderr with the usage, exit code 2. A NUL of an argument shows
// as "\0", as in every message.
class UsageError : public std::runtime_error {
  public:
    explicit UsageError(const std::string& message) : std::runtime_error(VisibleInMessage(message)) {}
};

// `--settings FILE`, `--set KEY=VALUE` and `--admin-password-file FILE`, which several commands take.
struct SettingsOptions {
    std::optional<std::filesystem::path> file;
    std::vector<std::string> assignments;
    std::optional<std::string> admin_password_hash;  // of the first line of --admin-password-file

    // Consumes args[i] (and its value) when it is one of these options; advances i past what it took. A --set
    // whose key is unknown or whose value the key cannot take is a usage error.
    bool Take(const std::vector<std::string>& args, std::size_t& i);
    // The settings file (default: lumadrin.ini in the settings folder, which may be missing), then every
    // --set in order.
    GallerySettings Load() const;
};

// The value after an option, or a usage error. The options that name a file to read (--settings,
// --captions, --vocabulary) are a usage error too when it is missing or no regular file (a folder, a pipe:
// looked at, never opened).
const std::string& OptionValue(const std::vector<std::string>& args, std::size_t& i);

// Terminal text (UTF-8) to the core's Windows-1250; a character it cannot hold is a usage error.
std::string FromTerminal(const std::string& utf8, const std::string& what);
std::string ToTerminal(const std::string& cp1250);

}  // namespace lumadrin::cli
