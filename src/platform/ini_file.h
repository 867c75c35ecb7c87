#pragma once
// INI profile files as the settings and the page vocabulary use them: section and key names compared without
// case; values trimmed of blanks, one pair of enclosing quotes removed and at most 2047 characters read.
// Files come from people's editors too: lines may end in CR LF, LF or CR alone, and a file may start with a
// UTF-8 byte-order mark. Such a file is UTF-8 throughout: its values are read into Windows-1250 (a character
// Windows-1250 lacks as '?'; a value that is no valid UTF-8 as its bytes) and written back as UTF-8 after
// the mark. A file without the mark is Windows-1250 bytes, as the program writes it.
// Writing changes only the lines it writes (ending them in CR LF, whatever the other lines end in) and
// replaces the file atomically. A key whose value is written unchanged keeps its line as it was, so a file
// that is saved with the values it holds stays byte for byte what it was.
// The file is held as its bytes, once: lines are found in them as they are needed.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/bounded_read.h"

namespace lumadrin {

class IniFile {
  public:
    static constexpr std::size_t kMaxValueLength = 2047;
    // Settings and page-word files hold a few dozen short lines, a few KiB; a file of 1 MiB or more is no
    // such file but one named by mistake, and is refused rather than held in memory.
    static constexpr std::size_t kMaxFileSize = 1024 * 1024;

    // Reads the file; a missing or unreadable file reads as empty. A file larger than kMaxFileSize throws
    // Failure naming it.
    explicit IniFile(std::filesystem::path path);

    const std::filesystem::path& path() const { return path_; }

    // For a file that must exist (one a person names): throws Failure with a Czech sentence about `what`
    // ("Soubor nastavení") and the path when the file was missing, no regular file or unreadable.
    void RequireRead(std::string_view what) const;

    std::string ReadString(std::string_view section, std::string_view key, std::string_view fallback) const;

    // Replaces the first `key` of `section` where it stands, or adds it at the end of the section (the
    // section at the end of the file). Takes effect on disk at Save().
    void WriteString(std::string_view section, std::string_view key, std::string_view value);

    // Writes a temporary file beside the target and renames it over the target; a half-written file is never
    // left behind. With `durable` the file is on the disk before the rename. Throws Failure "Unable to write
    // to <path>".
    void Save(bool durable = true) const;

  private:
    // A line of bytes_: its text is [begin, end), its line end [end, next).
    struct Line {
        std::size_t begin, end, next;
    };
    // The line that starts at `begin` (< bytes_.size()).
    Line LineAt(std::size_t begin) const;
    std::string_view Text(const Line& line) const;
    // A name or value of the program in the file's encoding.
    std::string InFileEncoding(std::string_view cp1250) const;
    // The value of a key line as the reader returns it.
    std::string ValueOf(std::string_view line) const;
    // Where the line of `key` in the first `section` of that name begins (both in the file's encoding).
    std::optional<std::size_t> KeyLine(std::string_view section, std::string_view key) const;

    std::filesystem::path path_;
    BoundedReadOutcome outcome_ = BoundedReadOutcome::Missing;
    int error_ = 0;
    std::string bytes_;      // the whole file, its byte-order mark included
    std::size_t start_ = 0;  // where the first line begins: after the mark
    bool utf8_ = false;      // the file starts with a UTF-8 byte-order mark
    // Where each key's line begins, by "section\nkey" in ASCII lower case: made at the first lookup, dropped
    // when the bytes change (a settings file is read key by key).
    mutable std::optional<std::unordered_map<std::string, std::size_t>> key_lines_;
};

// A raw value as the reader returns it from a file without a byte-order mark: trimmed of blanks, one pair of
// enclosing quotes removed, cut to kMaxValueLength characters.
std::string ProfileValue(std::string_view raw);

// Writes `data` to `path` through a temporary file in the same folder and a rename. Throws as IniFile::Save.
void ReplaceFileAtomically(const std::filesystem::path& path, std::string_view data, bool durable = true);

}  // namespace lumadrin
