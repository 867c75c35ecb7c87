#include "builder/source_decoding.h"

#include <string>

#include "platform/cp1250.h"
#include "platform/error.h"

namespace lumadrin {

DecodedFormat ConfigureDecoding(jpeg_decompress_struct& cinfo) {
    cinfo.dct_method = JDCT_FLOAT;
    switch (cinfo.jpeg_color_space) {
        case JCS_GRAYSCALE:
            cinfo.quantize_colors = TRUE;
            cinfo.desired_number_of_colors = 236;
            cinfo.dither_mode = JDITHER_FS;
            cinfo.two_pass_quantize = FALSE;
            return DecodedFormat::kGrayIndex;
        case JCS_CMYK:
        case JCS_YCCK:
            cinfo.out_color_space = JCS_CMYK;
            // Adobe's applications, the usual writers of CMYK JPEG files, store the inks inverted and say so
            // with their marker.
            return cinfo.saw_Adobe_marker ? DecodedFormat::kInvertedCmyk : DecodedFormat::kCmyk;
        case JCS_YCbCr:
        case JCS_RGB:
            cinfo.out_color_space = JCS_RGB;
            return DecodedFormat::kRgb;
        default:
            throw Failure(Cz("Barevný prostor tohoto souboru JPEG není podporován (") +
                          std::to_string(cinfo.num_components) + Cz(" složky bez udaného významu)."));
    }
}

const JSAMPLE* GrayLevels(const jpeg_decompress_struct& cinfo, DecodedFormat format) {
    return format == DecodedFormat::kGrayIndex ? cinfo.colormap[0] : nullptr;
}

// Byte offsets are precomputed, so the loops do no arithmetic beyond the copy.
void SampleRow(const JSAMPLE* source, const std::vector<std::int32_t>& offsets, DecodedFormat format,
               const JSAMPLE* gray_levels, std::uint8_t* target) {
    switch (format) {
        case DecodedFormat::kRgb:
            for (const std::int32_t offset : offsets) {
                const JSAMPLE* pixel = source + offset;
                target[0] = pixel[0];
                target[1] = pixel[1];
                target[2] = pixel[2];
                target += 3;
            }
            break;
        case DecodedFormat::kGrayIndex:
            for (const std::int32_t offset : offsets) {
                const JSAMPLE gray = gray_levels[source[offset]];
                target[0] = gray;
                target[1] = gray;
                target[2] = gray;
                target += 3;
            }
            break;
        case DecodedFormat::kCmyk:
        case DecodedFormat::kInvertedCmyk: {
            const unsigned flip = format == DecodedFormat::kCmyk ? 255u : 0u;
            for (const std::int32_t offset : offsets) {
                const JSAMPLE* pixel = source + offset;
                // With the inks as "amount of paper left", each channel is ink-free share times key-free
                // share.
                const unsigned white = pixel[3] ^ flip;
                for (int c = 0; c < 3; ++c) {
                    target[c] = static_cast<std::uint8_t>(((pixel[c] ^ flip) * white + 127u) / 255u);
                }
                target += 3;
            }
            break;
        }
    }
}

namespace {

// Where pixel (x, y) of a photo shown upright comes from in the photo as stored, `width` x `height` being
// the stored size, for each EXIF orientation: 2 mirrors, 3 turns half round, 4 flips, 5 transposes, 6 needs
// a quarter turn clockwise, 7 transposes the other way, 8 needs a quarter turn anticlockwise.
struct StoredPixel {
    std::int32_t x, y;
};
StoredPixel StoredPixelOf(int orientation, std::int32_t x, std::int32_t y, std::int32_t width,
                          std::int32_t height) {
    switch (orientation) {
        case 2:
            return {width - 1 - x, y};
        case 3:
            return {width - 1 - x, height - 1 - y};
        case 4:
            return {x, height - 1 - y};
        case 5:
            return {y, x};
        case 6:
            return {y, height - 1 - x};
        case 7:
            return {width - 1 - y, height - 1 - x};
        case 8:
            return {width - 1 - y, x};
        default:
            return {x, y};
    }
}

}  // namespace

void UprightRow(const std::uint8_t* stored, std::int32_t width, std::int32_t height, int orientation,
                std::int32_t y, std::uint8_t* target) {
    const std::int32_t length = orientation >= 5 && orientation <= 8 ? height : width;
    // Along an upright row the stored pixels lie on a straight line: one step per pixel.
    const auto offset = [width](StoredPixel p) {
        return (static_cast<std::ptrdiff_t>(p.y) * width + p.x) * 3;
    };
    const std::ptrdiff_t first = offset(StoredPixelOf(orientation, 0, y, width, height));
    const std::ptrdiff_t step =
        length > 1 ? offset(StoredPixelOf(orientation, 1, y, width, height)) - first : 0;
    const std::uint8_t* pixel = stored + first;
    for (std::int32_t x = 0; x < length; ++x, pixel += step) {
        target[x * 3] = pixel[0];
        target[x * 3 + 1] = pixel[1];
        target[x * 3 + 2] = pixel[2];
    }
}

}  // namespace lumadrin
