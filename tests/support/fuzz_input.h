#pragma once
// For fuzz targets whose reader takes only a path: each input is written to one file in a folder of the
// process's own in memory (/dev/shm when there is one), so the reader sees it as it would a file on disk.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace lumadrin::fuzz {

inline const std::filesystem::path& InputFolder() {
    static const std::filesystem::path folder = [] {
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::filesystem::path made = base / ("lumadrin-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(made);
        std::atexit([] { std::filesystem::remove_all(InputFolder()); });
        return made;
    }();
    return folder;
}

// Writes `bytes` to InputFolder()/`name` and returns the path.
inline std::filesystem::path InputFile(std::string_view name, std::string_view bytes) {
    std::filesystem::path path = InputFolder() / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::perror(path.c_str());
        std::abort();
    }
    return path;
}

}  // namespace lumadrin::fuzz
