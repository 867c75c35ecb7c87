/*
 * Gives tests a scratch folder made with mkdtemp and removed with all its contents when the
 * TempFolder is destroyed, a guard that puts the working folder back on destruction, and
 * whole-file reading and writing in binary mode. CrLfLines splits generated text on CR LF so a
 * test can compare lines and see a last piece that lacks the ending.
 */
#pragma once
// Test helpers: a fresh folder removed afterwards, and reading generated files.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace lumadrin::testing {

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lumadrin-test-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in the buffer in place, so pattern.data() must be a writable
        // buffer.
        path_ = mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Restores the working folder a build run changes.
class KeepWorkingFolder {
public:
    KeepWorkingFolder() : saved_(std::filesystem::current_path()) {}
    ~KeepWorkingFolder() {
        std::error_code ec;
        std::filesystem::current_path(saved_, ec);
    }

private:
    std::filesystem::path saved_;
};

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::filesystem::path& path, const std::string& data) {
    std::ofstream(path, std::ios::binary) << data;
}

// The lines of a generated file, which must all end in CR LF.
inline std::vector<std::string> CrLfLines(const std::string& data) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < data.size()) {
        auto end = data.find("\r\n", pos);
        if (end == std::string::npos) {
            // Example: "a\r\nb" gives "a", then "<<no CR LF>>b".
            lines.push_back("<<no CR LF>>" + data.substr(pos));
            break;
        }
        lines.push_back(data.substr(pos, end - pos));
        pos = end + 2;
    }
    return lines;
}

}  // namespace lumadrin::testing
