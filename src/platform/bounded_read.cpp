/*
 * Reads a file whole up to a byte limit, reporting an outcome, an errno value and the bytes. A
 * path inside a MemoryFolder is answered from that folder's held entries, and any other from disk,
 * where the errno of OpenRegularFileForReading picks the outcome. HoldsBytes compares a file with
 * bytes a build would write, and the message functions turn a limit or a BoundedRead into a Czech
 * Windows-1250 sentence.
 */
#include "platform/bounded_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "platform/cp1250.h"
#include "platform/error.h"
#include "platform/memory_folder.h"
#include "platform/regular_file.h"

namespace lumadrin {
namespace {

// Uses the largest whole unit: 1048576 gives "1 MiB", 3072 gives "3 KiB" and 1500 gives "1500 B".
std::string SizeText(std::size_t bytes) {
    if (bytes % (1024 * 1024) == 0) return std::to_string(bytes / (1024 * 1024)) + " MiB";
    if (bytes % 1024 == 0) return std::to_string(bytes / 1024) + " KiB";
    return std::to_string(bytes) + " B";
}

}  // namespace

BoundedRead ReadBoundedFile(const std::filesystem::path& path, std::size_t limit) {
    BoundedRead read;
    // A path that a MemoryFolder holds never touches the disk, and a held entry over the limit
    // becomes TooLarge without being copied.
    if (const MemoryFolder* memory = MemoryFolder::Holding(path)) {
        const std::string relative = memory->RelativeOf(path);
        const std::string* held = memory->Find(relative);
        read.outcome = held != nullptr             ? BoundedReadOutcome::Read
                       : memory->IsFolder(relative) ? BoundedReadOutcome::Folder
                                                    : BoundedReadOutcome::Missing;
        if (held != nullptr && held->size() > limit) read.outcome = BoundedReadOutcome::TooLarge;
        if (read.outcome == BoundedReadOutcome::Read) read.data = *held;
        return read;
    }
    FileHandle file = OpenRegularFileForReading(path, read.error);
    if (!file) {
        // Only these three errno values name a kind. Any other leaves Failed, with error kept for
        // UnreadMessage.
        read.outcome = read.error == ENOENT   ? BoundedReadOutcome::Missing
                       : read.error == EISDIR ? BoundedReadOutcome::Folder
                       : read.error == ENODEV ? BoundedReadOutcome::NotRegular
                                              : BoundedReadOutcome::Failed;
        return read;
    }
    struct stat status {};
    // The outcome stays at its default, Failed, with the errno kept.
    if (fstat(fileno(file.get()), &status) != 0) {
        read.error = errno;
        return read;
    }
    auto size = static_cast<std::size_t>(status.st_size);
    if (size > limit) {
        read.outcome = BoundedReadOutcome::TooLarge;
        return read;
    }
    // Sized once from what the file holds. A file that grows while it is read is read on, and refused when
    // it passes the limit after all.
    read.data.resize(size);
    // A short first read means the file ended early: the data is cut to what was read, and the
    // loop below does not run.
    read.data.resize(std::fread(read.data.data(), 1, size, file.get()));
    char more[4096];
    // The loop runs only while every read has filled what was asked. With a limit of 8192 and a
    // file stated at 100 bytes that grows to 9000, the data reaches 100, then 4196, then 8292;
    // that passes 8192, so the data is dropped and TooLarge is returned.
    for (std::size_t n; read.data.size() == size && (n = std::fread(more, 1, sizeof more, file.get())) > 0;) {
        if (read.data.size() + n > limit) {
            read.data = std::string();
            read.outcome = BoundedReadOutcome::TooLarge;
            return read;
        }
        read.data.append(more, n);
        size = read.data.size();
    }
    if (std::ferror(file.get())) {
        // A failed read can leave errno at zero, so EIO takes its place. The outcome stays Failed
        // and no partial data is kept.
        read.error = errno ? errno : EIO;
        read.data = std::string();
        return read;
    }
    read.outcome = BoundedReadOutcome::Read;
    return read;
}

bool HoldsBytes(const std::filesystem::path& path, std::string_view bytes) {
    if (MemoryFolder::Holding(path) != nullptr) {
        const BoundedRead read = ReadBoundedFile(path, bytes.size());
        return read.outcome == BoundedReadOutcome::Read && read.data == bytes;
    }
    // Asked for every file of every album on each rebuild: four system calls, the file read in one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat status {};
    // O_NOFOLLOW makes a link fail to open, and O_NONBLOCK keeps a pipe from blocking. Only a
    // regular file of exactly the expected size is read at all.
    bool same = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
                static_cast<std::uintmax_t>(status.st_size) == bytes.size();
    if (same) {
        std::string held(bytes.size(), '\0');
        std::size_t got = 0;
        // Reads until every byte is in or the file ends. An interrupted read is retried, and any
        // other error stops with a short count, which gives false.
        for (ssize_t n; got < held.size() && (n = ::read(fd, held.data() + got, held.size() - got)) != 0;) {
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) break;
            got += static_cast<std::size_t>(n);
        }
        same = got == bytes.size() && std::string_view(held.data(), got) == bytes;
    }
    ::close(fd);
    return same;
}

std::string TooLargeMessage(std::string_view what, const std::filesystem::path& path, std::size_t limit) {
    return std::string(what) + " " + PathForMessage(path) + Cz(" je příliš velký (víc než ") +
           SizeText(limit) + Cz(") a nebude načten.");
}

std::string UnreadMessage(std::string_view what, const std::filesystem::path& path, const BoundedRead& read,
                          std::size_t limit) {
    const std::string named = std::string(what) + " " + PathForMessage(path);
    // Read gives an empty text, TooLarge uses TooLargeMessage whole, and Failed leaves the switch
    // to append the system's reason for error.
    switch (read.outcome) {
        case BoundedReadOutcome::Read:
            return {};
        case BoundedReadOutcome::Missing:
            return named + Cz(" neexistuje.");
        case BoundedReadOutcome::Folder:
            return named + Cz(": je to složka, ne soubor.");
        case BoundedReadOutcome::NotRegular:
            return named + Cz(": není to obyčejný soubor (je to roura, soket nebo zařízení).");
        case BoundedReadOutcome::TooLarge:
            return TooLargeMessage(what, path, limit);
        case BoundedReadOutcome::Failed:
            break;
    }
    return named + Cz(" nelze načíst: ") + SystemErrorText(read.error);
}

}  // namespace lumadrin
