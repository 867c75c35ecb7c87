#pragma once
// Files opened only when they are regular files. A FIFO, socket or device named like a photo or a page must
// never block the program: opening one for reading waits for a writer, and reading a device never ends. The
// file is opened without blocking, checked, and only then read or written.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace lumadrin {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// What a path names, as far as opening it is concerned; symbolic links are followed.
enum class FileKind { Missing, Regular, Folder, Other };
FileKind KindOfFile(const std::filesystem::path& path);

// What stands at a path itself: a link is a link, never followed.
enum class EntryKind { Missing, Link, Regular, Folder, Other };
EntryKind KindOfEntry(const std::filesystem::path& path);

// Removes what the program wrote at a path when it is still a regular file (best effort): a link or a folder
// standing there is not ours and stays.
void RemoveWrittenFile(const std::filesystem::path& path);
// Removes a folder when it is empty and no link (best effort).
void RemoveEmptyFolder(const std::filesystem::path& path);

// Opens a regular file for reading ("rb"). Null when it cannot be opened or is not a regular file; `error`
// then holds the reason (an errno value; EISDIR for a folder, ENODEV for a pipe, socket or device).
FileHandle OpenRegularFileForReading(const std::filesystem::path& path, int& error);

// Creates or truncates a file for writing ("wb"); an existing pipe, socket or device of that name is refused
// without waiting for a reader. Null with `error` set as above.
FileHandle CreateRegularFile(const std::filesystem::path& path, int& error);

// The reason of a failed open as messages show it, in Windows-1250: ENODEV reads "Není to obyčejný soubor (je
// to roura, soket nebo zařízení)", every other value the system's text (SystemErrorText).
std::string OpenErrorText(int error);

}  // namespace lumadrin
