#include "platform/text_file.h"

#include <cerrno>
#include <cstring>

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
