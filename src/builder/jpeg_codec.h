#pragma once
// Thin RAII wrappers over libjpeg's classic decompressor and compressor. libjpeg reports errors through a
// callback that must not return; it is built without unwinding tables, so the callback longjmps back into the
// wrapper, which turns the error into a Failure once no libjpeg frame is left on the stack.
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

#include "platform/file_identity.h"
#include "platform/regular_file.h"

namespace lumadrin {

// What libjpeg's error callbacks need; its first member lets a j_common_ptr's `err` lead back to the whole.
struct JpegErrorHandler {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// The longest side a JPEG file can hold.
inline constexpr std::int32_t kLargestJpegSide = 65500;

// What decoding one photo may take: the whole-image coefficient buffer that a progressive or multi-scan file
// needs, which libjpeg sizes from the frame header alone. 1 GiB holds a 4:2:0 photo of about 340 megapixels
// (a 24-megapixel one needs some 70 MB), so only a damaged or crafted header is refused. Baseline photos are
// decoded row by row and need no such buffer.
inline constexpr std::uint64_t kDecodeMemoryBudget = std::uint64_t{1} << 30;

// A source JPEG file, opened and its header read. Decoding parameters may be set through cinfo() between
// construction and Start(). Every failure names the file: "<file name>: <reason>".
class JpegDecoder {
  public:
    explicit JpegDecoder(const std::filesystem::path& source);
    JpegDecoder(const JpegDecoder&) = delete;
    JpegDecoder& operator=(const JpegDecoder&) = delete;

    jpeg_decompress_struct& cinfo() { return object_.cinfo; }
    std::int32_t width() const { return static_cast<std::int32_t>(object_.cinfo.image_width); }
    std::int32_t height() const { return static_cast<std::int32_t>(object_.cinfo.image_height); }
    // The identity of the file being read, as it was when it was opened.
    const std::optional<FileIdentity>& source_identity() const { return identity_; }

    // Refuses a photo whose decoding would need more than kDecodeMemoryBudget, then starts decoding.
    void Start();
    // Reads up to `max_rows` decoded rows into `rows`; returns how many were read (at least one until the
    // last row has been read).
    std::int32_t ReadRows(JSAMPARRAY rows, std::int32_t max_rows);
    // With raw_data_out set before Start(): reads the next row of blocks of every component (max_v_samp_factor
    // x 8 rows) into `planes`, undownsampled and not colour-converted.
    void ReadRawRows(JSAMPIMAGE planes, std::int32_t rows);
    // Reads the rest of the file, so damage after the last row is reported as well.
    void Finish();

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
    FileHandle file_;
    std::optional<FileIdentity> identity_;
    JpegErrorHandler error_{};
    DecompressObject object_;
};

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
