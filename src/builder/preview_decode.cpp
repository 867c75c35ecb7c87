/*
 * Decodes a JPEG at reduced size for showing it in a box. PlaceInBox fits the photo's upright
 * sides into the box, keeping their ratio and centring the result. DecodeForBox uses that fit to
 * choose the smallest libjpeg scale of n/8 whose output still covers the fitted size. It reads the
 * rows into RGB and, when asked, turns them upright. The returned picture is at least the fitted
 * size; it is not scaled down to it here.
 */
#include "builder/preview_decode.h"

#include <new>
#include <utility>

#include "builder/image_derivation.h"
#include "builder/jpeg_codec.h"
#include "builder/source_decoding.h"
#include "exif/photo_orientation.h"
#include "platform/cp1250.h"
#include "platform/error.h"

namespace lumadrin {
namespace {

// floor(a * b / c) without the rounding error of a ratio held in floating point.
std::int32_t MulDivDown(std::int32_t a, std::int32_t b, std::int32_t c) {
    // The product is taken in 64 bits so large sides cannot overflow. Example: 200 × 3000 / 4000
    // gives 150.
    return static_cast<std::int32_t>(std::int64_t{a} * b / c);
}

// libjpeg scales by n/8, rounding the sides up; the smallest n whose result still covers `fitted`.
unsigned CoveringScale(std::int32_t width, std::int32_t height, const BoxPlacement& fitted) {
    // Example: a 4000 × 3000 photo fitted to 200 × 150 gives 500 × 375 at n = 1, which covers it,
    // so 1 is chosen.
    for (unsigned n = 1; n < 8; ++n) {
        if ((std::int64_t{width} * n + 7) / 8 >= fitted.width &&
            (std::int64_t{height} * n + 7) / 8 >= fitted.height) {
            return n;
        }
    }
    // Full size, n = 8/8, when no smaller scale covers the fit.
    return 8;
}

}  // namespace

BoxPlacement PlaceInBox(std::int32_t picture_width, std::int32_t picture_height, std::int32_t box_width,
                        std::int32_t box_height) {
    const std::int32_t w = picture_width;
    const std::int32_t h = picture_height;
    // A picture without sides gets an all-zero placement, which DecodeForBox rejects.
    if (w <= 0 || h <= 0) return {};
    std::int32_t width = 0;
    std::int32_t height = 0;
    // A landscape picture fills the box width first and a portrait or square one the height; if
    // the other side overflows, the fit is redone from that side. Example: 4000 × 3000 into 200 ×
    // 200 gives 200 × 150.
    if (w > h) {
        width = box_width;
        height = MulDivDown(box_width, h, w);
        if (height > box_height) {
            height = box_height;
            width = MulDivDown(box_height, w, h);
        }
    } else {
        height = box_height;
        width = MulDivDown(box_height, w, h);
        if (width > box_width) {
            width = box_width;
            height = MulDivDown(box_width, h, w);
        }
    }
    // The offsets centre the picture; the 200 × 150 example gets (0, 25).
    return {(box_width - width) / 2, (box_height - height) / 2, width, height};
}

namespace {

// Turns the decoded rows as the gallery turns the photo.
void TurnUpright(BoxPicture& picture, int orientation) {
    const std::int32_t stored_width = picture.width;
    const std::int32_t stored_height = picture.height;
    // For orientations that swap sides the stored sides are kept, because UprightRow indexes the
    // stored rows with them.
    if (SwapsSides(orientation)) std::swap(picture.width, picture.height);
    // A separate buffer is needed: turning in place would overwrite rows that are still to be
    // read.
    std::vector<std::uint8_t> turned(picture.rgb.size());
    const std::size_t row_bytes = static_cast<std::size_t>(picture.width) * 3;
    for (std::int32_t y = 0; y < picture.height; ++y)
        UprightRow(picture.rgb.data(), stored_width, stored_height, orientation, y,
                   turned.data() + y * row_bytes);
    picture.rgb = std::move(turned);
}

}  // namespace

BoxPicture DecodeForBox(const std::filesystem::path& photo, std::int32_t box_width, std::int32_t box_height,
                        bool upright) {
    JpegDecoder decoder(photo);
    jpeg_decompress_struct& cinfo = decoder.cinfo();
    const DecodedFormat format = ConfigureDecoding(cinfo);
    const int orientation = upright ? PhotoOrientation(photo) : 1;
    BoxPicture picture;
    // The upright sides are used, so the box fit matches the photo as the gallery shows it.
    picture.photo_width = SwapsSides(orientation) ? decoder.height() : decoder.width();
    picture.photo_height = SwapsSides(orientation) ? decoder.width() : decoder.height();
    const BoxPlacement fitted = PlaceInBox(picture.photo_width, picture.photo_height, box_width, box_height);
    if (fitted.width <= 0 || fitted.height <= 0) {
        throw Failure(Cz("Obrázek nemá žádné body: ") + PathForMessage(photo));
    }
    // Both sides scale by the same n, so choosing it from the upright sides covers the stored ones
    // too.
    cinfo.scale_num = CoveringScale(picture.photo_width, picture.photo_height, fitted);
    cinfo.scale_denom = 8;

    decoder.Start();
    // libjpeg knows the scaled output size only once decoding has started.
    picture.width = static_cast<std::int32_t>(cinfo.output_width);
    picture.height = static_cast<std::int32_t>(cinfo.output_height);
    const auto pixel_size = static_cast<std::int32_t>(cinfo.output_components);
    const JSAMPLE* gray_levels = GrayLevels(cinfo, format);
    const auto width = static_cast<std::size_t>(picture.width);
    std::vector<std::int32_t> offsets(width);
    for (std::size_t x = 0; x < width; ++x) offsets[x] = static_cast<std::int32_t>(x) * pixel_size;
    std::vector<JSAMPLE> row(width * static_cast<std::size_t>(pixel_size));
    try {
        // A failed allocation of the whole picture is reported as a message naming the photo, not
        // as bad_alloc.
        picture.rgb.resize(width * 3 * static_cast<std::size_t>(picture.height));
    } catch (const std::bad_alloc&) {
        throw Failure(Cz("Na náhled obrázku není dost paměti: ") + PathForMessage(photo));
    }

    JSAMPROW row_pointer = row.data();
    for (std::int32_t y = 0; y < picture.height; ++y) {
        // Fewer rows than the header promised means the file ends early.
        if (decoder.ReadRows(&row_pointer, 1) != 1) throw Failure("Premature end of JPEG file");
        SampleRow(row.data(), offsets, format, gray_levels,
                  picture.rgb.data() + width * 3 * static_cast<std::size_t>(y));
    }
    decoder.Finish();
    if (orientation != 1) TurnUpright(picture, orientation);
    return picture;
}

}  // namespace lumadrin
