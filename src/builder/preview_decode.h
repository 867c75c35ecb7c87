#pragma once
// A source photo decoded for showing in a box of the windows (the preview, the captions editor). It is read
// the way the build reads it, so it shows the colours the gallery will have, but only at the size the box
// needs. Plain C++: the windows make their picture from the RGB rows.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace lumadrin {

struct BoxPlacement {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// Where a picture of the given size lands in the box: the longer side (the height for a square) fills the
// box unless the other side would then overflow it; sizes rounded down; centred with the free space halved
// and rounded down. Small pictures are enlarged the same way. All zero for an empty picture.
BoxPlacement PlaceInBox(std::int32_t picture_width, std::int32_t picture_height, std::int32_t box_width,
                        std::int32_t box_height);

// The decoded photo: at least the size it takes in the box (see PlaceInBox), at most its own size; the
// windows scale it the rest of the way.
struct BoxPicture {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t photo_width = 0;  // the photo's own size
    std::int32_t photo_height = 0;
    std::vector<std::uint8_t> rgb;  // rows top to bottom, width * 3 bytes each, no padding
};

// Decodes `photo` for a box of the given size. libjpeg decodes at the smallest of its reduced scales (n/8)
// that still covers the fitted size, so a large photo shows in a fraction of the time of a full decode.
// Throws Failure with the build's message for a file the build cannot read either.
// With `upright`, a photo whose EXIF orientation says so is turned and mirrored as the gallery turns it; the
// sizes are then the upright ones.
BoxPicture DecodeForBox(const std::filesystem::path& photo, std::int32_t box_width, std::int32_t box_height,
                        bool upright = false);

}  // namespace lumadrin
