#pragma once
// The lock of a build on its target folder. A build writes into the target and into folders below it (the
// albums of a tree), so two builds may not run where one target holds the other: the build locks its target
// exclusively and every folder above it shared, and a build into a folder above or below meets one of those.
// Builds into sibling folders share only shared locks and run together. The folders themselves are locked
// (flock on the open folder), so no lock file appears among the gallery's files; the locks end with the
// process that holds them.
#include <filesystem>
#include <optional>
#include <vector>

namespace lumadrin {

// Where the build that keeps another one out writes.
struct HeldFolder {
    enum class Where {
        Target,  // into the target itself
        Above,   // into a folder above the target
        Below,   // into a folder below the target
    };
    Where where = Where::Target;
    // The folder the other build writes into. Empty for Below when no folder below could be found to be the
    // held one (the folders between could not be read).
    std::filesystem::path folder;
};

class FolderLock {
  public:
    // The lock of a build into `folder`, or nothing when another build holds the folder, a folder above it or
    // one below it; `held` then says which. Where no lock can be taken (a folder that can be written but not
    // read, a file system without locks) the result guards nothing; a folder above that cannot be opened is
    // left out.
    static std::optional<FolderLock> TryLock(const std::filesystem::path& folder, HeldFolder* held = nullptr);

    FolderLock(FolderLock&& other) noexcept : fds_(std::move(other.fds_)) { other.fds_.clear(); }
    FolderLock& operator=(FolderLock&&) = delete;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

  private:
    FolderLock() = default;
    std::vector<int> fds_;  // the target first, then the folders above it; empty: nothing held
};

}  // namespace lumadrin
