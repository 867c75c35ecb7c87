#pragma once
// Small helpers the unit tests share: a scratch folder, pinned environment variables, whole-file I/O.
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace lumadrin::test {

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lumadrin-test-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    // The names in the folder, sorted, to show that no temporary file was left behind.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

  private:
    std::filesystem::path path_;
};

// Sets (or, with std::nullopt, unsets) an environment variable for the life of the object, then restores it.
class ScopedEnv {
  public:
    ScopedEnv(std::string name, const std::optional<std::string>& value) : name_(std::move(name)) {
        if (const char* old = getenv(name_.c_str())) old_ = old;
        if (value)
            setenv(name_.c_str(), value->c_str(), 1);
        else
            unsetenv(name_.c_str());
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_.c_str(), old_->c_str(), 1);
        else
            unsetenv(name_.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    std::string name_;
    std::optional<std::string> old_;
};

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::filesystem::path& path, const std::string& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << data;
    if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

// Restores the working folder, which a build run changes.
class KeepWorkingFolder {
  public:
    KeepWorkingFolder() : saved_(std::filesystem::current_path()) {}
    ~KeepWorkingFolder() {
        std::error_code ec;
        std::filesystem::current_path(saved_, ec);
    }
    KeepWorkingFolder(const KeepWorkingFolder&) = delete;
    KeepWorkingFolder& operator=(const KeepWorkingFolder&) = delete;

  private:
    std::filesystem::path saved_;
};

// Every file under `folder` and its bytes, by relative path: a gallery as a value to compare.
inline std::map<std::string, std::string> Tree(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[entry.path().lexically_relative(folder).string()] = ReadFile(entry.path());
    return files;
}

// The gallery's own files under `folder`: its Tree without the build record, whose file identities differ
// from one run to the next, and the PHP gallery's secret, which each new gallery draws.
inline std::map<std::string, std::string> GalleryTree(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files = Tree(folder);
    files.erase(".lumadrin-zaznam.php");
    files.erase("diskuse/klic.php");  // the secret each new gallery draws
    return files;
}

// The lines of a generated file, each of which must end in CR LF; a last piece without one is marked.
inline std::vector<std::string> CrLfLines(const std::string& data) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < data.size()) {
        auto end = data.find("\r\n", pos);
        if (end == std::string::npos) {
            lines.push_back("<<no CR LF>>" + data.substr(pos));
            break;
        }
        lines.push_back(data.substr(pos, end - pos));
        pos = end + 2;
    }
    return lines;
}

// Caps the address space a (death-test child) process may still take, beyond what it has mapped already, so
// that a reader holding more than a few times its input fails with bad_alloc.
inline void LimitAddressSpaceTo(std::size_t more) {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    statm >> pages;
    const rlim_t limit = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + more;
    const struct rlimit cap = {limit, limit};
    if (setrlimit(RLIMIT_AS, &cap) != 0) std::_Exit(2);
}

// A chain of folders below `base` whose full path is longer than the system lets a path be (PATH_MAX), made
// a step at a time through open folders, with `file` (name, bytes) in the last one. The folder that first
// goes past the limit is `base/<top>/.../<name>`; its path below `base` is Below(). The chain is cut in two
// at the end, so that the scratch folder can remove it by path.
class TooDeepFolders {
  public:
    TooDeepFolders(const std::filesystem::path& base, const std::string& top, const std::string& file,
                   const std::string& bytes)
        : base_(base) {
        const std::string step(200, 'd');
        std::filesystem::create_directories(base / top);
        below_ = top;
        int fd = open((base / top).c_str(), O_DIRECTORY | O_CLOEXEC);
        std::size_t length = (base / top).native().size();
        for (int level = 0; length < PATH_MAX; ++level) {
            if (mkdirat(fd, step.c_str(), 0755) != 0) throw std::runtime_error("mkdirat failed");
            const int next = openat(fd, step.c_str(), O_DIRECTORY | O_CLOEXEC);
            close(fd);
            fd = next;
            length += step.size() + 1;
            below_ += "/" + step;
            if (level == 8) cut_ = below_;
        }
        const int out = openat(fd, file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (out < 0 || write(out, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            throw std::runtime_error("writing into the deep folder failed");
        close(out);
        close(fd);
    }
    ~TooDeepFolders() { rename((base_ / cut_).c_str(), (base_ / "cut-off").c_str()); }
    TooDeepFolders(const TooDeepFolders&) = delete;
    TooDeepFolders& operator=(const TooDeepFolders&) = delete;

    // The path below `base` of the folder past the limit, "/" between folders.
    const std::string& Below() const { return below_; }

  private:
    std::filesystem::path base_;
    std::string below_;
    std::string cut_;
};

}  // namespace lumadrin::test
