#pragma once
// JPEG fixtures for tests: pictures made from pixels and encoded, and outputs decoded, with plain libjpeg,
// independently of the code under test.
#include <algorithm>
#include <cstdint>
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <jpeglib.h>

namespace lumadrin::test {

// Fixtures are made and outputs read with plain libjpeg, independently of the code under test. Its default
// error handler exits, which is acceptable here: these helpers only meet files they made or valid outputs.

struct Image {
    int width = 0;
    int height = 0;
    int components = 3;  // 1 gray, 3 RGB, 4 CMYK
    std::vector<std::uint8_t> pixels;

    std::uint8_t* at(int x, int y) { return &pixels[(static_cast<std::size_t>(y) * width + x) * components]; }
    const std::uint8_t* at(int x, int y) const {
        return &pixels[(static_cast<std::size_t>(y) * width + x) * components];
    }
};

// Texture with a distinct value at nearly every pixel, so a sample taken one row or column off shows.
inline Image Texture(int width, int height, int components) {
    Image image{width, height, components,
                std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * components)};
    std::uint32_t seed = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < components; ++c) {
                seed = seed * 1664525u + 1013904223u;
                const int smooth = (x * 255 / width + y * 255 / height * (c + 1)) / (c + 2);
                image.at(x, y)[c] =
                    static_cast<std::uint8_t>((smooth + static_cast<int>(seed >> 28) * 8) & 0xFF);
            }
        }
    }
    return image;
}

inline Image Solid(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    Image image{width, height, 3, {}};
    for (int i = 0; i < width * height; ++i) image.pixels.insert(image.pixels.end(), {r, g, b});
    return image;
}

// The reference's own turns, composed of a quarter turn clockwise and a mirror: what a viewer does with the
// EXIF orientation of a photo.
inline Image QuarterTurnClockwise(const Image& source) {
    Image turned{source.height, source.width, 3, {}};
    turned.pixels.resize(source.pixels.size());
    for (int y = 0; y < source.height; ++y)
        for (int x = 0; x < source.width; ++x)
            std::copy_n(source.at(x, y), 3, turned.at(source.height - 1 - y, x));
    return turned;
}

inline Image Mirror(const Image& source) {
    Image mirrored = source;
    for (int y = 0; y < source.height; ++y)
        for (int x = 0; x < source.width; ++x)
            std::copy_n(source.at(x, y), 3, mirrored.at(source.width - 1 - x, y));
    return mirrored;
}

inline Image Upright(const Image& stored, int orientation) {
    const auto turns = [](Image image, int count) {
        for (int i = 0; i < count; ++i) image = QuarterTurnClockwise(image);
        return image;
    };
    switch (orientation) {
        case 2:
            return Mirror(stored);
        case 3:
            return turns(stored, 2);
        case 4:
            return Mirror(turns(stored, 2));
        case 5:
            return Mirror(turns(stored, 1));
        case 6:
            return turns(stored, 1);
        case 7:
            return Mirror(turns(stored, 3));
        case 8:
            return turns(stored, 3);
        default:
            return stored;
    }
}

struct EncodeOptions {
    int quality = 92;
    bool progressive = false;
    bool float_dct = false;
    bool comment = false;  // a COM marker that must not reach the outputs
    int jfif_major = 1;
    bool jfif = true;  // false: no APP0 header, as cameras write their files
    // The luma sampling of a colour photo against its chroma: 2x2 (4:2:0, libjpeg's default), 2x1 (4:2:2),
    // 1x1 (4:4:4), 1x2 (4:4:0).
    int luma_h = 2;
    int luma_v = 2;
};

inline std::string Encode(const Image& image, const EncodeOptions& options = {}) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr error{};
    cinfo.err = jpeg_std_error(&error);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(image.width);
    cinfo.image_height = static_cast<JDIMENSION>(image.height);
    cinfo.input_components = image.components;
    cinfo.in_color_space = image.components == 1 ? JCS_GRAYSCALE : image.components == 4 ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    if (options.float_dct) cinfo.dct_method = JDCT_FLOAT;
    jpeg_set_quality(&cinfo, options.quality, TRUE);
    if (image.components == 3) {
        cinfo.comp_info[0].h_samp_factor = options.luma_h;
        cinfo.comp_info[0].v_samp_factor = options.luma_v;
    }
    if (options.progressive) jpeg_simple_progression(&cinfo);
    cinfo.JFIF_major_version = static_cast<UINT8>(options.jfif_major);
    cinfo.write_JFIF_header = options.jfif ? TRUE : FALSE;
    jpeg_start_compress(&cinfo, TRUE);
    if (options.comment) {
        const std::string text = "private note";
        jpeg_write_marker(&cinfo, JPEG_COM, reinterpret_cast<const JOCTET*>(text.data()),
                          static_cast<unsigned>(text.size()));
    }
    for (int y = 0; y < image.height; ++y) {
        JSAMPROW row = const_cast<JSAMPROW>(image.at(0, y));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return bytes;
}

// How the outputs are meant to be encoded, for the reference.
inline std::string EncodeLikeGallery(const Image& image, int quality) {
    return Encode(image, {.quality = quality, .float_dct = true});
}

// A JPEG file whose frame header declares another size: the data that follows is that of the real picture.
inline std::string WithDeclaredSize(std::string jpeg, int width, int height) {
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
        const auto marker = static_cast<unsigned char>(jpeg[i + 1]);
        if (jpeg[i] == '\xFF' && (marker == 0xC0 || marker == 0xC2)) {
            jpeg[i + 5] = static_cast<char>(height >> 8);
            jpeg[i + 6] = static_cast<char>(height & 0xFF);
            jpeg[i + 7] = static_cast<char>(width >> 8);
            jpeg[i + 8] = static_cast<char>(width & 0xFF);
            return jpeg;
        }
    }
    throw std::runtime_error("no frame header");
}

// A baseline JPEG whose header declares `side` x `side` pixels (up to 65500) and whose data are `file_size`
// bytes of zeros (a sparse file): zero bits are valid codes of the standard Huffman tables, so the decode
// goes on without a warning for far longer than a test waits.
inline void WriteHugeBaselinePhoto(const std::filesystem::path& path, int side, std::uintmax_t file_size) {
    std::string bytes = Encode(Texture(16, 16, 3));
    const std::size_t frame = bytes.find(std::string_view("\xFF\xC0", 2));
    for (std::size_t at : {frame + 5, frame + 7}) {
        bytes[at] = static_cast<char>(side >> 8);
        bytes[at + 1] = static_cast<char>(side & 0xFF);
    }
    const std::size_t scan = bytes.find(std::string_view("\xFF\xDA", 2));
    const std::size_t length =
        static_cast<unsigned char>(bytes[scan + 2]) << 8 | static_cast<unsigned char>(bytes[scan + 3]);
    bytes.resize(scan + 2 + length);
    {
        std::ofstream out(path, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::filesystem::resize_file(path, file_size);
}

struct Decoded {
    Image image;
    J_COLOR_SPACE color_space = JCS_UNKNOWN;
    bool jfif = false;
    int density_unit = -1, x_density = 0, y_density = 0;
};

// Full decode to RGB, the whole picture at once; `like_gallery` uses the gallery's decoding parameters
// (float IDCT; one-channel files through 236 dithered gray levels); `scale_num` is libjpeg's reduced scale
// in eighths.
inline Decoded Decode(const std::string& bytes, bool like_gallery = false, unsigned scale_num = 8) {
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr error{};
    cinfo.err = jpeg_std_error(&error);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    jpeg_read_header(&cinfo, TRUE);
    Decoded decoded;
    decoded.color_space = cinfo.jpeg_color_space;
    decoded.jfif = cinfo.saw_JFIF_marker;
    decoded.density_unit = cinfo.density_unit;
    decoded.x_density = cinfo.X_density;
    decoded.y_density = cinfo.Y_density;
    const bool gray = cinfo.jpeg_color_space == JCS_GRAYSCALE;
    if (like_gallery) {
        cinfo.dct_method = JDCT_FLOAT;
        if (gray) {
            cinfo.quantize_colors = TRUE;
            cinfo.desired_number_of_colors = 236;
            cinfo.dither_mode = JDITHER_FS;
            cinfo.two_pass_quantize = FALSE;
        }
    }
    if (!gray) cinfo.out_color_space = JCS_RGB;
    cinfo.scale_num = scale_num;
    cinfo.scale_denom = 8;
    jpeg_start_decompress(&cinfo);
    const int width = static_cast<int>(cinfo.output_width);
    const int height = static_cast<int>(cinfo.output_height);
    const int components = cinfo.output_components;
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(width) * height * components);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = raw.data() + static_cast<std::size_t>(cinfo.output_scanline) * width * components;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    decoded.image = Image{width, height, 3, {}};
    decoded.image.pixels.reserve(static_cast<std::size_t>(width) * height * 3);
    for (std::size_t i = 0; i < raw.size(); i += components) {
        for (int c = 0; c < 3; ++c) {
            const std::uint8_t value = components == 3 ? raw[i + c] : raw[i];
            decoded.image.pixels.push_back(cinfo.quantize_colors ? cinfo.colormap[0][value] : value);
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return decoded;
}

}  // namespace lumadrin::test
