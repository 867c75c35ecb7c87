#pragma once
// Assembles TIFF data, EXIF segments and JPEG files byte by byte for the EXIF reader's tests, its fuzz seed
// corpus and its benchmark. Nothing here uses the reader itself.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lumadrin::fixture {

enum Format : std::uint16_t {
    kByte = 1,
    kAscii = 2,
    kShort = 3,
    kLong = 4,
    kRational = 5,
    kSByte = 6,
    kUndefined = 7,
    kSShort = 8,
    kSLong = 9,
    kSRational = 10,
    kFloat = 11,
    kDouble = 12,
};

struct Ifd;

// One directory entry. Its value is a row of units (a number and its size in bytes), written in the byte
// order of the data; a child directory makes it a pointer entry whose value is the child's offset.
struct Entry {
    std::uint16_t tag = 0;
    std::uint16_t format = 0;
    std::optional<std::uint32_t> count;  // default: units' bytes / size of the format
    std::vector<std::pair<std::uint32_t, int>> units;
    std::optional<std::uint32_t> value_field;  // forces the 4-byte value field (a bogus offset, ...)
    std::shared_ptr<Ifd> child;
    std::optional<std::uint32_t> child_at;  // point at this TIFF offset instead of laying out `child`
};

struct Ifd {
    std::vector<Entry> entries;
    std::optional<std::uint16_t> count;  // forces the entry count (an illegal size)

    Ifd& Add(Entry e) {
        entries.push_back(std::move(e));
        return *this;
    }
};

// Entry makers.
Entry Ascii(std::uint16_t tag, std::string_view text);      // with its terminating zero
Entry AsciiRaw(std::uint16_t tag, std::string_view bytes);  // exactly these bytes
Entry Undefined(std::uint16_t tag, std::string_view bytes);
Entry Bytes(std::uint16_t tag, std::vector<std::uint32_t> values, std::uint16_t format = kByte);
Entry Short(std::uint16_t tag, std::vector<std::uint32_t> values, std::uint16_t format = kShort);
Entry Long(std::uint16_t tag, std::vector<std::uint32_t> values, std::uint16_t format = kLong);
Entry Rational(std::uint16_t tag, std::vector<std::pair<std::int64_t, std::int64_t>> values,
               std::uint16_t format = kRational);
Entry Pointer(std::uint16_t tag, Ifd child);
Entry PointerTo(std::uint16_t tag, std::uint32_t offset);  // to an existing offset (loops, bad offsets)
Entry RawEntry(std::uint16_t tag, std::uint16_t format, std::uint32_t count, std::uint32_t value_field);

struct TiffOptions {
    bool big_endian = false;
    std::string mark;  // default "II" / "MM"
    std::uint16_t magic = 42;
    std::optional<std::uint32_t> ifd0_offset;  // default 8
};

// TIFF data: header, IFD0 at 8 (with its values and child directories after it).
std::string Tiff(const Ifd& ifd0, const TiffOptions& options = {});

// A JPEG segment: FF, marker, big-endian length, payload.
std::string Segment(std::uint8_t marker, std::string_view payload);
// An APP1 EXIF segment around TIFF data ("Exif", 0, 0 before it).
std::string ExifSegment(std::string_view tiff);
// SOI, the segments, a small SOS header and EOI (no real image data).
std::string JpegWith(const std::vector<std::string>& segments);
// A real, decodable baseline JPEG of width x height (photo-like gradients), the segments spliced in right
// after SOI (libjpeg's own APP0 is left out).
std::string EncodedJpeg(int width, int height, const std::vector<std::string>& segments = {},
                        int quality = 85);

// The typical camera image: Canon EOS 350D, 3456 x 2304, 1/60 sec, F5.6, ISO 400, 18 mm,
// flash not fired; with an interoperability and a GPS directory.
Ifd CameraIfd0();
std::string CameraTiff(bool big_endian = false);

void WriteFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace lumadrin::fixture
