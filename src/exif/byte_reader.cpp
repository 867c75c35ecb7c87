/*
 * Reads 16- and 32-bit integers from the EXIF buffer in the reader's byte order. Holds checks each
 * read against the buffer length first, then BytesToInteger assembles the bytes.
 */
#include "exif/byte_reader.h"

namespace lumadrin {

std::uint16_t ByteReader::Read16(std::size_t offset) const {
    if (!Holds(offset, 2)) throw ByteRangeError("Read beyond the end of the EXIF data");
    return static_cast<std::uint16_t>(BytesToInteger(std::string_view(Bytes).substr(offset, 2), BigEndian));
}

std::uint32_t ByteReader::Read32(std::size_t offset) const {
    if (!Holds(offset, 4)) throw ByteRangeError("Read beyond the end of the EXIF data");
    return static_cast<std::uint32_t>(BytesToInteger(std::string_view(Bytes).substr(offset, 4), BigEndian));
}

std::int32_t BytesToInteger(std::string_view bytes, bool big_endian) {
    std::uint32_t value = 0;
    // Each byte is shifted in at the low end, so when there are more than four bytes only the last
    // four added survive. For little-endian data the bytes are walked from the end, so bytes 34 12
    // give 0x1234.
    auto add = [&value](char c) { value = (value << 8) | static_cast<unsigned char>(c); };
    if (big_endian) {
        for (char c : bytes) add(c);
    } else {
        for (auto it = bytes.rbegin(); it != bytes.rend(); ++it) add(*it);
    }
    return static_cast<std::int32_t>(value);
}

}  // namespace lumadrin
