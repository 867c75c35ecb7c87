#pragma once
// Thin RAII wrappers over libjpeg's classic decompressor and compressor. libjpeg reports errors through a
// callback that must not return; it is built without unwinding tables, so the callback longjmps back into the
// wrapper, which turns the error into a Failure once no libjpeg frame is left on the stack.
#include <condition_variable>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

#include "platform/error.h"
#include "platform/file_identity.h"
#include "platform/regular_file.h"

namespace lumadrin {

// What libjpeg's error callbacks need; its first member lets a j_common_ptr's `err` lead back to the whole.
struct JpegErrorHandler {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    char warning[JMSG_LENGTH_MAX];  // the first warning after which the picture is still whole; empty: none
    bool stopped;                   // the jump was a stop request, not an error
};

// A photo libjpeg cannot decode whole: cut short, corrupt data, or no JPEG at all; also one whose header
// declares a size that decoding it would need more than kDecodeMemoryBudget for.
class DamagedPhoto : public Failure {
  public:
    using Failure::Failure;
};

// A decode ended early because the run asked it to stop.
class DecodeStopped : public std::exception {
  public:
    const char* what() const noexcept override { return "decoding stopped"; }
};

// The memory that whole-image buffers of the run's decodes may take together. A decode that needs more than
// is free waits until other decodes give theirs back; it is never refused for that.
class DecodeMemoryBudget {
  public:
    explicit DecodeMemoryBudget(std::uint64_t total) : free_(total) {}
    // Takes `bytes` (at most the whole budget) once they are free; throws DecodeStopped when `stop_requested`
    // says so while waiting.
    void Take(std::uint64_t bytes, const std::function<bool()>& stop_requested);
    void Give(std::uint64_t bytes);

  private:
    std::mutex mutex_;
    std::condition_variable freed_;
    std::uint64_t free_;
};

// What may hold back or end a decode besides its own data.
struct DecodeControl {
    // Asked as the rows are decoded, on the decoding thread: true ends the decode with DecodeStopped.
    std::function<bool()> stop_requested;
    DecodeMemoryBudget* budget = nullptr;  // shared by the decodes of one run; none: each decode alone
};

// The longest side a JPEG file can hold.
inline constexpr std::int32_t kLargestJpegSide = 65500;

// What decoding one photo may take: the whole-image coefficient buffer that a progressive or multi-scan file
// needs, which libjpeg sizes from the frame header alone. 1 GiB holds a 4:2:0 photo of about 340 megapixels
// (a 24-megapixel one needs some 70 MB), so only a damaged or crafted header is refused. Baseline photos are
// decoded row by row and need no such buffer.
inline constexpr std::uint64_t kDecodeMemoryBudget = std::uint64_t{1} << 30;

// libjpeg's progress hook of a decode; its first member lets cinfo->progress lead back to the whole.
struct JpegProgressHook {
    jpeg_progress_mgr manager{};
    const DecodeControl* control = nullptr;
    JpegErrorHandler* handler = nullptr;
};

// A source JPEG file, opened and its header read. Decoding parameters may be set through cinfo() between
// construction and Start(). Every failure names the file: "<file name>: <reason>"; data libjpeg cannot decode
// throws DamagedPhoto. Warnings after which the picture is still whole (stray bytes before a marker, an
// optional marker libjpeg does not understand) do not stop the decode: the first is kept in warning().
class JpegDecoder {
  public:
    explicit JpegDecoder(const std::filesystem::path& source, const DecodeControl* control = nullptr);
    JpegDecoder(const JpegDecoder&) = delete;
    JpegDecoder& operator=(const JpegDecoder&) = delete;

    jpeg_decompress_struct& cinfo() { return object_.cinfo; }
    std::int32_t width() const { return static_cast<std::int32_t>(object_.cinfo.image_width); }
    std::int32_t height() const { return static_cast<std::int32_t>(object_.cinfo.image_height); }
    // The identity of the file being read, as it was when it was opened.
    const std::optional<FileIdentity>& source_identity() const { return identity_; }

    // Refuses a photo whose decoding would need more than kDecodeMemoryBudget (DamagedPhoto), takes what it
    // needs from the control's budget (waiting for it), then starts decoding.
    void Start();
    // Reads up to `max_rows` decoded rows into `rows`; returns how many were read (at least one until the
    // last row has been read).
    std::int32_t ReadRows(JSAMPARRAY rows, std::int32_t max_rows);
    // With raw_data_out set before Start(): reads the next row of blocks of every component
    // (max_v_samp_factor x 8 rows) into `planes`, undownsampled and not colour-converted.
    void ReadRawRows(JSAMPIMAGE planes, std::int32_t rows);
    // Reads the rest of the file, so damage after the last row is reported as well.
    void Finish();
    // "<file name>: <libjpeg's text>" of the first warning the picture survived; empty when there was none.
    std::string warning() const;

  private:
    // A libjpeg call whose error becomes a Failure naming the file.
    template <typename Step>
    void Run(Step step);

    // Members are destroyed bottom up: the libjpeg object before the error handler it points to and the file
    // it reads. A zeroed object may be destroyed, so a constructor that throws half-way leaks nothing.
    struct DecompressObject {
        jpeg_decompress_struct cinfo{};
        ~DecompressObject() { jpeg_destroy_decompress(&cinfo); }
    };
    std::string name_;  // the file name for messages (Windows-1250)
    const DecodeControl* control_;
    FileHandle file_;
    std::optional<FileIdentity> identity_;
    // What was taken from the budget, given back after the libjpeg object below has freed its memory.
    struct BudgetHold {
        DecodeMemoryBudget* budget = nullptr;
        std::uint64_t bytes = 0;
        ~BudgetHold() {
            if (budget != nullptr && bytes > 0) budget->Give(bytes);
        }
    };
    BudgetHold budget_;
    JpegErrorHandler error_{};
    JpegProgressHook progress_;
    DecompressObject object_;
};

// The width and height a JPEG file's frame header declares, read from its first 64 KiB (where the encoder of
// this program puts it); none when no frame header is found there.
struct JpegFrameSize {
    std::int32_t width;
    std::int32_t height;
};
std::optional<JpegFrameSize> ReadJpegFrameSize(const std::filesystem::path& file);

// A JPEG file being encoded into memory from rows of 8-bit RGB, with libjpeg's default parameters, the float
// forward DCT and the given quality (through libjpeg's own scaling, limited to baseline tables).
class JpegEncoder {
  public:
    JpegEncoder(std::int32_t width, std::int32_t height, int quality);
    JpegEncoder(const JpegEncoder&) = delete;
    JpegEncoder& operator=(const JpegEncoder&) = delete;

    void WriteRow(const std::uint8_t* rgb_row);
    // Ends the file after the last row and hands over its bytes.
    std::string Finish();

  private:
    // Collects the encoded bytes. Our own rather than libjpeg's memory destination, which keeps the grown
    // buffer to itself until the file is finished, so an encoding abandoned half-way would leak it.
    struct MemoryDestination {
        jpeg_destination_mgr manager{};  // first, so that cinfo->dest leads back to the whole
        unsigned char* data = nullptr;   // malloc'd: grown with realloc inside libjpeg's callback
        std::size_t capacity = 0;
        std::size_t size = 0;
        ~MemoryDestination() { std::free(data); }
    };
    struct CompressObject {
        jpeg_compress_struct cinfo{};
        ~CompressObject() { jpeg_destroy_compress(&cinfo); }
    };
    MemoryDestination output_;
    JpegErrorHandler error_{};
    CompressObject object_;
};

}  // namespace lumadrin
