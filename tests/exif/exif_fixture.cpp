/*
 * Builds EXIF test data from descriptions: entries (numbers, text, rationals, raw fields or
 * pointers to child directories) are gathered into Ifd trees, and Writer lays them out as TIFF
 * bytes in the chosen byte order. Tiff writes the 8-byte header and lays IFD0 at offset 8, after
 * which children follow recursively. ExifSegment wraps the TIFF bytes in a JPEG segment; JpegWith
 * makes a file that is not decodable, and EncodedJpeg makes a real one. CameraIfd0 supplies the
 * camera-like tree whose values the CLI tests expect, and WriteFile stores the result.
 */
#include "exif/exif_fixture.h"
#include "support/jpeg_fixture.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace lumadrin::fixture {
namespace {

// Bytes per unit for numeric entries; any other format is written one byte per unit. Rational
// builds its own 4-byte units instead.
int UnitSize(std::uint16_t format) {
    switch (format) {
        case kShort:
        case kSShort:
            return 2;
        case kLong:
        case kSLong:
        case kFloat:
            return 4;
        default:
            return 1;
    }
}

class Writer {
  public:
    explicit Writer(bool big_endian) : big_(big_endian) {}
    std::string data;

    // Grows the data to reach at + size if needed, then writes the value's low size bytes in the
    // writer's order. For example, 0x1234 with size 2 becomes 12 34 big-endian and 34 12
    // little-endian.
    void Put(std::size_t at, std::uint32_t value, int size) {
        if (data.size() < at + static_cast<std::size_t>(size))
            data.resize(at + static_cast<std::size_t>(size));
        for (int i = 0; i < size; ++i) {
            int shift = big_ ? 8 * (size - 1 - i) : 8 * i;
            data[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> shift) & 0xFF);
        }
    }
    // Uses a fresh Writer with the same byte order, so an entry's value bytes can be measured and
    // placed either inline or out of line.
    std::string Encode(const Entry& e) const {
        Writer w(big_);
        for (const auto& [value, size] : e.units) w.Put(w.data.size(), value, size);
        return w.data;
    }

    // Lays out `ifd` at the end of the data and returns its offset.
    std::uint32_t Lay(const Ifd& ifd) {
        const std::size_t at = data.size();
        const std::size_t n = ifd.entries.size();
        data.resize(at + 2 + 12 * n + 4);
        // An explicit count lets a test write a count that disagrees with the real number of
        // entries.
        Put(at, ifd.count.value_or(static_cast<std::uint16_t>(n)), 2);
        for (std::size_t i = 0; i < n; ++i) {
            const Entry& e = ifd.entries[i];
            const std::size_t slot = at + 2 + 12 * i;
            std::string value = Encode(e);
            // Unless overridden, the count is the value's byte length divided by the format's unit
            // size.
            std::uint32_t count =
                e.count.value_or(static_cast<std::uint32_t>(value.size() / FormatBytes(e.format)));
            Put(slot, e.tag, 2);
            Put(slot + 2, e.format, 2);
            Put(slot + 4, count, 4);
            // A child's offset is known only after it is laid out, which happens in the second
            // loop.
            if (e.child || e.child_at) continue;  // patched below
            if (e.value_field) {
                Put(slot + 8, *e.value_field, 4);
            } else if (value.size() <= 4) {
                data.replace(slot + 8, value.size(), value);
            } else {
                // Longer values are appended and their offset is stored. Offsets count from the
                // start of data, which is the TIFF header, and padding keeps the next value on an
                // even offset.
                Put(slot + 8, static_cast<std::uint32_t>(data.size()), 4);
                data += value;
                if (data.size() % 2) data.push_back('\0');
            }
        }
        Put(at + 2 + 12 * n, 0, 4);  // no next directory
        // Children are laid out depth-first. When an entry has both a fixed offset and a child,
        // the laid-out child's offset is written last and wins.
        for (std::size_t i = 0; i < n; ++i) {
            const Entry& e = ifd.entries[i];
            const std::size_t slot = at + 2 + 12 * i;
            if (e.child_at) Put(slot + 8, *e.child_at, 4);
            if (e.child) Put(slot + 8, Lay(*e.child), 4);
        }
        return static_cast<std::uint32_t>(at);
    }

    static std::size_t FormatBytes(std::uint16_t format) {
        static constexpr std::size_t kSizes[] = {1, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};
        // Formats past the table are treated as one byte per unit.
        return format < 13 ? kSizes[format] : 1;
    }

  private:
    bool big_;
};

Entry Numbers(std::uint16_t tag, std::uint16_t format, const std::vector<std::uint32_t>& values) {
    Entry e{.tag = tag, .format = format};
    for (auto v : values) e.units.emplace_back(v, UnitSize(format));
    return e;
}

Entry Text(std::uint16_t tag, std::uint16_t format, std::string_view bytes) {
    Entry e{.tag = tag, .format = format};
    // One unit per byte, read as unsigned so bytes above 0x7F stay below 256.
    for (char c : bytes) e.units.emplace_back(static_cast<unsigned char>(c), 1);
    return e;
}

}  // namespace

// Adds the terminating NUL; AsciiRaw leaves it out, so tests can give text with no terminator.
Entry Ascii(std::uint16_t tag, std::string_view text) {
    return Text(tag, kAscii, std::string(text) + '\0');
}
Entry AsciiRaw(std::uint16_t tag, std::string_view bytes) {
    return Text(tag, kAscii, bytes);
}
Entry Undefined(std::uint16_t tag, std::string_view bytes) {
    return Text(tag, kUndefined, bytes);
}
Entry Bytes(std::uint16_t tag, std::vector<std::uint32_t> values, std::uint16_t format) {
    return Numbers(tag, format, values);
}
Entry Short(std::uint16_t tag, std::vector<std::uint32_t> values, std::uint16_t format) {
    return Numbers(tag, format, values);
}
Entry Long(std::uint16_t tag, std::vector<std::uint32_t> values, std::uint16_t format) {
    return Numbers(tag, format, values);
}

Entry Rational(std::uint16_t tag, std::vector<std::pair<std::int64_t, std::int64_t>> values,
               std::uint16_t format) {
    Entry e{.tag = tag, .format = format};
    // Each pair is written as two 4-byte units, numerator then denominator; negative signed values
    // are stored in two's complement through the cast.
    for (auto [n, d] : values) {
        e.units.emplace_back(static_cast<std::uint32_t>(n), 4);
        e.units.emplace_back(static_cast<std::uint32_t>(d), 4);
    }
    return e;
}

// The child is shared, so copying the parent Ifd does not copy the subtree; Lay lays it out and
// patches in its offset.
Entry Pointer(std::uint16_t tag, Ifd child) {
    Entry e{.tag = tag, .format = kLong, .count = 1};
    e.child = std::make_shared<Ifd>(std::move(child));
    return e;
}

// Stores a given offset as-is, so a pointer can aim anywhere, including outside the data.
Entry PointerTo(std::uint16_t tag, std::uint32_t offset) {
    Entry e{.tag = tag, .format = kLong, .count = 1};
    e.child_at = offset;
    return e;
}

// Has no value bytes, so the count and the field are written exactly as given.
Entry RawEntry(std::uint16_t tag, std::uint16_t format, std::uint32_t count, std::uint32_t value_field) {
    Entry e{.tag = tag, .format = format, .count = count};
    e.value_field = value_field;
    return e;
}

// Options can override the byte-order mark, the magic and the stated IFD0 offset, but IFD0 is
// always laid out at 8, so a different offset points elsewhere.
std::string Tiff(const Ifd& ifd0, const TiffOptions& options) {
    Writer w(options.big_endian);
    w.data = options.mark.empty() ? (options.big_endian ? "MM" : "II") : options.mark;
    w.data.resize(8);
    w.Put(2, options.magic, 2);
    w.Put(4, options.ifd0_offset.value_or(8), 4);
    w.Lay(ifd0);
    return w.data;
}

std::string Segment(std::uint8_t marker, std::string_view payload) {
    // The length counts its own two bytes but not the marker: a 10-byte payload gives FF, marker,
    // 00, 0C. Anything over 0xFFFF cannot be expressed and throws.
    const std::size_t length = payload.size() + 2;
    if (length > 0xFFFF) throw std::length_error("segment too long");
    std::string s = {'\xFF', static_cast<char>(marker), static_cast<char>(length >> 8),
                     static_cast<char>(length)};
    return s + std::string(payload);
}

std::string ExifSegment(std::string_view tiff) {
    return Segment(0xE1, std::string("Exif\0\0", 6) + std::string(tiff));
}

// Segments follow the first two bytes, then come one fixed segment, 64 filler bytes and the
// closing two bytes, so readers of this file must stop before any image data.
std::string JpegWith(const std::vector<std::string>& segments) {
    std::string out = "\xFF\xD8";
    for (const auto& s : segments) out += s;
    out += Segment(0xDA, std::string("\x01\x01\x00\x00\x3F\x00", 6));
    out += std::string(64, '\x55');  // stands for compressed data, which the reader must never need
    out += "\xFF\xD9";
    return out;
}

// The given segments go right after the encoder's first two bytes. With JFIF turned off, they come
// before all of the encoder's own segments, and the file still decodes.
std::string EncodedJpeg(int width, int height, const std::vector<std::string>& segments, int quality) {
    const std::string encoded =
        test::Encode(test::Texture(width, height, 3), {.quality = quality, .jfif = false});
    std::string out = encoded.substr(0, 2);
    for (const auto& s : segments) out += s;
    out += encoded.substr(2);
    return out;
}

// The CLI tests' expected output comes from these values, for example 1/60 shown as "1/60 sec",
// 56/10 as F5.6, 400 as the ISO and 3456 x 2304 as the dimensions; changing them breaks those
// tests.
Ifd CameraIfd0() {
    Ifd interop;
    interop.Add(Ascii(0x0001, "R98")).Add(Undefined(0x0002, "0100"));

    Ifd gps;
    gps.Add(Bytes(0x0000, {2, 2, 0, 0}))
        .Add(Ascii(0x0001, "N"))
        .Add(Rational(0x0002, {{50, 1}, {5, 1}, {2400, 100}}))
        .Add(Ascii(0x0003, "E"))
        .Add(Rational(0x0004, {{14, 1}, {2550, 100}, {0, 1}}))
        .Add(Bytes(0x0005, {0}))
        .Add(Rational(0x0006, {{235, 1}}))
        .Add(Rational(0x0007, {{10, 1}, {20, 1}, {30, 1}}));

    Ifd exif;
    exif.Add(Rational(0x829A, {{1, 60}}))
        .Add(Rational(0x829D, {{56, 10}}))
        .Add(Short(0x8822, {2}))
        .Add(Short(0x8827, {400}))
        .Add(Undefined(0x9000, "0221"))
        .Add(Ascii(0x9003, "2008:12:13 10:20:30"))
        .Add(Ascii(0x9004, "2008:12:13 10:20:30"))
        .Add(Undefined(0x9101, std::string("\x01\x02\x03\x00", 4)))
        .Add(Rational(0x9201, {{5906, 1000}}, kSRational))
        .Add(Rational(0x9202, {{4970854, 1000000}}))
        .Add(Rational(0x9204, {{0, 3}}, kSRational))
        .Add(Short(0x9207, {5}))
        .Add(Short(0x9209, {16}))
        .Add(Rational(0x920A, {{18, 1}}))
        .Add(Undefined(0x9286, std::string("ASCII\0\0\0Na horach  \0", 20)))
        .Add(Undefined(0xA000, "0100"))
        .Add(Short(0xA001, {1}))
        .Add(Short(0xA002, {3456}))
        .Add(Short(0xA003, {2304}))
        .Add(Pointer(0xA005, interop))
        .Add(Short(0xA401, {0}))
        .Add(Short(0xA402, {0}))
        .Add(Short(0xA403, {0}))
        .Add(Short(0xA406, {0}));

    Ifd ifd0;
    ifd0.Add(Ascii(0x010F, "Canon"))
        .Add(Ascii(0x0110, "Canon EOS 350D DIGITAL"))
        .Add(Short(0x0112, {1}))
        .Add(Rational(0x011A, {{72, 1}}))
        .Add(Rational(0x011B, {{72, 1}}))
        .Add(Short(0x0128, {2}))
        .Add(Ascii(0x0132, "2008:12:13 10:20:31"))
        .Add(Short(0x0213, {2}))
        .Add(Pointer(0x8769, exif))
        .Add(Pointer(0x8825, gps));
    return ifd0;
}

std::string CameraTiff(bool big_endian) {
    return Tiff(CameraIfd0(), {.big_endian = big_endian});
}

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    // Truncates any existing file and writes the bytes unchanged; a failed open or write shows up
    // in the stream state and throws.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace lumadrin::fixture
