#pragma once
// The maker-note reader beside the EXIF reader. Nothing in this system reads maker entries, so the hook the
// directory walk calls for the MakerNote tag adds nothing; it is where a decoder would plug in.
#include <cstdint>
#include <string_view>

namespace lumadrin {

class ExifData;

class MakerNoteReader {
  public:
    // `raw` is the MakerNote value as far as it lies inside the TIFF data; `value_pos` its TIFF offset. Must
    // not throw: the walk goes on after it in any case.
    static void Read(ExifData& info, std::string_view raw, std::uint32_t value_pos) noexcept;
};

}  // namespace lumadrin
