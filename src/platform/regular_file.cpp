#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/cp1250.h"
#include "platform/error.h"
#include "platform/memory_folder.h"

namespace lumadrin {
namespace {

// Takes an fd opened with O_NONBLOCK: keeps it only when it is a regular file, then makes it blocking again
// so that reads and writes behave as usual.
FileHandle KeepRegular(int fd, const char* mode, int& error) {
    if (fd < 0) {
        error = errno == ENXIO ? ENODEV : errno;  // ENXIO: a FIFO without a reader, opened for writing
        return nullptr;
    }
    struct stat status {};
    if (fstat(fd, &status) != 0) {
        error = errno;
        close(fd);
        return nullptr;
    }
    if (!S_ISREG(status.st_mode)) {
        error = S_ISDIR(status.st_mode) ? EISDIR : ENODEV;
        close(fd);
        return nullptr;
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::FILE* file = fdopen(fd, mode);
    if (file == nullptr) {
        error = errno;
        close(fd);
    }
    return FileHandle(file);
}

}  // namespace

FileKind KindOfFile(const std::filesystem::path& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return FileKind::Missing;
    if (S_ISREG(status.st_mode)) return FileKind::Regular;
    if (S_ISDIR(status.st_mode)) return FileKind::Folder;
    return FileKind::Other;
}

EntryKind KindOfEntry(const std::filesystem::path& path) {
    if (const MemoryFolder* memory = MemoryFolder::Holding(path)) {
        const std::string relative = memory->RelativeOf(path);
        if (memory->Find(relative) != nullptr) return EntryKind::Regular;
        return memory->IsFolder(relative) ? EntryKind::Folder : EntryKind::Missing;
    }
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0) return EntryKind::Missing;
    if (S_ISLNK(status.st_mode)) return EntryKind::Link;
    if (S_ISREG(status.st_mode)) return EntryKind::Regular;
    return S_ISDIR(status.st_mode) ? EntryKind::Folder : EntryKind::Other;
}

void RemoveWrittenFile(const std::filesystem::path& path) {
    std::error_code ec;
    if (KindOfEntry(path) == EntryKind::Regular) std::filesystem::remove(path, ec);
}

void RemoveEmptyFolder(const std::filesystem::path& path) {
    std::error_code ec;
    if (KindOfEntry(path) == EntryKind::Folder) std::filesystem::remove(path, ec);  // only an empty one goes
}

FileHandle OpenRegularFileForReading(const std::filesystem::path& path, int& error) {
    return KeepRegular(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC), "rb", error);
}

FileHandle CreateRegularFile(const std::filesystem::path& path, int& error) {
    // Truncation waits until the file is known to be regular: O_TRUNC on a device could do harm.
    FileHandle file = KeepRegular(
        open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666), "wb", error);
    if (file && ftruncate(fileno(file.get()), 0) != 0) {
        error = errno;
        return nullptr;
    }
    return file;
}

std::string OpenErrorText(int error) {
    if (error == ENODEV) return Cz("Není to obyčejný soubor (je to roura, soket nebo zařízení)");
    return SystemErrorText(error);
}

}  // namespace lumadrin
