/*
 * Turns stat and fstat results into FileIdentity values and refuses anything that is not a regular
 * file. It also reads the real-time clock on the same nanosecond scale, so IsSettled can measure a
 * sighting against the file's last status change.
 */
#include "platform/file_identity.h"

#include <sys/stat.h>

#include <ctime>

namespace lumadrin {
namespace {

std::int64_t Nanoseconds(const timespec& time) {
    // tv_sec is widened to 64 bits before the multiply, so 1 s and 500 ns give 1000000500 without
    // overflow.
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

std::optional<FileIdentity> IdentityOfStatus(const struct stat& status) {
    if (!S_ISREG(status.st_mode)) return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
                        static_cast<std::uint64_t>(status.st_size), Nanoseconds(status.st_mtim),
                        Nanoseconds(status.st_ctim)};
}

}  // namespace

std::int64_t NowNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return Nanoseconds(now);
}

bool IsSettled(const FileIdentity& identity, std::int64_t seen_ns, std::int64_t settle_ns) {
    // A change at 100, seen at 150, with settle 50 is settled; seen at 149, it is not.
    return seen_ns - identity.changed_ns >= settle_ns;
}

std::optional<FileIdentity> IdentityOfFile(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    return IdentityOfStatus(status);
}

std::optional<FileIdentity> IdentityOfOpenFile(std::FILE* file) {
    struct stat status {};
    if (file == nullptr || ::fstat(::fileno(file), &status) != 0) return std::nullopt;
    return IdentityOfStatus(status);
}

}  // namespace lumadrin
