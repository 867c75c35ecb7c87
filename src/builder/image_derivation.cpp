#include "builder/image_derivation.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <vector>

#include "builder/jpeg_codec.h"
#include "builder/source_decoding.h"
#include "builder/sparse_decoding.h"
#include "platform/cp1250.h"
#include "platform/error.h"
#include "settings/text_helpers.h"

namespace lumadrin {

FittedSize FitSize(std::int32_t source_width, std::int32_t source_height, std::int32_t target_side) {
    const double factor = source_width > source_height ? static_cast<double>(target_side) / source_width
                                                       : static_cast<double>(target_side) / source_height;
    const auto side = [factor](std::int32_t source_side) {
        // The product in extended precision, rounded to nearest with ties to even (the default rounding
        // mode).
        const long double fitted = std::nearbyintl(static_cast<long double>(source_side) * factor);
        if (!(fitted >= 1.0L)) return std::int32_t{1};  // also catches NaN from a zero-sized source
        if (fitted >= static_cast<long double>(std::numeric_limits<std::int32_t>::max())) {
            return std::numeric_limits<std::int32_t>::max();
        }
        return static_cast<std::int32_t>(fitted);
    };
    return {side(source_width), side(source_height)};
}

std::vector<std::int32_t> NearestSampleIndices(std::int32_t target_count, std::int32_t source_count) {
    std::vector<std::int32_t> indices(static_cast<std::size_t>(target_count));
    for (std::int32_t i = 0; i < target_count; ++i) {
        indices[i] = static_cast<std::int32_t>(static_cast<std::int64_t>(i) * source_count / target_count);
    }
    return indices;
}

namespace {

// Rows asked of libjpeg per call: enough to amortise the call, few enough to stay in the cache.
constexpr std::int32_t kRowsPerRead = 16;

struct RgbColor {
    std::uint8_t red, green, blue;
};

// Read through the pages' own colour rule, so a system colour (a negative value) fills the canvas with the
// colour the pages show for it.
RgbColor ColorFromValue(std::int32_t value) {
    const std::string html = ColorToHtml(value);  // "#RRGGBB"
    const auto channel = [&html](std::size_t at) {
        return static_cast<std::uint8_t>(std::stoul(html.substr(at, 2), nullptr, 16));
    };
    return {channel(1), channel(3), channel(5)};
}

// Whether the turn reads the stored columns (rows) from the far end: 2, 3, 7, 8 (3, 4, 6, 7).
bool ReversesColumns(int orientation) {
    return orientation == 2 || orientation == 3 || orientation == 7 || orientation == 8;
}
bool ReversesRows(int orientation) {
    return orientation == 3 || orientation == 4 || orientation == 6 || orientation == 7;
}

// The part of the stored photo an image is sampled from.
struct SourceRegion {
    std::int32_t x, y, width, height;
};

// One derived image as it is produced row by row from the passing source rows. A photo to be turned is
// sampled at its small size in the stored orientation and turned at the end; one shown as stored is encoded
// as the rows pass.
class RowSampler {
  public:
    // `size` is the fitted size as shown, upright; `region` the part of the stored photo it shows.
    RowSampler(SourceRegion region, std::int32_t pixel_size, FittedSize size, FittedSize canvas_size,
               RgbColor canvas, int quality, int orientation)
        : turned_(orientation >= 2 && orientation <= 8),
          orientation_(orientation),
          size_(size),
          sampled_(SwapsSides(orientation) ? FittedSize{size.height, size.width} : size),
          rows_(SampleIndices(sampled_.height, region.y, region.height, ReversesRows(orientation))),
          column_offsets_(
              SampleIndices(sampled_.width, region.x, region.width, ReversesColumns(orientation))),
          left_(static_cast<std::size_t>(canvas_size.width - size.width) / 2),
          top_((canvas_size.height - size.height) / 2),
          canvas_height_(canvas_size.height),
          canvas_(canvas),
          row_(static_cast<std::size_t>(canvas_size.width) * 3),
          encoder_(canvas_size.width, canvas_size.height, quality) {
        for (std::int32_t& offset : column_offsets_) offset *= pixel_size;
        if (turned_) sampled_pixels_.resize(static_cast<std::size_t>(sampled_.width) * sampled_.height * 3);
        FillRowWithCanvas();
        for (std::int32_t y = 0; y < top_; ++y) encoder_.WriteRow(row_.data());
    }

    // Takes source row `source_y` (rows arrive in order) into every target row that samples it.
    void Take(std::int32_t source_y, const JSAMPLE* source, DecodedFormat format,
              const JSAMPLE* gray_levels) {
        if (next_ >= rows_.size() || rows_[next_] != source_y) return;
        if (turned_) {
            const std::size_t row_bytes = static_cast<std::size_t>(sampled_.width) * 3;
            std::uint8_t* first = sampled_pixels_.data() + next_ * row_bytes;
            SampleRow(source, column_offsets_, format, gray_levels, first);
            for (++next_; next_ < rows_.size() && rows_[next_] == source_y; ++next_)
                std::copy_n(first, row_bytes, sampled_pixels_.data() + next_ * row_bytes);
            return;
        }
        SampleRow(source, column_offsets_, format, gray_levels, row_.data() + left_ * 3);
        for (; next_ < rows_.size() && rows_[next_] == source_y; ++next_) encoder_.WriteRow(row_.data());
    }

    // Marks the source rows and columns this image samples.
    void MarkWanted(std::vector<bool>& rows, std::vector<bool>& columns, std::int32_t pixel_size) const {
        for (const std::int32_t row : rows_) rows[static_cast<std::size_t>(row)] = true;
        for (const std::int32_t offset : column_offsets_)
            columns[static_cast<std::size_t>(offset / pixel_size)] = true;
    }

    std::string Finish() {
        if (turned_) WriteTurnedRows();
        FillRowWithCanvas();
        for (std::int32_t y = top_ + size_.height; y < canvas_height_; ++y) encoder_.WriteRow(row_.data());
        return encoder_.Finish();
    }

  private:
    // The stored rows (columns) sampled, so that the turned image takes exactly the pixels that nearest-pixel
    // scaling of the upright photo would take: counted from the far end where the turn reverses the axis.
    // Still never decreasing, so the rows can be taken as they pass. `first` and `source_count` give the
    // sampled stretch of the stored axis.
    static std::vector<std::int32_t> SampleIndices(std::int32_t count, std::int32_t first,
                                                   std::int32_t source_count, bool reversed) {
        std::vector<std::int32_t> indices = NearestSampleIndices(count, source_count);
        if (reversed) {
            std::reverse(indices.begin(), indices.end());
            for (std::int32_t& index : indices) index = source_count - 1 - index;
        }
        for (std::int32_t& index : indices) index += first;
        return indices;
    }

    void WriteTurnedRows() {
        std::uint8_t* target = row_.data() + left_ * 3;
        for (std::int32_t y = 0; y < size_.height; ++y) {
            UprightRow(sampled_pixels_.data(), sampled_.width, sampled_.height, orientation_, y, target);
            encoder_.WriteRow(row_.data());
        }
    }

    void FillRowWithCanvas() {
        for (std::size_t i = 0; i < row_.size(); i += 3) {
            row_[i] = canvas_.red;
            row_[i + 1] = canvas_.green;
            row_[i + 2] = canvas_.blue;
        }
    }

    bool turned_;
    int orientation_;
    FittedSize size_;                           // as shown
    FittedSize sampled_;                        // as stored: `size_` before the turn
    std::vector<std::int32_t> rows_;            // source row of each sampled row, never decreasing
    std::vector<std::int32_t> column_offsets_;  // byte offset in a decoded row of each sampled column
    std::size_t next_ = 0;                      // next sampled row to produce
    std::size_t left_;
    std::int32_t top_;
    std::int32_t canvas_height_;
    RgbColor canvas_;
    std::vector<std::uint8_t> row_;  // one row of the canvas (or of the whole image, when it has no margin)
    std::vector<std::uint8_t> sampled_pixels_;  // the sampled image of a photo to be turned
    JpegEncoder encoder_;
};

}  // namespace

void CheckJpegSide(std::int32_t side) {
    if (side < 1 || side > kLargestJpegSide) {
        throw Failure(Cz("Velikost obrázku ") + std::to_string(side) +
                      Cz(" bodů je mimo rozsah, který dovoluje formát JPEG (1 až 65500)."));
    }
}

bool SwapsSides(int orientation) {
    return orientation >= 5 && orientation <= 8;
}

std::int32_t HighDensitySide(std::int32_t side, std::int32_t available) {
    if (static_cast<std::int64_t>(available) * 2 < static_cast<std::int64_t>(side) * 3) return 0;
    return static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{side} * 2, available));
}

DerivedPhoto DerivePhoto(const std::filesystem::path& source, const DerivationParams& params, int orientation,
                         PixelDecoding decoding, const DecodeControl* control) {
    CheckJpegSide(params.large_side);
    CheckJpegSide(params.thumbnail_side);

    const std::int64_t seen_ns = NowNanoseconds();
    JpegDecoder decoder(source, control);
    jpeg_decompress_struct& cinfo = decoder.cinfo();
    const DecodedFormat format = ConfigureDecoding(cinfo);
    const std::int32_t width = decoder.width();
    const std::int32_t height = decoder.height();

    // A photo to be turned is fitted by its upright sides.
    const std::int32_t shown_width = SwapsSides(orientation) ? height : width;
    const std::int32_t shown_height = SwapsSides(orientation) ? width : height;
    DerivedPhoto photo;
    photo.source = decoder.source_identity();
    photo.source_seen_ns = seen_ns;
    const std::int32_t longer = std::max(width, height);
    photo.large_size =
        FitSize(shown_width, shown_height,
                params.enlarge_small_photos ? params.large_side : std::min(params.large_side, longer));

    const bool sparse = decoding == PixelDecoding::kWantedPixels && format == DecodedFormat::kRgb &&
                        PrepareSparseDecoding(cinfo);
    decoder.Start();
    const auto pixel_size = sparse ? std::int32_t{3} : static_cast<std::int32_t>(cinfo.output_components);
    const JSAMPLE* gray_levels = GrayLevels(cinfo, format);

    // Every image is made as the source rows pass, so the decoded photo is never held whole: memory stays at
    // a few rows, whatever the size of the photo (plus the small sampled images of a photo to be turned).
    const SourceRegion whole{0, 0, width, height};
    const std::int32_t shorter = std::min(width, height);
    // The centred square of the upright photo, its odd pixel of margin left over at the far side; where the
    // turn reverses a stored axis, that side is the near one of the stored photo.
    const auto margin = [shorter](std::int32_t side, bool reversed) {
        return reversed ? side - shorter - (side - shorter) / 2 : (side - shorter) / 2;
    };
    const SourceRegion square{margin(width, ReversesColumns(orientation)),
                              margin(height, ReversesRows(orientation)), shorter, shorter};
    const bool cropped = params.thumbnail_shape == ThumbnailShape::kCentreCropped;
    const RgbColor canvas = ColorFromValue(params.canvas_color);
    std::deque<RowSampler> samplers;  // the encoders stay where they are made
    samplers.emplace_back(whole, pixel_size, photo.large_size, photo.large_size, RgbColor{},
                          params.large_quality, orientation);
    const std::int32_t thumbnail_side = params.thumbnail_side;
    if (cropped) {
        samplers.emplace_back(square, pixel_size, FittedSize{thumbnail_side, thumbnail_side},
                              FittedSize{thumbnail_side, thumbnail_side}, canvas, params.thumbnail_quality,
                              orientation);
    } else {
        samplers.emplace_back(whole, pixel_size, FitSize(shown_width, shown_height, thumbnail_side),
                              FittedSize{thumbnail_side, thumbnail_side}, canvas, params.thumbnail_quality,
                              orientation);
    }
    std::size_t large_2x = 0, thumbnail_2x = 0;  // index into `samplers`; 0: not made
    if (params.high_density) {
        if (const std::int32_t side = HighDensitySide(params.large_side, std::max(width, height)); side > 0) {
            photo.large_2x_size = FitSize(shown_width, shown_height, side);
            large_2x = samplers.size();
            samplers.emplace_back(whole, pixel_size, photo.large_2x_size, photo.large_2x_size, RgbColor{},
                                  params.large_quality, orientation);
        }
        const std::int32_t available = cropped ? shorter : std::max(width, height);
        if (const std::int32_t side = HighDensitySide(thumbnail_side, available); side > 0) {
            photo.thumbnail_2x_side = side;
            thumbnail_2x = samplers.size();
            const FittedSize shown =
                cropped ? FittedSize{side, side} : FitSize(shown_width, shown_height, side);
            samplers.emplace_back(cropped ? square : whole, pixel_size, shown, FittedSize{side, side}, canvas,
                                  params.thumbnail_quality, orientation);
        }
    }

    if (sparse) {
        // Only the pixels the images sample are colour-converted.
        std::vector<bool> wanted_rows(static_cast<std::size_t>(height));
        std::vector<bool> column_wanted(static_cast<std::size_t>(width));
        for (const RowSampler& sampler : samplers) sampler.MarkWanted(wanted_rows, column_wanted, pixel_size);
        std::vector<std::int32_t> wanted_columns;
        for (std::int32_t x = 0; x < width; ++x)
            if (column_wanted[static_cast<std::size_t>(x)]) wanted_columns.push_back(x);
        ReadWantedPixels(decoder, wanted_rows, wanted_columns, [&](std::int32_t y, const std::uint8_t* row) {
            for (RowSampler& sampler : samplers) sampler.Take(y, row, format, gray_levels);
        });
    } else {
        const auto row_bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(pixel_size);
        std::vector<JSAMPLE> chunk(row_bytes * kRowsPerRead);
        std::vector<JSAMPROW> chunk_rows(kRowsPerRead);
        for (std::size_t i = 0; i < chunk_rows.size(); ++i) chunk_rows[i] = chunk.data() + i * row_bytes;
        for (std::int32_t y = 0; y < height;) {
            const std::int32_t read = decoder.ReadRows(chunk_rows.data(), kRowsPerRead);
            if (read <= 0)  // a file never suspends; be safe
                throw DamagedPhoto(PathForMessage(source.filename()) + ": Premature end of JPEG file");
            for (std::int32_t i = 0; i < read; ++i, ++y)
                for (RowSampler& sampler : samplers) sampler.Take(y, chunk_rows[i], format, gray_levels);
        }
    }
    decoder.Finish();
    photo.warning = decoder.warning();

    photo.large_jpeg = samplers[0].Finish();
    photo.thumbnail_jpeg = samplers[1].Finish();
    if (large_2x != 0) photo.large_2x_jpeg = samplers[large_2x].Finish();
    if (thumbnail_2x != 0) photo.thumbnail_2x_jpeg = samplers[thumbnail_2x].Finish();
    return photo;
}

}  // namespace lumadrin
