#pragma once
// What tells one state of a file from another without reading it: the file system's device and inode numbers,
// the size, and the modification and status-change times to the nanosecond. Writing, replacing, renaming over
// or touching a file changes at least one of them; the status-change time cannot be set back by a program.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>

namespace lumadrin {

struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modified_ns = 0;  // since the epoch
    std::int64_t changed_ns = 0;   // status change, since the epoch

    bool operator==(const FileIdentity&) const = default;
};

// The real-time clock, in nanoseconds since the epoch (the scale of the file times).
std::int64_t NowNanoseconds();

// Whether a file seen with `identity` at `seen_ns` cannot be changed again without its identity changing:
// file times tick coarsely (from a few milliseconds to two seconds, by file system), so a change in the same
// tick as the one the file was seen after could keep every number. True once `settle_ns` have passed between
// the file's last status change and the moment it was seen.
bool IsSettled(const FileIdentity& identity, std::int64_t seen_ns, std::int64_t settle_ns);

// The identity of a regular file (symbolic links followed); none when it is missing or not a regular file.
std::optional<FileIdentity> IdentityOfFile(const std::filesystem::path& path);

// The identity of an open file.
std::optional<FileIdentity> IdentityOfOpenFile(std::FILE* file);

}  // namespace lumadrin
