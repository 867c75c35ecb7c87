#pragma once
// Byte-order-aware reads from a byte buffer: the base of the EXIF reader's classes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/error.h"

namespace lumadrin {

// A read that would leave the buffer. Files are untrusted, so every read is checked; the walk treats this as
// a failure of the directory in hand.
class ByteRangeError : public Failure {
  public:
    using Failure::Failure;
};

class ByteReader {
  public:
    bool BigEndian = false;  // "MM" when set, "II" when clear
    std::string Bytes;

    std::uint16_t Read16(std::size_t offset) const;
    std::uint32_t Read32(std::size_t offset) const;
    // True when `count` bytes starting at `offset` lie inside Bytes.
    bool Holds(std::uint64_t offset, std::uint64_t count) const { return offset + count <= Bytes.size(); }
};

// All bytes as one unsigned number in the given order, its low 32 bits taken as signed; no sign extension.
std::int32_t BytesToInteger(std::string_view bytes, bool big_endian);

}  // namespace lumadrin
