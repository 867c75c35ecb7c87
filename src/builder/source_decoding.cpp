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

}  // namespace lumadrin
