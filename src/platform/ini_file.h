#pragma once
// INI profile files as the settings and the page vocabulary use them: section and key names compared without
// case; values trimmed of blanks, one pair of enclosing quotes removed and at most 2047 characters read.
// Writing changes only the lines it writes (ending them in CR LF) and replaces the file atomically.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace lumadrin {

class IniFile {
  public:
    static constexpr std::size_t kMaxValueLength = 2047;

    // Reads the file; a missing or unreadable file reads as empty.
    explicit IniFile(std::filesystem::path path);

    const std::filesystem::path& path() const { return path_; }

    std::string ReadString(std::string_view section, std::string_view key, std::string_view fallback) const;

    // Replaces the first `key` of `section` where it stands, or adds it at the end of the section (the
    // section at the end of the file). Takes effect on disk at Save().
    void WriteString(std::string_view section, std::string_view key, std::string_view value);

    // Writes a temporary file beside the target and renames it over the target; a half-written file is never
    // left behind. Throws Failure "Unable to write to <path>".
    void Save() const;

  private:
    struct Line {
        std::string text;    // without its line end
        std::string ending;  // "\r\n", "\n" or "" (a last line without one)
    };
    std::filesystem::path path_;
    std::vector<Line> lines_;
};

// A raw value as the reader returns it: trimmed of blanks, one pair of enclosing quotes removed, cut to
// kMaxValueLength characters.
std::string ProfileValue(std::string_view raw);

// Writes `data` to `path` through a temporary file in the same folder and a rename. Throws as IniFile::Save.
void ReplaceFileAtomically(const std::filesystem::path& path, std::string_view data);

}  // namespace lumadrin
