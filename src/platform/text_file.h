#pragma once
// Generated files: written piece by piece, every write checked, lines ended in CR LF. An existing file is
// replaced. A failure throws Failure with the path and the system's reason.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>

namespace lumadrin {

class TextFileWriter {
  public:
    // Creates or truncates the file.
    explicit TextFileWriter(std::filesystem::path path);
    ~TextFileWriter();  // closes without reporting; call Close() to learn of a failure
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // A piece without a line end.
    void Write(std::string_view text);
    // A line and its CR LF.
    void WriteLine(std::string_view text = {});
    // Flushes and closes; the file is complete only when this returns.
    void Close();

  private:
    [[noreturn]] void Fail();
    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
};

// Writes bytes to a file (created or truncated), checked to the end.
void WriteBinaryFile(const std::filesystem::path& path, std::string_view bytes);

// Writes bytes to `path` through a scratch file made in `scratch_folder` (which must be on the same file
// system) and renamed over it: `path` then holds either what it held or all of the new bytes, never a part,
// whenever the program is stopped. With `durable` the bytes are on the disk before the rename. Scratch files
// are named ".lumadrin-<process>-<n>.tmp"; a folder on another file system is written in place.
void ReplaceFile(const std::filesystem::path& path, std::string_view bytes,
                 const std::filesystem::path& scratch_folder, bool durable = false);

// Removes the scratch files that a killed program left in `folder` (best effort).
void RemoveScratchFiles(const std::filesystem::path& folder);

// Forces what has been written to the file system holding `folder` onto its disk (best effort).
void FlushFileSystem(const std::filesystem::path& folder);

// Reads a whole file; false when it cannot be opened or read.
bool ReadWholeFile(const std::filesystem::path& path, std::string& out);

}  // namespace lumadrin
