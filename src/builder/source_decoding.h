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

// Row `y` of a picture shown upright by its EXIF orientation, written as 8-bit RGB to `target`: `stored` is
// the picture as stored, `width` x `height` RGB pixels without padding. The upright row is `height` pixels
// long for the orientations that swap the sides (5 to 8), `width` for the others; any value outside 2 to 8
// leaves the picture as stored.
void UprightRow(const std::uint8_t* stored, std::int32_t width, std::int32_t height, int orientation,
                std::int32_t y, std::uint8_t* target);

}  // namespace lumadrin
