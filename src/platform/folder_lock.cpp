#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace lumadrin {
namespace {

int OpenFolder(const std::filesystem::path& folder) {
    return open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// flock without waiting (tried again when a signal cuts it short); 0 or the errno of the failure.
int TryFlock(int fd, int operation) {
    int result;
    do {
        result = flock(fd, operation | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : errno;
}

// Another build's target below `top`: the folder there that is locked exclusively. The shared lock on `top`
// does not tell which folder its holder writes into, so the folders below are tried in turn, up to a bound
// that keeps a refusal quick should `top` hold a large tree of the user's.
std::filesystem::path HeldFolderBelow(const std::filesystem::path& top) {
    namespace fs = std::filesystem;
    constexpr int kMostFoldersTried = 10000;
    int tried = 0;
    std::error_code error;
    fs::recursive_directory_iterator folder(top, fs::directory_options::skip_permission_denied, error);
    for (; !error && folder != fs::recursive_directory_iterator() && tried < kMostFoldersTried;
         folder.increment(error)) {
        std::error_code kind_error;
        if (!folder->is_directory(kind_error) || folder->is_symlink(kind_error)) continue;
        ++tried;
        const int fd = OpenFolder(folder->path());
        if (fd < 0) continue;
        const bool held = TryFlock(fd, LOCK_SH) == EWOULDBLOCK;
        close(fd);
        if (held) return folder->path();
    }
    return {};
}

}  // namespace

std::optional<FolderLock> FolderLock::TryLock(const std::filesystem::path& folder, HeldFolder* held) {
    FolderLock lock;
    const int fd = OpenFolder(folder);
    // A folder that cannot be read (only written) or a file system without locks is built into as before,
    // unguarded: refusing would lock its user out of building at all.
    if (fd < 0) return lock;
    if (const int error = TryFlock(fd, LOCK_EX); error != 0) {
        // Held exclusively: a build into the folder itself. Held only shared: a build into a folder below.
        const bool below = error == EWOULDBLOCK && TryFlock(fd, LOCK_SH) == 0;
        close(fd);
        if (error != EWOULDBLOCK) return lock;
        if (held != nullptr) {
            *held = below ? HeldFolder{HeldFolder::Where::Below, HeldFolderBelow(folder)}
                          : HeldFolder{HeldFolder::Where::Target, folder};
        }
        return std::nullopt;
    }
    lock.fds_.push_back(fd);

    // The folders above as they are on the disk, not as the path spells them (links, "..").
    std::error_code error;
    std::filesystem::path above = std::filesystem::canonical(folder, error);
    if (error) return lock;
    while (above.has_relative_path()) {
        above = above.parent_path();
        const int above_fd = OpenFolder(above);
        if (above_fd < 0) continue;  // not ours to read: a build into it could not lock it either
        const int above_error = TryFlock(above_fd, LOCK_SH);
        if (above_error == 0) {
            lock.fds_.push_back(above_fd);
            continue;
        }
        close(above_fd);
        if (above_error == EWOULDBLOCK) {
            if (held != nullptr) *held = HeldFolder{HeldFolder::Where::Above, above};
            return std::nullopt;  // `lock` lets go of what it took
        }
    }
    return lock;
}

FolderLock::~FolderLock() {
    for (int fd : fds_) close(fd);  // closing the last descriptor of a folder releases its lock
}

}  // namespace lumadrin
