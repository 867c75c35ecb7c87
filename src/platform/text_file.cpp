/*
 * Writes generated files atomically. Bytes go to a uniquely named scratch file, created with
 * O_EXCL beside the target, and only a complete, flushed and closed file is renamed over the
 * target. Any failure unlinks the scratch file and throws Failure naming the path. TextFileWriter
 * keeps a stdio stream open across Write calls, and the file appears only through Close;
 * ReplaceFile does the same in one call with raw write and an optional fsync. Paths that
 * MemoryFolder::Holding claims bypass the disk: their bytes go to that folder's Put.
 * RemoveScratchFiles recognises the same scratch names.
 */
#include "platform/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/cp1250.h"
#include "platform/error.h"
#include "platform/memory_folder.h"
#include "platform/regular_file.h"

namespace lumadrin {
namespace {

constexpr std::string_view kScratchPrefix = ".lumadrin-";
constexpr std::string_view kScratchSuffix = ".tmp";

[[noreturn]] void ThrowFileError(const char* czech_what, const std::filesystem::path& path, int error) {
    throw Failure(Cz(czech_what) + PathForMessage(path) + ": " + OpenErrorText(error));
}

std::filesystem::path FolderOf(const std::filesystem::path& path) {
    std::filesystem::path folder = path.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

std::filesystem::path NextScratchName(const std::filesystem::path& folder) {
    // The process id and a per-process counter make names distinct between processes running at
    // once and between calls of one process, e.g. ".lumadrin-4242-0.tmp", then
    // ".lumadrin-4242-1.tmp".
    static std::atomic<unsigned long> counter{0};
    return folder / (std::string(kScratchPrefix) + std::to_string(::getpid()) + "-" +
                     std::to_string(counter++) + std::string(kScratchSuffix));
}

// A new scratch file beside `path`, opened for writing. O_EXCL never follows a link and never reuses a file.
int CreateScratchFile(const std::filesystem::path& path, std::filesystem::path& scratch) {
    const std::filesystem::path folder = FolderOf(path);
    for (int attempt = 0;; ++attempt) {
        scratch = NextScratchName(folder);
        // Made like every other generated file: 0666 less the umask, so a web server can read it.
        const int fd = ::open(scratch.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd >= 0) return fd;
        // A name taken by a leftover of an earlier process with the same id is skipped. After 102
        // tries, or on any other error, it throws, naming the target path.
        if (errno != EEXIST || attempt > 100) ThrowFileError("Nelze vytvořit soubor ", path, errno);
    }
}

// Writes all of `bytes` to `fd`; false with errno set when the file system refuses.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            // An interrupted write is retried, and a short write moves on to the remaining bytes.
            if (errno == EINTR) continue;
            return false;
        }
        // A write of zero bytes would make no progress and loop forever, so it is reported as EIO.
        if (written == 0) {
            errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// A write that failed: the scratch file goes, `path` keeps what it held.
[[noreturn]] void DiscardScratch(const std::filesystem::path& scratch, const std::filesystem::path& path,
                                 int error) {
    ::unlink(scratch.c_str());
    // A zero error, as a failing fwrite may leave in errno, is reported as EIO.
    ThrowFileError("Nelze zapsat do souboru ", path, error ? error : EIO);
}

void SyncFolderOf(const std::filesystem::path& path) {
    // An fsync of the folder puts the rename itself on the disk; a folder that cannot be opened is
    // ignored.
    const int folder = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

}  // namespace

TextFileWriter::TextFileWriter(std::filesystem::path path, TextEncoding encoding)
    : path_(std::move(path)), encoding_(encoding), memory_(MemoryFolder::Holding(path_)) {
    // A file going into memory needs no scratch file, and file_ stays null.
    if (memory_ != nullptr) return;
    const int fd = CreateScratchFile(path_, scratch_);
    file_ = ::fdopen(fd, "wb");
    if (file_ == nullptr) {
        const int error = errno;
        ::close(fd);
        ::unlink(scratch_.c_str());
        // The scratch file is unlinked here because a destructor never runs for a constructor that
        // throws.
        ThrowFileError("Nelze vytvořit soubor ", path_, error);
    }
}

TextFileWriter::~TextFileWriter() {
    // A writer destroyed before Close discards its scratch file. After Close or Fail, file_ is
    // null and nothing remains to do.
    if (file_) {
        std::fclose(file_);
        ::unlink(scratch_.c_str());
    }
}

void TextFileWriter::Fail(int error) {
    // file_ is nulled before DiscardScratch throws, so the destructor does not close the stream a
    // second time.
    if (file_) std::fclose(file_);
    file_ = nullptr;
    DiscardScratch(scratch_, path_, error);
}

void TextFileWriter::Write(std::string_view text) {
    // After Close or a failure, file_ and memory_ are both null, and any further write throws with
    // EBADF.
    if (!file_ && memory_ == nullptr) ThrowFileError("Nelze zapsat do souboru ", path_, EBADF);
    std::string converted;
    if (encoding_ == TextEncoding::kUtf8) {
        // Each piece is converted on its own, which works because Windows-1250 has one byte per
        // character.
        converted = Cp1250ToUtf8(text);
        text = converted;
    }
    if (memory_ != nullptr) {
        held_ += text;
        return;
    }
    // errno is cleared so that an fwrite that fails without setting it is reported as EIO.
    errno = 0;
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), file_) != text.size()) Fail(errno);
}

void TextFileWriter::WriteLine(std::string_view text) {
    Write(text);
    Write("\r\n");
}

void TextFileWriter::Close() {
    if (memory_ != nullptr) {
        memory_->Put(memory_->RelativeOf(path_), held_);
        memory_ = nullptr;
        held_.clear();
        return;
    }
    if (!file_) return;
    errno = 0;
    // Flushing before fclose lets a write error held back by stdio reach Fail while the scratch
    // file can still be removed.
    if (std::fflush(file_) != 0) Fail(errno);
    std::FILE* f = file_;
    // file_ is nulled before fclose, so a throw after this point leaves the destructor nothing to
    // close.
    file_ = nullptr;
    if (std::fclose(f) != 0) DiscardScratch(scratch_, path_, errno);
    // rename replaces `path` in one step, and it replaces a symbolic link standing there instead
    // of writing through it.
    if (::rename(scratch_.c_str(), path_.c_str()) != 0) DiscardScratch(scratch_, path_, errno);
}

void WriteBinaryFile(const std::filesystem::path& path, std::string_view bytes) {
    // The call is not durable: neither the file nor the folder is synced.
    ReplaceFile(path, bytes);
}

void ReplaceFile(const std::filesystem::path& path, std::string_view bytes, bool durable) {
    if (MemoryFolder* memory = MemoryFolder::Holding(path)) {
        memory->Put(memory->RelativeOf(path), bytes);
        return;
    }
    std::filesystem::path scratch;
    const int fd = CreateScratchFile(path, scratch);
    // fsync runs only with `durable` and only after every byte is written. write_error keeps that
    // step's errno before close can change it.
    const bool written = WriteAll(fd, bytes) && (!durable || ::fsync(fd) == 0);
    const int write_error = errno;
    // A failed close counts only when the writes succeeded; otherwise the earlier write error is
    // the one reported.
    if (::close(fd) != 0 && written) DiscardScratch(scratch, path, errno);
    if (!written) DiscardScratch(scratch, path, write_error);
    if (::rename(scratch.c_str(), path.c_str()) != 0) DiscardScratch(scratch, path, errno);
    if (durable) SyncFolderOf(path);
}

std::filesystem::path CreateScratchFolder(const std::filesystem::path& parent) {
    for (int attempt = 0;; ++attempt) {
        std::filesystem::path folder = NextScratchName(parent);
        // 0777 less the umask, in line with the 0666 used for scratch files.
        if (::mkdir(folder.c_str(), 0777) == 0) return folder;
        if (errno != EEXIST || attempt > 100) ThrowFileError("Nelze vytvořit složku ", folder, errno);
    }
}

bool IsScratchName(std::string_view name) {
    // The name must be longer than the prefix and suffix together, so ".lumadrin-.tmp" alone is
    // not a scratch name.
    return name.size() > kScratchPrefix.size() + kScratchSuffix.size() && name.starts_with(kScratchPrefix) &&
           name.ends_with(kScratchSuffix);
}

void RemoveScratchFiles(const std::filesystem::path& folder) {
    std::error_code ec;
    // A folder that cannot be listed, or an error while listing, ends the loop quietly.
    for (std::filesystem::directory_iterator entry(folder, ec), end; !ec && entry != end;
         entry.increment(ec)) {
        if (!IsScratchName(entry->path().filename().string())) continue;
        std::error_code remove_error;
        // A scratch folder of ours holds only what a run wrote; links inside are removed, never followed.
        if (entry->is_directory(remove_error) && !entry->is_symlink(remove_error)) {
            std::filesystem::remove_all(entry->path(), remove_error);
        } else if (entry->is_regular_file(remove_error) || entry->is_symlink(remove_error)) {
            std::filesystem::remove(entry->path(), remove_error);
        }
    }
}

void FlushFileSystem(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // syncfs flushes the whole file system holding `folder`, not just the files in it.
    if (fd < 0) return;
    ::syncfs(fd);
    ::close(fd);
}

bool ReadWholeFile(const std::filesystem::path& path, std::string& out) {
    if (const MemoryFolder* memory = MemoryFolder::Holding(path)) {
        const std::string* held = memory->Find(memory->RelativeOf(path));
        if (held == nullptr) {
            // A missing file in memory sets errno to ENOENT before returning false.
            errno = ENOENT;
            return false;
        }
        out = *held;
        return true;
    }
    int error = 0;
    FileHandle file = OpenRegularFileForReading(path, error);
    if (!file) return false;
    out.clear();
    char buffer[65536];
    // Reads 64 KiB blocks until fread returns 0. ferror then tells a read error apart from the end
    // of the file.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;) out.append(buffer, n);
    return std::ferror(file.get()) == 0;
}

}  // namespace lumadrin
