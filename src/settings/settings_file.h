#pragma once
// Reading and writing the gallery options as an INI file with sections "hlavni" (main) and "php".
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/gallery_settings.h"

namespace lumadrin {

// Puts the 30 stored keys of the file at `path` into `settings` (the two folders stay). A missing or
// unreadable file, section or key, and a malformed number all give the default of that key. Only a file
// larger than any settings file (IniFile::kMaxFileSize) throws Failure naming it; `settings` is then
// unchanged.
void LoadSettings(const std::filesystem::path& path, GallerySettings& settings);

// A settings file that a person names ("načíst nastavení", --settings FILE) must be there: as LoadSettings,
// but a file that is missing, is no regular file or cannot be read throws Failure naming it too, and
// `settings` is then unchanged.
void LoadNamedSettings(const std::filesystem::path& path, GallerySettings& settings);

// Writes the 30 keys in their order into the file at `path`, keeping every other line of an existing file;
// with `durable`, on the disk before it replaces the file. Throws Failure "Unable to write to <path>".
void SaveSettings(const std::filesystem::path& path, const GallerySettings& settings, bool durable = true);

// Applies one `key=value` as if it had been read from a settings file (key without case; value trimmed and
// unquoted; same forms, defaults and clamping). False when no stored key has that name.
bool ApplySettingsValue(GallerySettings& settings, std::string_view key, std::string_view raw_value);

// A value that a person types (`lumadrin-cli --set`) is held to what its key takes, where a file is read
// leniently (a word for a number gives the default, a number out of range is clamped): a switch takes 0 or 1,
// a number a whole number within its key's range, a colour any whole number, a text anything. The value is
// trimmed and unquoted and numbers take the same forms as in a file. For a refused value, `requirement`
// receives what the key takes as a message says it, e.g. "php takes 0 or 1".
enum class TypedValueCheck { Fits, UnknownKey, Refused };
TypedValueCheck CheckTypedSettingsValue(std::string_view key, std::string_view raw_value,
                                        std::string& requirement);

// The 30 stored keys with their sections and values in the form the writer writes, in file order.
struct SettingsEntry {
    std::string section;
    std::string key;
    std::string value;
};
std::vector<SettingsEntry> StoredSettingsEntries(const GallerySettings& settings);

}  // namespace lumadrin
