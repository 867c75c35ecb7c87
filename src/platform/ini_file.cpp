#include "platform/ini_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "platform/ascii.h"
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

}  // namespace

std::string ProfileValue(std::string_view raw) {
    std::string_view value = Trim(raw);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value.substr(0, IniFile::kMaxValueLength));
}

IniFile::IniFile(std::filesystem::path path) : path_(std::move(path)) {
    // A missing file, a folder, a pipe (which would block) or a read error: unreadable, so empty.
    std::string data;
    if (!ReadWholeFile(path_, data)) return;
    std::size_t pos = 0;
    while (pos < data.size()) {
        auto nl = data.find('\n', pos);
        Line line;
        if (nl == std::string::npos) {
            line.text = data.substr(pos);
            pos = data.size();
        } else {
            line.text = data.substr(pos, nl - pos);
            line.ending = "\n";
            if (!line.text.empty() && line.text.back() == '\r') {
                line.text.pop_back();
                line.ending = "\r\n";
            }
            pos = nl + 1;
        }
        lines_.push_back(std::move(line));
    }
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view fallback) const {
    bool in_section = false;
    for (const auto& line : lines_) {
        if (auto name = SectionName(line.text)) {
            if (in_section) break;  // only the first section of that name counts, as for writing
            in_section = EqualIgnoringAsciiCase(*name, section);
            continue;
        }
        if (!in_section) continue;
        auto k = KeyName(line.text);
        if (!k || !EqualIgnoringAsciiCase(*k, key)) continue;
        return ProfileValue(std::string_view(line.text).substr(line.text.find('=') + 1));
    }
    return std::string(fallback);
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    Line entry{std::string(key) + "=" + std::string(value), "\r\n"};
    std::optional<std::size_t> section_line;
    std::size_t insert_at = lines_.size();
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (auto name = SectionName(lines_[i].text)) {
            if (section_line) break;  // the end of our section
            if (EqualIgnoringAsciiCase(*name, section)) section_line = insert_at = i + 1;
            continue;
        }
        if (!section_line) continue;
        if (auto k = KeyName(lines_[i].text); k && EqualIgnoringAsciiCase(*k, key)) {
            lines_[i] = std::move(entry);
            return;
        }
        if (!Trim(lines_[i].text).empty()) insert_at = i + 1;
    }
    auto terminate_previous = [this](std::size_t at) {
        if (at > 0 && lines_[at - 1].ending.empty()) lines_[at - 1].ending = "\r\n";
    };
    if (section_line) {
        terminate_previous(insert_at);
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insert_at), std::move(entry));
        return;
    }
    terminate_previous(lines_.size());
    lines_.push_back({"[" + std::string(section) + "]", "\r\n"});
    lines_.push_back(std::move(entry));
}

void IniFile::Save() const {
    std::string data;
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
