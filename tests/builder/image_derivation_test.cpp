#include "builder/image_derivation.h"

#include <gtest/gtest.h>

#include <jpeglib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/cp1250.h"
#include "platform/error.h"
#include "support/jpeg_fixture.h"

namespace lumadrin {
namespace {

using test::Decode;
using test::Decoded;
using test::Encode;
using test::EncodeLikeGallery;
using test::EncodeOptions;
using test::Image;
using test::Solid;
using test::Texture;
using test::Upright;
using test::WithDeclaredSize;

// The plain nearest-pixel rule, a division per pixel.
Image ScaleReference(const Image& source, int width, int height) {
    Image scaled{width, height, 3, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* pixel = source.at(static_cast<int>(std::int64_t{x} * source.width / width),
                                                  static_cast<int>(std::int64_t{y} * source.height / height));
            scaled.pixels.insert(scaled.pixels.end(), pixel, pixel + 3);
        }
    }
    return scaled;
}

Image CanvasReference(const Image& scaled, int side, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    Image canvas = Solid(side, side, r, g, b);
    const int left = (side - scaled.width) / 2;
    const int top = (side - scaled.height) / 2;
    for (int y = 0; y < scaled.height; ++y) {
        for (int x = 0; x < scaled.width; ++x) {
            std::copy_n(scaled.at(x, y), 3, canvas.at(left + x, top + y));
        }
    }
    return canvas;
}

int Luma(const std::uint8_t* pixel) {
    return (299 * pixel[0] + 587 * pixel[1] + 114 * pixel[2]) / 1000;
}

class ImageDerivationTest : public testing::Test {
  protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        folder_ = std::filesystem::path(testing::TempDir()) / ("lumadrin_" + name);
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path WriteFile(const std::string& name, const std::string& bytes) {
        const std::filesystem::path path = folder_ / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    std::filesystem::path folder_;
};

struct FitCase {
    std::int32_t width, height, side;
    std::int32_t fitted_width, fitted_height;
};

TEST(FitSizeTest, WorkedSizes) {
    const FitCase cases[] = {
        {1200, 801, 600, 600, 400},  // 400.5: the tie goes to the even neighbour
        {1200, 803, 600, 600, 402},  // 401.5 likewise
        {2592, 1944, 600, 600, 450},
        {400, 300, 600, 600, 450},  // enlarged
        {1200, 801, 160, 160, 107},
        {300, 400, 160, 120, 160},
        {1000, 1000, 160, 160, 160},
        // The factor 160/192 as a double lies just above 5/6; the extended product is 12.5000000000000006 and
        // rounds up, where a double product would round to exactly 12.5 and then down to 12.
        {192, 15, 160, 160, 13},
        {1, 2000, 600, 1, 600},  // 0.3 would be nothing: a side is at least 1
        {2000, 1, 600, 600, 1},
    };
    for (const FitCase& c : cases) {
        const FittedSize fitted = FitSize(c.width, c.height, c.side);
        EXPECT_EQ(fitted.width, c.fitted_width) << c.width << "x" << c.height << " to " << c.side;
        EXPECT_EQ(fitted.height, c.fitted_height) << c.width << "x" << c.height << " to " << c.side;
    }
}

// The files that scaling the whole decoded (and upright) photo with the plain rule and encoding it give.
void ExpectMatchesReference(const DerivedPhoto& photo, const Image& decoded, const DerivationParams& params) {
    const FittedSize large = FitSize(decoded.width, decoded.height, params.large_side);
    const FittedSize small = FitSize(decoded.width, decoded.height, params.thumbnail_side);
    const auto color = static_cast<std::uint32_t>(params.canvas_color);
    const Image canvas =
        CanvasReference(ScaleReference(decoded, small.width, small.height), params.thumbnail_side,
                        color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    EXPECT_EQ(photo.large_size.width, large.width);
    EXPECT_EQ(photo.large_size.height, large.height);
    EXPECT_TRUE(photo.large_jpeg ==
                EncodeLikeGallery(ScaleReference(decoded, large.width, large.height), params.large_quality));
    EXPECT_TRUE(photo.thumbnail_jpeg == EncodeLikeGallery(canvas, params.thumbnail_quality));
}

// Photos stored sideways or mirrored come out upright: exactly the files that turning the whole decoded photo
// upright, then scaling it with the plain rule and encoding it would give. Sizes are fitted to the upright
// sides.
TEST_F(ImageDerivationTest, TurnedPhotosMatchTheUprightReference) {
    struct Case {
        const char* name;
        Image source;
        DerivationParams params;
    } cases[] = {
        {"shrink", Texture(61, 37, 3), {40, 24, 75, 85, 0x804000}},
        {"enlarge", Texture(13, 9, 3), {50, 30, 80, 90, 0x00FF00}},
        {"gray", Texture(29, 44, 1), {35, 20, 75, 85, 0x123456}},
    };
    for (const Case& c : cases) {
        const std::string source_bytes = Encode(c.source);
        const auto path = WriteFile(std::string(c.name) + ".jpg", source_bytes);
        const Image decoded = Decode(source_bytes, /*like_gallery=*/true).image;
        for (int orientation = 0; orientation <= 9; ++orientation) {  // 0 and 9 are no orientation: as stored
            SCOPED_TRACE(std::string(c.name) + " orientation " + std::to_string(orientation));
            const DerivedPhoto photo = DerivePhoto(path, c.params, orientation);

            EXPECT_EQ(SwapsSides(orientation), orientation >= 5 && orientation <= 8);
            ExpectMatchesReference(photo, Upright(decoded, orientation), c.params);
        }
    }
}

// The centred square of a picture, its odd pixel of margin at the right or bottom.
Image CentreSquare(const Image& picture) {
    const int side = std::min(picture.width, picture.height);
    const int left = (picture.width - side) / 2;
    const int top = (picture.height - side) / 2;
    Image square{side, side, 3, {}};
    for (int y = 0; y < side; ++y) {
        const std::uint8_t* row = picture.at(left, top + y);
        square.pixels.insert(square.pixels.end(), row, row + side * 3);
    }
    return square;
}

TEST(HighDensitySideTest, TwiceTheSideOrAllThePhotoHasFromOneAndAHalfTimes) {
    const struct {
        std::int32_t side, available, expected;
    } cases[] = {{600, 4000, 1200}, {600, 1200, 1200}, {600, 1000, 1000}, {600, 900, 900},
                 {600, 899, 0},     {600, 600, 0},     {600, 100, 0},     {160, 240, 240}};
    for (const auto& c : cases)
        EXPECT_EQ(HighDensitySide(c.side, c.available), c.expected) << c.side << " of " << c.available;
}

// The modern look's images come from the same one decode: the large image is the classic one, the thumbnail
// the scaled centred square of the upright photo, and the high-density images the same at twice the side
// where the photo has the pixels; all exactly what scaling the whole decoded photo gives.
TEST_F(ImageDerivationTest, ModernImagesMatchTheUprightReference) {
    struct Case {
        const char* name;
        Image source;
        DerivationParams params;
        bool large_2x, thumbnail_2x;
    } cases[] = {
        {"both", Texture(101, 62, 3), {40, 20, 75, 85, 0x804000}, true, true},
        {"odd margin", Texture(96, 33, 3), {30, 12, 80, 90, 0}, true, true},
        {"gray", Texture(70, 45, 1), {40, 20, 75, 85, 0}, true, true},
        {"too small", Texture(50, 25, 3), {40, 20, 75, 85, 0}, false, false},
        {"thin", Texture(200, 12, 3), {40, 10, 75, 85, 0}, true, false},
    };
    for (Case& c : cases) {
        c.params.thumbnail_shape = ThumbnailShape::kCentreCropped;
        c.params.high_density = true;
        const std::string source_bytes = Encode(c.source);
        const auto path = WriteFile(std::string(c.name) + ".jpg", source_bytes);
        const Image decoded = Decode(source_bytes, /*like_gallery=*/true).image;
        for (int orientation : {1, 2, 3, 6, 7, 8}) {
            SCOPED_TRACE(std::string(c.name) + " orientation " + std::to_string(orientation));
            const Image upright = Upright(decoded, orientation);
            const DerivedPhoto photo = DerivePhoto(path, c.params, orientation);
            DerivationParams classic = c.params;
            classic.thumbnail_shape = ThumbnailShape::kFittedOnCanvas;
            classic.high_density = false;
            EXPECT_TRUE(photo.large_jpeg == DerivePhoto(path, classic, orientation).large_jpeg);

            const Image square = CentreSquare(upright);
            const int side = c.params.thumbnail_side;
            EXPECT_TRUE(photo.thumbnail_jpeg ==
                        EncodeLikeGallery(ScaleReference(square, side, side), c.params.thumbnail_quality));
            ASSERT_EQ(!photo.large_2x_jpeg.empty(), c.large_2x);
            ASSERT_EQ(!photo.thumbnail_2x_jpeg.empty(), c.thumbnail_2x);
            if (c.large_2x) {
                const FittedSize size =
                    FitSize(upright.width, upright.height,
                            HighDensitySide(c.params.large_side, std::max(upright.width, upright.height)));
                EXPECT_EQ(photo.large_2x_size.width, size.width);
                EXPECT_EQ(photo.large_2x_size.height, size.height);
                EXPECT_TRUE(photo.large_2x_jpeg ==
                            EncodeLikeGallery(ScaleReference(upright, size.width, size.height),
                                              c.params.large_quality));
            } else {
                EXPECT_EQ(photo.large_2x_size.width, 0);
            }
            if (c.thumbnail_2x) {
                const int side_2x = HighDensitySide(side, square.width);
                EXPECT_EQ(photo.thumbnail_2x_side, side_2x);
                EXPECT_TRUE(
                    photo.thumbnail_2x_jpeg ==
                    EncodeLikeGallery(ScaleReference(square, side_2x, side_2x), c.params.thumbnail_quality));
            } else {
                EXPECT_EQ(photo.thumbnail_2x_side, 0);
            }
        }
    }
}

// The modern look never enlarges: a photo with fewer pixels than the large image size keeps its own size,
// sampled pixel for pixel; one with more is fitted as in the classic look, which enlarges small photos.
TEST_F(ImageDerivationTest, ModernLargeImageIsNeverLargerThanThePhoto) {
    const struct {
        int width, height, orientation;
        FittedSize kept, classic;
    } cases[] = {{50, 25, 1, {50, 25}, {60, 30}},
                 {25, 50, 1, {25, 50}, {30, 60}},
                 {50, 25, 6, {25, 50}, {30, 60}},
                 {60, 40, 1, {60, 40}, {60, 40}},
                 {90, 45, 1, {60, 30}, {60, 30}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " turned " +
                     std::to_string(c.orientation));
        const std::string bytes = Encode(Texture(c.width, c.height, 3));
        const auto path = WriteFile("small.jpg", bytes);
        DerivationParams params{60, 20, 75, 85, 0};
        const DerivedPhoto classic = DerivePhoto(path, params, c.orientation);
        EXPECT_EQ(classic.large_size.width, c.classic.width);
        EXPECT_EQ(classic.large_size.height, c.classic.height);
        params.enlarge_small_photos = false;
        const DerivedPhoto kept = DerivePhoto(path, params, c.orientation);
        EXPECT_EQ(kept.large_size.width, c.kept.width);
        EXPECT_EQ(kept.large_size.height, c.kept.height);
        const Image upright = Upright(Decode(bytes, /*like_gallery=*/true).image, c.orientation);
        EXPECT_TRUE(kept.large_jpeg ==
                    EncodeLikeGallery(ScaleReference(upright, c.kept.width, c.kept.height), 75));
    }
}

struct ReferenceCase {
    const char* name;
    Image source;
    EncodeOptions options;
    DerivationParams params;
};

// The streaming derivation must give exactly the files that decoding the whole photo, scaling it with the
// plain rule and encoding the results would give.
TEST_F(ImageDerivationTest, MatchesWholePictureReference) {
    const ReferenceCase cases[] = {
        {"odd_shrink", Texture(333, 217, 3), {}, {120, 50, 75, 85, 0x804000}},
        {"enlarge", Texture(400, 300, 3), {.comment = true}, {600, 160, 80, 90, 0x00FF00}},
        {"progressive_portrait", Texture(250, 401, 3), {.progressive = true}, {300, 64, 75, 85, 0x123456}},
        {"gray", Texture(301, 199, 1), {}, {200, 96, 75, 85, 0x804000}},
        {"gray_progressive_enlarge", Texture(41, 67, 1), {.progressive = true}, {150, 90, 70, 95, 0}},
        {"one_pixel", Texture(1, 1, 3), {}, {17, 8, 75, 85, 0xFFFFFF}},
        {"thin", Texture(3, 500, 3), {}, {100, 40, 75, 85, 0x804000}},
        // Every chroma sampling, at widths and heights that end mid-block and where the chroma is only a
        // few samples wide (two or less: libjpeg replicates instead of interpolating).
        {"sampled_422", Texture(333, 217, 3), {.luma_h = 2, .luma_v = 1}, {120, 50, 75, 85, 0x804000}},
        {"sampled_444", Texture(97, 61, 3), {.luma_h = 1, .luma_v = 1}, {60, 40, 75, 85, 0x804000}},
        {"sampled_440", Texture(97, 61, 3), {.luma_h = 1, .luma_v = 2}, {60, 40, 75, 85, 0x804000}},
        {"sampled_420_enlarge_odd", Texture(35, 33, 3), {.progressive = true}, {100, 70, 75, 85, 0x804000}},
        {"sampled_422_enlarge", Texture(37, 18, 3), {.luma_h = 2, .luma_v = 1}, {90, 40, 75, 85, 0}},
        {"chroma_three_wide", Texture(5, 40, 3), {}, {30, 20, 75, 85, 0x804000}},
        {"chroma_two_wide", Texture(4, 40, 3), {}, {30, 20, 75, 85, 0x804000}},
        {"chroma_one_high", Texture(40, 2, 3), {}, {30, 20, 75, 85, 0x804000}},
        {"tall_420", Texture(21, 300, 3), {}, {200, 60, 75, 85, 0x804000}},
        // libjpeg warns about an unknown JFIF revision, but nothing is damaged: no failure.
        {"jfif_revision_3", Texture(64, 48, 3), {.jfif_major = 3}, {48, 32, 75, 85, 0x804000}},
    };
    for (const ReferenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string source_bytes = Encode(c.source, c.options);
        const auto path = WriteFile(std::string(c.name) + ".jpg", source_bytes);

        const DerivedPhoto photo = DerivePhoto(path, c.params);

        ExpectMatchesReference(photo, Decode(source_bytes, /*like_gallery=*/true).image, c.params);

        const DerivedPhoto again = DerivePhoto(path, c.params);
        EXPECT_TRUE(again.large_jpeg == photo.large_jpeg && again.thumbnail_jpeg == photo.thumbnail_jpeg);
        // Colour-converting only the sampled pixels gives what libjpeg's conversion of every pixel gives.
        for (int orientation : {1, 6, 7}) {
            const DerivedPhoto every = DerivePhoto(path, c.params, orientation, PixelDecoding::kEveryPixel);
            const DerivedPhoto wanted = DerivePhoto(path, c.params, orientation);
            EXPECT_TRUE(every.large_jpeg == wanted.large_jpeg &&
                        every.thumbnail_jpeg == wanted.thumbnail_jpeg)
                << "orientation " << orientation;
        }
    }
}

TEST_F(ImageDerivationTest, OutputsAreThreeChannelJfifFilesOfTheFittedSizes) {
    const auto path = WriteFile("p.jpg", Encode(Texture(300, 400, 1)));
    const DerivedPhoto photo = DerivePhoto(path, {.large_side = 500, .thumbnail_side = 160});
    for (const auto& [bytes, width, height] :
         {std::tuple{&photo.large_jpeg, 375, 500}, std::tuple{&photo.thumbnail_jpeg, 160, 160}}) {
        const Decoded decoded = Decode(*bytes);
        EXPECT_EQ(decoded.image.width, width);
        EXPECT_EQ(decoded.image.height, height);
        EXPECT_EQ(decoded.color_space, JCS_YCbCr);
        EXPECT_TRUE(decoded.jfif);
        EXPECT_EQ(decoded.density_unit, 0);
        EXPECT_EQ(decoded.x_density, 1);
        EXPECT_EQ(decoded.y_density, 1);
    }
    // A gray photo stays gray in its colour file.
    const Image large = Decode(photo.large_jpeg).image;
    for (std::size_t i = 0; i < large.pixels.size(); i += 3) {
        ASSERT_NEAR(large.pixels[i], large.pixels[i + 1], 2) << "pixel " << i / 3;
        ASSERT_NEAR(large.pixels[i + 1], large.pixels[i + 2], 2) << "pixel " << i / 3;
    }
}

struct MarginCase {
    int width, height;
    int before, after;  // canvas-coloured rows (landscape) or columns (portrait) on either side
    bool vertical;      // margins above and below
};

TEST_F(ImageDerivationTest, ThumbnailSitsCentredOnTheCanvasColour) {
    const MarginCase cases[] = {
        {1200, 801, 26, 27, true},  // an odd margin leaves its extra row at the bottom
        {300, 400, 20, 20, false},
        {1000, 1000, 0, 0, true},
    };
    for (const MarginCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const auto path = WriteFile("white.jpg", Encode(Solid(c.width, c.height, 255, 255, 255)));
        const DerivedPhoto photo = DerivePhoto(
            path,
            {.large_side = 600, .thumbnail_side = 160, .thumbnail_quality = 100, .canvas_color = 0x804000});
        const Image thumbnail = Decode(photo.thumbnail_jpeg).image;
        ASSERT_EQ(thumbnail.width, 160);
        ASSERT_EQ(thumbnail.height, 160);
        // Luma tells the white photo (255) from the canvas (about 52), whatever chroma does at the edges.
        for (int i = 0; i < 160; ++i) {
            const std::uint8_t* pixel = c.vertical ? thumbnail.at(80, i) : thumbnail.at(i, 80);
            const bool canvas = i < c.before || i >= 160 - c.after;
            EXPECT_EQ(Luma(pixel) < 150, canvas) << "at " << i;
        }
        if (c.before > 0) {
            // 0x804000 is read with red in the lowest byte: #004080.
            const std::uint8_t* pixel = thumbnail.at(5, 5);
            EXPECT_NEAR(pixel[0], 0x00, 3);
            EXPECT_NEAR(pixel[1], 0x40, 3);
            EXPECT_NEAR(pixel[2], 0x80, 3);
        }
    }
}

TEST_F(ImageDerivationTest, QualityZeroActsAsOne) {
    const auto path = WriteFile("q.jpg", Encode(Texture(200, 150, 3)));
    const auto with = [&](int quality) {
        return DerivePhoto(path, {.large_side = 120,
                                  .thumbnail_side = 60,
                                  .large_quality = quality,
                                  .thumbnail_quality = quality});
    };
    const DerivedPhoto zero = with(0), one = with(1), two = with(2);
    EXPECT_TRUE(zero.large_jpeg == one.large_jpeg);
    EXPECT_TRUE(zero.thumbnail_jpeg == one.thumbnail_jpeg);
    EXPECT_FALSE(two.large_jpeg == one.large_jpeg);  // the quality does reach the encoder
}

// Print files: inks are converted to RGB (inverted as Adobe's applications write them, with their marker,
// which libjpeg writes for CMYK as well).
TEST_F(ImageDerivationTest, CmykPhotoBecomesRgb) {
    Image cmyk{64, 32, 4, {}};
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Left: red ink-free shares (C 0, M 100 %, Y 100 %). Right: 40 % paper under black only.
            const std::uint8_t left[] = {255, 0, 0, 255}, right[] = {255, 255, 255, 102};
            const std::uint8_t* pixel = x < 32 ? left : right;
            cmyk.pixels.insert(cmyk.pixels.end(), pixel, pixel + 4);
        }
    }
    const auto path = WriteFile("cmyk.jpg", Encode(cmyk, {.quality = 100}));
    const Image large = Decode(DerivePhoto(path, {.large_side = 64, .large_quality = 100}).large_jpeg).image;
    const std::uint8_t* red = large.at(8, 16);
    const std::uint8_t* gray = large.at(56, 16);
    EXPECT_NEAR(red[0], 255, 8);
    EXPECT_NEAR(red[1], 0, 8);
    EXPECT_NEAR(red[2], 0, 8);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(gray[c], 102, 8);
}

struct FailureCase {
    const char* name;
    std::string bytes;                 // written to the file, unless the file is missing
    bool missing;                      // no file at all
    std::vector<std::string> message;  // parts the message must hold
    std::string last_part = {};        // and how it ends
};

TEST_F(ImageDerivationTest, UnreadablePhotosFailWithTheReason) {
    const std::string good = Encode(Texture(160, 120, 3));
    const std::string progressive = Encode(Texture(160, 120, 3), {.progressive = true});
    std::string corrupt = good;
    // Garbage across the middle of the entropy-coded data.
    for (std::size_t i = corrupt.size() / 2; i < corrupt.size() / 2 + 64; ++i) corrupt[i] = '\xFF';
    const FailureCase cases[] = {
        {"missing.jpg",
         "",
         true,
         {Cz("Soubor "), "missing.jpg", Cz(" nelze otevřít: "), SystemErrorText(ENOENT)}},
        {"empty.jpg", "", false, {"Empty input file"}},
        {"text.jpg", "\x89PNG\r\n\x1a\n", false, {"Not a JPEG file: starts with 0x89 0x50"}},
        {"truncated.jpg", good.substr(0, good.size() * 3 / 5), false, {"Premature end of JPEG file"}},
        {"corrupt.jpg", corrupt, false, {"corrupt.jpg: Corrupt JPEG data"}},
        // 65000 x 65000 progressive would need some 12 GiB of coefficients before its first row: refused
        // from the header, before libjpeg allocates anything.
        {"Obří.jpg",
         WithDeclaredSize(progressive, 65000, 65000),
         false,
         {Cz("Obří.jpg: fotografie udává rozměr 65000 x 65000 bodů"), "12"},
         Cz("povolený 1 GiB")},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path path = c.missing ? folder_ / c.name : WriteFile(c.name, c.bytes);
        try {
            DerivePhoto(path, {});
            ADD_FAILURE() << "no failure";
        } catch (const Failure& failure) {
            for (const std::string& part : c.message)
                EXPECT_NE(std::string(failure.what()).find(part), std::string::npos) << failure.what();
            EXPECT_TRUE(std::string(failure.what()).ends_with(c.last_part + ".") || c.last_part.empty())
                << failure.what();
        }
    }
    // A folder, and a pipe that would block whoever opens it for reading, by a photo's name.
    std::filesystem::create_directory(folder_ / "folder.jpg");
    EXPECT_THROW(DerivePhoto(folder_ / "folder.jpg", {}), Failure);
    ASSERT_EQ(mkfifo((folder_ / "pipe.jpg").c_str(), 0600), 0);
    try {
        DerivePhoto(folder_ / "pipe.jpg", {});
        ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
        EXPECT_NE(std::string(failure.what()).find(Cz("Není to obyčejný soubor")), std::string::npos)
            << failure.what();
    }
}

// The memory budget refuses only what no camera makes: a 24-megapixel progressive photo and a baseline one of
// any size (decoded row by row) get past it and fail only on their missing data.
TEST_F(ImageDerivationTest, TheMemoryBudgetLeavesRealPhotosAlone) {
    const std::string progressive = Encode(Texture(64, 48, 3), {.progressive = true});
    const std::string baseline = Encode(Texture(64, 48, 3));
    for (const auto& [name, bytes] : {std::pair{"24mp.jpg", WithDeclaredSize(progressive, 6000, 4000)},
                                      std::pair{"wide.jpg", WithDeclaredSize(baseline, 65000, 65000)}}) {
        try {
            DerivePhoto(WriteFile(name, bytes), {});
            ADD_FAILURE() << name << ": no failure";
        } catch (const Failure& failure) {
            EXPECT_EQ(std::string(failure.what()).find("GiB"), std::string::npos) << failure.what();
            EXPECT_TRUE(std::string(failure.what()).starts_with(std::string(name) + ": ")) << failure.what();
        }
    }
}

TEST_F(ImageDerivationTest, SidesBeyondTheJpegLimitFailClearly) {
    const auto path = WriteFile("p.jpg", Encode(Texture(40, 30, 3)));
    for (const DerivationParams& params :
         {DerivationParams{.large_side = 65501}, DerivationParams{.large_side = 0},
          DerivationParams{.thumbnail_side = 100000}}) {
        try {
            DerivePhoto(path, params);
            ADD_FAILURE() << "no failure for " << params.large_side << "/" << params.thumbnail_side;
        } catch (const Failure& failure) {
            EXPECT_NE(std::string(failure.what()).find("65500"), std::string::npos) << failure.what();
        }
    }
}

}  // namespace
}  // namespace lumadrin
