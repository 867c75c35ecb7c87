#include "builder/sparse_decoding.h"

#include <algorithm>
#include <array>

namespace lumadrin {
namespace {

// libjpeg's YCbCr to RGB conversion: 16-bit fixed-point factors, each table entry rounded as libjpeg rounds
// it, the green sum shifted arithmetically.
struct YccTables {
    std::array<int, 256> cr_red{}, cb_blue{};
    std::array<std::int32_t, 256> cr_green{}, cb_green{};

    YccTables() {
        constexpr int kScaleBits = 16;
        constexpr std::int32_t kHalf = std::int32_t{1} << (kScaleBits - 1);
        const auto fix = [](double factor) {
            return static_cast<std::int32_t>(factor * (std::int32_t{1} << kScaleBits) + 0.5);
        };
        for (int i = 0, x = -128; i < 256; ++i, ++x) {
            cr_red[i] = (fix(1.40200) * x + kHalf) >> kScaleBits;
            cb_blue[i] = (fix(1.77200) * x + kHalf) >> kScaleBits;
            cr_green[i] = -fix(0.71414) * x;
            cb_green[i] = -fix(0.34414) * x + kHalf;
        }
    }
};

const YccTables& Tables() {
    static const YccTables tables;
    return tables;
}

std::uint8_t Clamped(int value) {
    return static_cast<std::uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
}

// One row of blocks of all three components, as jpeg_read_raw_data fills it.
struct RawPlanes {
    std::array<std::vector<JSAMPLE>, 3> samples;
    std::array<std::vector<JSAMPROW>, 3> rows;
    std::array<JSAMPARRAY, 3> planes{};

    explicit RawPlanes(const jpeg_decompress_struct& cinfo) {
        for (int c = 0; c < 3; ++c) {
            const jpeg_component_info& component = cinfo.comp_info[c];
            const std::size_t width = static_cast<std::size_t>(component.width_in_blocks) * DCTSIZE;
            const std::size_t count = static_cast<std::size_t>(component.v_samp_factor) * DCTSIZE;
            samples[c].resize(width * count);
            rows[c].resize(count);
            for (std::size_t r = 0; r < count; ++r) rows[c][r] = samples[c].data() + r * width;
            planes[c] = rows[c].data();
        }
    }
};

// Where the chroma of a full-resolution column comes from under libjpeg's fancy upsampling: the nearer chroma
// column `near` weighs 3, the other one `far` 1 (at the picture's edges `far` is `near` itself, which gives
// libjpeg's edge values), and `bias` rounds as libjpeg does for an even or odd column.
struct ChromaColumn {
    std::int32_t x;
    std::int32_t near;
    std::int32_t far;
    int bias;
};

std::vector<ChromaColumn> ChromaColumns(const std::vector<std::int32_t>& columns, int h, int v,
                                        std::int32_t chroma_width) {
    std::vector<ChromaColumn> result;
    result.reserve(columns.size());
    for (const std::int32_t x : columns) {
        if (h == 1) {
            result.push_back({x, x, x, 0});
            continue;
        }
        const std::int32_t c = x >> 1;
        const bool even = (x & 1) == 0;
        const std::int32_t far = even ? std::max(c - 1, std::int32_t{0}) : std::min(c + 1, chroma_width - 1);
        // 2x1: (3a + b + 1) >> 2 and (3a + b + 2) >> 2; 2x2: (3A + B + 8) >> 4 and (3A + B + 7) >> 4 of the
        // vertical sums A and B.
        result.push_back({x, c, far, v == 1 ? (even ? 1 : 2) : (even ? 8 : 7)});
    }
    return result;
}

}  // namespace

bool PrepareSparseDecoding(jpeg_decompress_struct& cinfo) {
    if (cinfo.jpeg_color_space != JCS_YCbCr || cinfo.out_color_space != JCS_RGB ||
        cinfo.num_components != 3 || !cinfo.do_fancy_upsampling || cinfo.quantize_colors ||
        cinfo.scale_num != cinfo.scale_denom) {
        return false;
    }
    const jpeg_component_info* components = cinfo.comp_info;
    for (int c = 1; c < 3; ++c)
        if (components[c].h_samp_factor != 1 || components[c].v_samp_factor != 1) return false;
    const int h = components[0].h_samp_factor;
    const int v = components[0].v_samp_factor;
    if (!((h == 1 && v == 1) || (h == 2 && v == 1) || (h == 2 && v == 2))) return false;
    // libjpeg replicates instead of interpolating when the chroma is two samples wide or less.
    if (h == 2 && (cinfo.image_width + 1) / 2 <= 2) return false;
    cinfo.raw_data_out = TRUE;
    return true;
}

void ReadWantedPixels(JpegDecoder& decoder, const std::vector<bool>& wanted_rows,
                      const std::vector<std::int32_t>& wanted_columns,
                      const std::function<void(std::int32_t y, const std::uint8_t* rgb_row)>& take) {
    const jpeg_decompress_struct& cinfo = decoder.cinfo();
    const YccTables& tables = Tables();
    const int h = cinfo.max_h_samp_factor;
    const int v = cinfo.max_v_samp_factor;
    const auto width = static_cast<std::int32_t>(cinfo.image_width);
    const auto height = static_cast<std::int32_t>(cinfo.image_height);
    const std::int32_t group_rows = v * DCTSIZE;  // image rows per row of blocks
    const std::int32_t groups = (height + group_rows - 1) / group_rows;
    const std::int32_t chroma_width = (width + h - 1) / h;
    const std::int32_t chroma_height = (height + v - 1) / v;

    // The row of blocks being handed over and the next one, read ahead: with 2x2 chroma the last rows of one
    // mix in the first chroma row of the next. The last chroma rows of the one before are kept apart.
    std::array<RawPlanes, 2> buffers{RawPlanes(cinfo), RawPlanes(cinfo)};
    std::array<std::vector<JSAMPLE>, 3> previous_last;
    for (int c = 1; c < 3; ++c) previous_last[c].resize(buffers[0].samples[c].size() / DCTSIZE);
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * 3);
    const std::vector<ChromaColumn> columns = ChromaColumns(wanted_columns, h, v, chroma_width);

    decoder.ReadRawRows(buffers[0].planes.data(), group_rows);
    for (std::int32_t group = 0; group < groups; ++group) {
        RawPlanes& current = buffers[group & 1];
        RawPlanes& next = buffers[(group + 1) & 1];
        if (group + 1 < groups) decoder.ReadRawRows(next.planes.data(), group_rows);
        // Chroma row r of the image (a neighbour of the current rows), clamped to the image as libjpeg's
        // context rows are.
        const auto chroma_row = [&](int c, std::int32_t r) -> const JSAMPLE* {
            r = std::clamp(r, std::int32_t{0}, chroma_height - 1);
            const std::int32_t first = group * DCTSIZE;
            if (r < first) return previous_last[c].data();
            if (r >= first + DCTSIZE) return next.rows[c][0];
            return current.rows[c][static_cast<std::size_t>(r - first)];
        };
        const std::int32_t rows = std::min(group_rows, height - group * group_rows);
        for (std::int32_t local = 0; local < rows; ++local) {
            const std::int32_t y = group * group_rows + local;
            if (!wanted_rows[static_cast<std::size_t>(y)]) continue;
            const JSAMPLE* luma = current.rows[0][static_cast<std::size_t>(local)];
            const std::int32_t near = v == 2 ? y >> 1 : y;
            const std::int32_t far = (y & 1) != 0 ? near + 1 : near - 1;
            const JSAMPLE* cb_near = chroma_row(1, near);
            const JSAMPLE* cr_near = chroma_row(2, near);
            const JSAMPLE* cb_far = v == 2 ? chroma_row(1, far) : nullptr;
            const JSAMPLE* cr_far = v == 2 ? chroma_row(2, far) : nullptr;
            for (const ChromaColumn& column : columns) {
                int cb, cr;
                if (h == 1) {
                    cb = cb_near[column.near];
                    cr = cr_near[column.near];
                } else if (v == 1) {
                    cb = (cb_near[column.near] * 3 + cb_near[column.far] + column.bias) >> 2;
                    cr = (cr_near[column.near] * 3 + cr_near[column.far] + column.bias) >> 2;
                } else {
                    cb = ((cb_near[column.near] * 3 + cb_far[column.near]) * 3 + cb_near[column.far] * 3 +
                          cb_far[column.far] + column.bias) >>
                         4;
                    cr = ((cr_near[column.near] * 3 + cr_far[column.near]) * 3 + cr_near[column.far] * 3 +
                          cr_far[column.far] + column.bias) >>
                         4;
                }
                const int luma_value = luma[column.x];
                std::uint8_t* pixel = rgb.data() + static_cast<std::size_t>(column.x) * 3;
                pixel[0] = Clamped(luma_value + tables.cr_red[static_cast<std::size_t>(cr)]);
                pixel[1] = Clamped(luma_value + ((tables.cb_green[static_cast<std::size_t>(cb)] +
                                                  tables.cr_green[static_cast<std::size_t>(cr)]) >>
                                                 16));
                pixel[2] = Clamped(luma_value + tables.cb_blue[static_cast<std::size_t>(cb)]);
            }
            take(y, rgb.data());
        }
        if (v == 2) {
            for (int c = 1; c < 3; ++c)
                std::copy_n(current.rows[c][DCTSIZE - 1], previous_last[c].size(), previous_last[c].data());
        }
    }
}

}  // namespace lumadrin
