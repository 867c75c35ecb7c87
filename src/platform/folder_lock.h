#pragma once
// An exclusive lock on a folder, held by one build at a time. The folder itself is locked (flock on the open
// folder), so no lock file appears among the gallery's files; the lock ends with the process that holds it.
#include <filesystem>
#include <optional>

namespace lumadrin {

class FolderLock {
  public:
    // The lock of `folder`, or nothing when another holder has it. Where no lock can be taken (a folder that
    // can be written but not read, a file system without locks) the result guards nothing.
    static std::optional<FolderLock> TryLock(const std::filesystem::path& folder);

    FolderLock(FolderLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FolderLock& operator=(FolderLock&&) = delete;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

  private:
    explicit FolderLock(int fd) : fd_(fd) {}
    int fd_;  // -1: nothing held
};

}  // namespace lumadrin
