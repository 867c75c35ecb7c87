#include "platform/ini_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <unicode/utf8.h>

#include <cerrno>
#include <optional>

#include "platform/ascii.h"
#include "platform/cp1250.h"
#include "platform/error.h"
#include "platform/text_file.h"

namespace lumadrin {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// The section name of a "[name]" line.
std::optional<std::string_view> SectionName(std::string_view line) {
    line = Trim(line);
    if (line.empty() || line.front() != '[') return std::nullopt;
    auto close = line.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return Trim(line.substr(1, close - 1));
}

std::optional<std::string_view> KeyName(std::string_view line) {
    auto eq = line.find('=');
    if (eq == std::string_view::npos || SectionName(line)) return std::nullopt;
    return Trim(line.substr(0, eq));
}

// Trimmed of blanks, one pair of enclosing quotes removed.
std::string_view Unquoted(std::string_view raw) {
    std::string_view value = Trim(raw);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return value;
}

// Every line the program writes ends in CR LF, whatever the other lines of the file end in: the reader takes
// CR LF, LF and CR alike, so a file of mixed line ends still reads line by line.
constexpr const char* kLineEnd = "\r\n";
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

bool IsValidUtf8(std::string_view text) {
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(s, i, length, c);
        if (c < 0) return false;
    }
    return true;
}

// A value of a UTF-8 file as Windows-1250. A value that is no valid UTF-8 was most likely typed in
// Windows-1250 after all, so its bytes are kept; a character that Windows-1250 lacks becomes '?', as in any
// program that reads Unicode text into a code page.
std::string FromUtf8Value(std::string_view utf8) {
    if (!IsValidUtf8(utf8)) return std::string(utf8);
    return Utf8ToCp1250Lossy(utf8);
}

}  // namespace

std::string ProfileValue(std::string_view raw) {
    return std::string(Unquoted(raw).substr(0, IniFile::kMaxValueLength));
}

IniFile::IniFile(std::filesystem::path path) : path_(std::move(path)) {
    // A missing file, a folder, a pipe (which would block) or a read error: unreadable, so empty.
    std::string data;
    if (!ReadWholeFile(path_, data)) return;
    std::string_view rest = data;
    if (rest.starts_with(kUtf8ByteOrderMark)) {
        utf8_ = true;
        rest.remove_prefix(kUtf8ByteOrderMark.size());
    }
    while (!rest.empty()) {
        const auto end = rest.find_first_of("\r\n");
        Line line{std::string(rest.substr(0, end)), ""};
        rest.remove_prefix(line.text.size());
        if (!rest.empty()) {
            const std::size_t length = rest.starts_with("\r\n") ? 2 : 1;
            line.ending = std::string(rest.substr(0, length));
            rest.remove_prefix(length);
        }
        lines_.push_back(std::move(line));
    }
}

std::string IniFile::InFileEncoding(std::string_view cp1250) const {
    return utf8_ ? Cp1250ToUtf8(cp1250) : std::string(cp1250);
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view fallback) const {
    const std::string section_name = InFileEncoding(section), key_name = InFileEncoding(key);
    bool in_section = false;
    for (const auto& line : lines_) {
        if (auto name = SectionName(line.text)) {
            if (in_section) break;  // only the first section of that name counts, as for writing
            in_section = EqualIgnoringAsciiCase(*name, section_name);
            continue;
        }
        if (!in_section) continue;
        auto k = KeyName(line.text);
        if (!k || !EqualIgnoringAsciiCase(*k, key_name)) continue;
        const std::string_view raw = std::string_view(line.text).substr(line.text.find('=') + 1);
        if (!utf8_) return ProfileValue(raw);
        return FromUtf8Value(Unquoted(raw)).substr(0, kMaxValueLength);
    }
    return std::string(fallback);
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    const std::string section_name = InFileEncoding(section), key_name = InFileEncoding(key);
    Line entry{key_name + "=" + InFileEncoding(value), kLineEnd};
    std::optional<std::size_t> section_line;
    std::size_t insert_at = lines_.size();
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (auto name = SectionName(lines_[i].text)) {
            if (section_line) break;  // the end of our section
            if (EqualIgnoringAsciiCase(*name, section_name)) section_line = insert_at = i + 1;
            continue;
        }
        if (!section_line) continue;
        if (auto k = KeyName(lines_[i].text); k && EqualIgnoringAsciiCase(*k, key_name)) {
            lines_[i] = std::move(entry);
            return;
        }
        if (!Trim(lines_[i].text).empty()) insert_at = i + 1;
    }
    auto terminate_previous = [this](std::size_t at) {
        if (at > 0 && lines_[at - 1].ending.empty()) lines_[at - 1].ending = kLineEnd;
    };
    if (section_line) {
        terminate_previous(insert_at);
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insert_at), std::move(entry));
        return;
    }
    terminate_previous(lines_.size());
    lines_.push_back({"[" + section_name + "]", kLineEnd});
    lines_.push_back(std::move(entry));
}

void IniFile::Save() const {
    std::string data = utf8_ ? std::string(kUtf8ByteOrderMark) : std::string();
    for (const auto& line : lines_) data += line.text + line.ending;
    ReplaceFileAtomically(path_, data);
}

void ReplaceFileAtomically(const std::filesystem::path& path, std::string_view data) {
    std::filesystem::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    std::string temp = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    int fd = mkstemp(temp.data());
    if (fd < 0) ThrowUnableToWrite(path);
    auto fail = [&]() {
        if (fd >= 0) close(fd);
        unlink(temp.c_str());
        ThrowUnableToWrite(path);
    };
    struct stat existing {};
    mode_t mode = stat(path.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644;
    if (fchmod(fd, mode) != 0) fail();
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) fail();
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (fsync(fd) != 0) fail();
    int rc = close(fd);
    fd = -1;
    if (rc != 0) fail();
    if (rename(temp.c_str(), path.c_str()) != 0) fail();
}

}  // namespace lumadrin
