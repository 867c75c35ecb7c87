#pragma once
// Reading and writing the gallery options as an INI file with sections "hlavni" (main) and "php".
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/gallery_settings.h"

namespace lumadrin {

// Puts the 30 stored keys of the file at `path` into `settings` (the two folders stay). Never fails: a
// missing or unreadable file, section or key, and a malformed number all give the default of that key.
void LoadSettings(const std::filesystem::path& path, GallerySettings& settings);

// Writes the 30 keys in their order into the file at `path`, keeping every other line of an existing file.
// Throws Failure "Unable to write to <path>".
void SaveSettings(const std::filesystem::path& path, const GallerySettings& settings);

// Applies one `key=value` as if it had been read from a settings file (key without case; value trimmed and
// unquoted; same forms, defaults and clamping). False when no stored key has that name.
bool ApplySettingsValue(GallerySettings& settings, std::string_view key, std::string_view raw_value);

// The 30 stored keys with their sections and values in the form the writer writes, in file order.
struct SettingsEntry {
    std::string section;
    std::string key;
    std::string value;
};
std::vector<SettingsEntry> StoredSettingsEntries(const GallerySettings& settings);

}  // namespace lumadrin
