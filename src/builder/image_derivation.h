#pragma once
// The two derived images of a source photo: the large image (longer side T1) and the square thumbnail (side
// S, the scaled photo centred on a canvas of one colour). The source is decoded once, at full size, and both
// images are encoded into memory; the build run writes them at its own steps.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_identity.h"

namespace lumadrin {

// Changes whenever the same source and parameters would give derived images of other bytes (a change of
// sampling, colour handling, turning or encoding), so that images kept from earlier builds are made again.
inline constexpr int kDerivationVersion = 1;

// How a thumbnail shows its photo: the whole photo scaled onto a square canvas of one colour (the classic
// look), or the centred square of the photo filling the thumbnail (the modern look).
enum class ThumbnailShape { kFittedOnCanvas, kCentreCropped };

struct DerivationParams {
    std::int32_t large_side = 600;         // velikostobrazku, already converted; > 0
    std::int32_t thumbnail_side = 160;     // velikostnahledu, already converted; > 0
    int large_quality = 75;                // kompreseobrazek
    int thumbnail_quality = 85;            // kompresenahled
    std::int32_t canvas_color = 0x804000;  // pozadinahledu, 0x00BBGGRR
    ThumbnailShape thumbnail_shape = ThumbnailShape::kFittedOnCanvas;
    // Also a large image and a thumbnail for screens of twice the pixel density, from the same decode, for
    // each of the two the photo holds enough pixels for.
    bool high_density = false;
    // The classic look fits every photo to `large_side`, a small one enlarged; the modern look never makes
    // a large image of more pixels than the photo has (the browser would only show it softer).
    bool enlarge_small_photos = true;
};

// The side of the high-density image next to one of `side` for a photo whose side (the longer one for the
// large image, the shorter one for a cropped thumbnail) is `available`: twice `side`, or all the photo has;
// 0 when the photo has under one and a half times `side`, too little to show more than the image itself.
std::int32_t HighDensitySide(std::int32_t side, std::int32_t available);

struct FittedSize {
    std::int32_t width;
    std::int32_t height;
};

// The fitted size of a W x H source for target side T (80-bit extended products, ties to even, at least 1).
FittedSize FitSize(std::int32_t source_width, std::int32_t source_height, std::int32_t target_side);

// The source index (row or column) that each of `target_count` target indices takes under nearest-pixel
// scaling: floor(i * source_count / target_count). Galleries built later must match earlier ones byte for
// byte, so these positions never change.
std::vector<std::int32_t> NearestSampleIndices(std::int32_t target_count, std::int32_t source_count);

struct DerivedPhoto {
    std::string large_jpeg;  // encoded JPEG bytes
    FittedSize large_size{};
    std::string thumbnail_jpeg;
    // With `high_density`: the images for twice the pixel density; empty (and a zero size) when the photo
    // is too small for one.
    std::string large_2x_jpeg;
    FittedSize large_2x_size{};
    std::string thumbnail_2x_jpeg;
    std::int32_t thumbnail_2x_side = 0;
    std::optional<FileIdentity> source;  // the source file as it was when it was opened
    std::int64_t source_seen_ns = 0;     // the clock (since the epoch) just before it was opened
    std::string warning;  // what libjpeg warned of while the picture stayed whole ("<name>: <text>")
};

// Throws Failure for a side outside 1..65500, the most a JPEG file can hold.
void CheckJpegSide(std::int32_t side);

// Decodes `source` and makes both images (and their high-density forms when asked for). Throws DamagedPhoto
// with libjpeg's message for a file that is not a JPEG or is damaged (libjpeg's warnings about missing or
// corrupt data included), Failure for a file that cannot be opened and for a side outside 1..65500, the most
// a JPEG file can hold, and DecodeStopped when `control` asks the decode to stop. `orientation` is the
// photo's EXIF orientation (1 to 8): with 2 to 8 both images are turned and mirrored upright, their sizes
// fitted to the upright sides (swapped for 5 to 8); 1 or anything else shows the photo as stored. `decoding`
// chooses how the source pixels are read: only those the two images sample are colour-converted where the
// photo's form allows (the default), or libjpeg converts every pixel; the bytes are the same.
enum class PixelDecoding { kWantedPixels, kEveryPixel };
struct DecodeControl;
DerivedPhoto DerivePhoto(const std::filesystem::path& source, const DerivationParams& params,
                         int orientation = 1, PixelDecoding decoding = PixelDecoding::kWantedPixels,
                         const DecodeControl* control = nullptr);

// True for the orientations that make a photo's width its height (5 to 8).
bool SwapsSides(int orientation);

}  // namespace lumadrin
