#pragma once
// Generated files: written piece by piece, every write checked, lines ended in CR LF. Every file is written
// under a scratch name in its own folder and renamed over the old one when complete, so a reader finds the
// old file or the whole new one, never a part, and a symbolic link standing where the file goes is replaced
// by the file, never written through. A failure throws Failure with the path and the system's reason.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace lumadrin {

// How the Windows-1250 texts handed to a writer are stored: as they are, or converted to UTF-8 (the files of
// the modern look).
enum class TextEncoding { kWindows1250, kUtf8 };

class TextFileWriter {
  public:
    // Creates the scratch file the text goes into.
    explicit TextFileWriter(std::filesystem::path path, TextEncoding encoding = TextEncoding::kWindows1250);
    ~TextFileWriter();  // a file not closed is discarded: `path` keeps what it held
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // A piece without a line end.
    void Write(std::string_view text);
    // A line and its CR LF.
    void WriteLine(std::string_view text = {});
    // Flushes the file and renames it over `path`; the file is there only when this returns.
    void Close();

  private:
    [[noreturn]] void Fail(int error);
    std::filesystem::path path_;
    std::filesystem::path scratch_;
    std::FILE* file_ = nullptr;
    TextEncoding encoding_;
    class MemoryFolder* memory_ = nullptr;  // the folder in memory that the file goes into, if any
    std::string held_;                      // the file's bytes, when it goes into memory
};

// Writes bytes to a file, whole, as ReplaceFile does (without waiting for the disk).
void WriteBinaryFile(const std::filesystem::path& path, std::string_view bytes);

// Writes bytes to `path` through a scratch file in its folder, renamed over it: `path` then holds either what
// it held or all of the new bytes, never a part, whenever the program is stopped. With `durable` the bytes
// are on the disk before the rename, and the rename before the return. Scratch names are
// ".lumadrin-<process>-<n>.tmp".
void ReplaceFile(const std::filesystem::path& path, std::string_view bytes, bool durable = false);

// Makes a new empty folder with a scratch name inside `parent`.
std::filesystem::path CreateScratchFolder(const std::filesystem::path& parent);

// Whether a file name is one of our scratch names.
bool IsScratchName(std::string_view name);

// Removes the scratch files and folders that a killed program left in `folder` (best effort).
void RemoveScratchFiles(const std::filesystem::path& folder);

// Forces what has been written to the file system holding `folder` onto its disk (best effort).
void FlushFileSystem(const std::filesystem::path& folder);

// Reads a whole file; false when it cannot be opened or read.
bool ReadWholeFile(const std::filesystem::path& path, std::string& out);

}  // namespace lumadrin
