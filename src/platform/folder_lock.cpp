#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace lumadrin {

std::optional<FolderLock> FolderLock::TryLock(const std::filesystem::path& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be read (only written) or a file system without locks is built into as before,
    // unguarded: refusing would lock its user out of building at all.
    if (fd < 0) return FolderLock(-1);
    int result;
    do {
        result = flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) return FolderLock(fd);
    const int error = errno;
    close(fd);
    if (error == EWOULDBLOCK) return std::nullopt;
    return FolderLock(-1);
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) close(fd_);  // closing the last descriptor releases the lock
}

}  // namespace lumadrin
