#include "platform/text_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/error.h"
#include "platform/regular_file.h"

namespace lumadrin {
namespace {

[[noreturn]] void ThrowFileError(const char* what, const std::filesystem::path& path, int error) {
    throw Failure(std::string(what) + " " + PathForMessage(path) + ": " + OpenErrorText(error));
}

}  // namespace

TextFileWriter::TextFileWriter(std::filesystem::path path) : path_(std::move(path)) {
    int error = 0;
    file_ = CreateRegularFile(path_, error).release();
    if (!file_) ThrowFileError("Unable to create", path_, error);
}

TextFileWriter::~TextFileWriter() {
    if (file_) std::fclose(file_);
}

void TextFileWriter::Fail() {
    int error = errno ? errno : EIO;
    std::fclose(file_);
    file_ = nullptr;
    ThrowFileError("Unable to write to", path_, error);
}

void TextFileWriter::Write(std::string_view text) {
    if (!file_) ThrowFileError("Unable to write to", path_, EBADF);
    errno = 0;
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), file_) != text.size()) Fail();
}

void TextFileWriter::WriteLine(std::string_view text) {
    Write(text);
    Write("\r\n");
}

void TextFileWriter::Close() {
    if (!file_) return;
    errno = 0;
    if (std::fflush(file_) != 0) Fail();
    std::FILE* f = file_;
    file_ = nullptr;
    if (std::fclose(f) != 0) ThrowFileError("Unable to write to", path_, errno ? errno : EIO);
}

void WriteBinaryFile(const std::filesystem::path& path, std::string_view bytes) {
    TextFileWriter file(path);
    file.Write(bytes);
    file.Close();
}

namespace {

constexpr std::string_view kScratchPrefix = ".lumadrin-";
constexpr std::string_view kScratchSuffix = ".tmp";

// Writes all of `bytes` to `fd`; false with errno set when the file system refuses.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (written == 0) {
            errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

void ReplaceFile(const std::filesystem::path& path, std::string_view bytes,
                 const std::filesystem::path& scratch_folder, bool durable) {
    static std::atomic<unsigned long> counter{0};
    std::filesystem::path scratch;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        scratch = scratch_folder / (std::string(kScratchPrefix) + std::to_string(::getpid()) + "-" +
                                    std::to_string(counter++) + std::string(kScratchSuffix));
        // Made like every other generated file: 0666 less the umask, so a web server can read it.
        fd = ::open(scratch.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd < 0 && (errno != EEXIST || attempt > 100)) ThrowFileError("Unable to create", scratch, errno);
    }
    const bool written = WriteAll(fd, bytes) && (!durable || ::fsync(fd) == 0);
    const int write_error = errno;
    if (::close(fd) != 0 && written) {
        const int close_error = errno;
        ::unlink(scratch.c_str());
        ThrowFileError("Unable to write to", path, close_error);
    }
    if (!written) {
        ::unlink(scratch.c_str());
        ThrowFileError("Unable to write to", path, write_error ? write_error : EIO);
    }
    if (::rename(scratch.c_str(), path.c_str()) == 0) {
        if (durable) {  // the rename itself
            const int folder = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (folder >= 0) {
                ::fsync(folder);
                ::close(folder);
            }
        }
        return;
    }
    const int rename_error = errno;
    ::unlink(scratch.c_str());
    if (rename_error == EXDEV) {  // the folder is on another file system: written in place
        WriteBinaryFile(path, bytes);
        return;
    }
    ThrowFileError("Unable to write to", path, rename_error);
}

void RemoveScratchFiles(const std::filesystem::path& folder) {
    std::error_code ec;
    for (std::filesystem::directory_iterator entry(folder, ec), end; !ec && entry != end; entry.increment(ec)) {
        const std::string name = entry->path().filename().string();
        if (name.size() > kScratchPrefix.size() + kScratchSuffix.size() && name.starts_with(kScratchPrefix) &&
            name.ends_with(kScratchSuffix) && entry->is_regular_file(ec)) {
            std::filesystem::remove(entry->path(), ec);
        }
    }
}

void FlushFileSystem(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::syncfs(fd);
    ::close(fd);
}

bool ReadWholeFile(const std::filesystem::path& path, std::string& out) {
    int error = 0;
    FileHandle file = OpenRegularFileForReading(path, error);
    if (!file) return false;
    out.clear();
    char buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;) out.append(buffer, n);
    return std::ferror(file.get()) == 0;
}

}  // namespace lumadrin
