#include "platform/ini_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <unordered_set>

#include "platform/ascii.h"
#include "platform/cp1250.h"
#include "platform/error.h"
#include "platform/memory_folder.h"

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
    BoundedRead read = ReadBoundedFile(path_, kMaxFileSize);
    outcome_ = read.outcome;
    error_ = read.error;
    if (outcome_ == BoundedReadOutcome::TooLarge)
        throw Failure(TooLargeMessage(Cz("Soubor"), path_, kMaxFileSize));
    bytes_ = std::move(read.data);
    if (std::string_view(bytes_).starts_with(kUtf8ByteOrderMark)) {
        utf8_ = true;
        start_ = kUtf8ByteOrderMark.size();
    }
}

void IniFile::RequireRead(std::string_view what) const {
    if (outcome_ != BoundedReadOutcome::Read)
        throw Failure(UnreadMessage(what, path_, BoundedRead{outcome_, error_, {}}, kMaxFileSize));
}

IniFile::Line IniFile::LineAt(std::size_t begin) const {
    std::size_t end = bytes_.find_first_of("\r\n", begin);
    if (end == std::string::npos) return {begin, bytes_.size(), bytes_.size()};
    const std::size_t next = bytes_.compare(end, 2, "\r\n") == 0 ? end + 2 : end + 1;
    return {begin, end, next};
}

std::string_view IniFile::Text(const Line& line) const {
    return std::string_view(bytes_).substr(line.begin, line.end - line.begin);
}

std::string IniFile::InFileEncoding(std::string_view cp1250) const {
    return utf8_ ? Cp1250ToUtf8(cp1250) : std::string(cp1250);
}

std::string IniFile::ValueOf(std::string_view line) const {
    const std::string_view raw = line.substr(line.find('=') + 1);
    if (!utf8_) return ProfileValue(raw);
    return FromUtf8Value(Unquoted(raw)).substr(0, kMaxValueLength);
}

std::optional<std::size_t> IniFile::KeyLine(std::string_view section, std::string_view key) const {
    if (!key_lines_) {
        // Only the first section of a name counts, and in it the first line of a key, for reading as for
        // writing.
        key_lines_.emplace();
        std::unordered_set<std::string> sections;
        std::string current;  // empty: outside a section that counts
        for (std::size_t at = start_; at < bytes_.size();) {
            const Line line = LineAt(at);
            at = line.next;
            const std::string_view text = Text(line);
            if (auto name = SectionName(text)) {
                current = AsciiLowerCase(*name) + "\n";
                if (!sections.insert(current).second) current.clear();
                continue;
            }
            if (current.empty()) continue;
            if (auto k = KeyName(text)) key_lines_->emplace(current + AsciiLowerCase(*k), line.begin);
        }
    }
    const auto line = key_lines_->find(AsciiLowerCase(section) + "\n" + AsciiLowerCase(key));
    if (line == key_lines_->end()) return std::nullopt;
    return line->second;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view fallback) const {
    const auto line = KeyLine(InFileEncoding(section), InFileEncoding(key));
    return line ? ValueOf(Text(LineAt(*line))) : std::string(fallback);
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    const std::string section_name = InFileEncoding(section), key_name = InFileEncoding(key);
    // The value it holds already: the line stays as its author wrote it (spacing, quotes, encoding).
    if (const auto line = KeyLine(section_name, key_name); line && ValueOf(Text(LineAt(*line))) == value) return;
    key_lines_.reset();
    const std::string entry = key_name + "=" + InFileEncoding(value) + kLineEnd;
    std::optional<std::size_t> insert_at;  // set once the section is found: after its last non-blank line
    for (std::size_t at = start_; at < bytes_.size();) {
        const Line line = LineAt(at);
        at = line.next;
        const std::string_view text = Text(line);
        if (auto name = SectionName(text)) {
            if (insert_at) break;  // the end of our section
            if (EqualIgnoringAsciiCase(*name, section_name)) insert_at = line.next;
            continue;
        }
        if (!insert_at) continue;
        if (auto k = KeyName(text); k && EqualIgnoringAsciiCase(*k, key_name)) {
            // The value it holds already: the line stays as its author wrote it (spacing, quotes, encoding).
            if (ValueOf(text) == value) return;
            bytes_.replace(line.begin, line.next - line.begin, entry);
            return;
        }
        if (!Trim(text).empty()) insert_at = line.next;
    }
    // Only the last line can lack a line end; it gets one before a line is added after it.
    auto terminated_at = [this](std::size_t at) {
        if (at > start_ && at == bytes_.size() && bytes_.back() != '\n' && bytes_.back() != '\r') {
            bytes_.append(kLineEnd);
            return bytes_.size();
        }
        return at;
    };
    if (insert_at) {
        bytes_.insert(terminated_at(*insert_at), entry);
        return;
    }
    terminated_at(bytes_.size());
    bytes_ += "[" + section_name + "]" + kLineEnd + entry;
}

void IniFile::Save(bool durable) const {
    ReplaceFileAtomically(path_, bytes_, durable);
}

void ReplaceFileAtomically(const std::filesystem::path& path, std::string_view data, bool durable) {
    if (MemoryFolder* memory = MemoryFolder::Holding(path)) {
        memory->Put(memory->RelativeOf(path), data);
        return;
    }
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
    if (durable && fsync(fd) != 0) fail();
    int rc = close(fd);
    fd = -1;
    if (rc != 0) fail();
    if (rename(temp.c_str(), path.c_str()) != 0) fail();
}

}  // namespace lumadrin
