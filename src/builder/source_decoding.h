#pragma once
// How the build reads a source photo: its decoding parameters and its decoded rows taken as RGB. Shared by
// the image derivation and the preview decode, so a photo looks the same in the windows and the gallery.
// Internal to builder/: it speaks libjpeg.
#include <cstdint>
#include <vector>

#include "builder/jpeg_codec.h"

namespace lumadrin {

// The form of the decoded rows that ConfigureDecoding chose.
enum class DecodedFormat { kRgb, kGrayIndex, kCmyk, kInvertedCmyk };

// Chooses the decoded form of the source (before JpegDecoder::Start): RGB for colour photos, palette indices
// into 236 evenly spaced gray levels with Floyd-Steinberg dithering for one-channel photos, and CMYK
// (converted by SampleRow) for print files. The float IDCT throughout. Throws Failure for a colour space
// without a known meaning.
DecodedFormat ConfigureDecoding(jpeg_decompress_struct& cinfo);

// The gray levels that palette indices stand for (after Start), or null when the rows are not indices.
const JSAMPLE* GrayLevels(const jpeg_decompress_struct& cinfo, DecodedFormat format);

// Picks the pixels at byte `offsets` out of one decoded row into 8-bit RGB at `target`.
void SampleRow(const JSAMPLE* source, const std::vector<std::int32_t>& offsets, DecodedFormat format,
               const JSAMPLE* gray_levels, std::uint8_t* target);

// Where pixel (x, y) of a photo shown upright comes from in the photo as stored, `width` x `height` being
// the stored size, for each EXIF orientation: 2 mirrors, 3 turns half round, 4 flips, 5 transposes, 6 needs
// a quarter turn clockwise, 7 transposes the other way, 8 needs a quarter turn anticlockwise; any other
// value leaves the pixel where it is.
struct StoredPixel {
    std::int32_t x, y;
};
StoredPixel StoredPixelOf(int orientation, std::int32_t x, std::int32_t y, std::int32_t width,
                          std::int32_t height);

}  // namespace lumadrin
