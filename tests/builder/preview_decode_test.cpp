#include "builder/preview_decode.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "builder/image_derivation.h"
#include "exif/exif_fixture.h"
#include "platform/error.h"
#include "support/jpeg_fixture.h"
#include "support/test_support.h"

namespace lumadrin {
namespace {

using test::Decode;
using test::Encode;
using test::Image;
using test::ScratchFolder;
using test::Texture;
using test::WriteFile;

struct BoxCase {
    const char* name;
    Image source;
    std::int32_t box_width, box_height;
    unsigned scale;  // the eighths libjpeg must decode at
    std::int32_t decoded_width, decoded_height;
};

// The smallest of libjpeg's scales that still covers the fitted size, and exactly the rows the build decodes
// (its IDCT, its dithered gray levels) at that scale.
TEST(PreviewDecodeTest, DecodesAtTheSmallestCoveringScaleAsTheBuildDoes) {
    const BoxCase cases[] = {
        {"colour_seven_eighths", Texture(800, 600, 3), 640, 480, 7, 700, 525},  // 6/8 would be 600 wide
        // Fitted 100 x 74: libjpeg rounds 799/8 up to 100, so 1/8 covers it.
        {"rounded_up_sides", Texture(799, 599, 3), 100, 100, 1, 100, 75},
        {"portrait_by_height", Texture(300, 800, 3), 640, 480, 5, 188, 500},
        {"gray_reduced", Texture(401, 203, 1), 160, 120, 4, 201, 102},
        {"gray_enlarged", Texture(64, 48, 1), 640, 480, 8, 64, 48},
    };
    ScratchFolder folder;
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = Encode(c.source);
        WriteFile(folder / "photo.jpg", bytes);

        const BoxPicture picture = DecodeForBox(folder / "photo.jpg", c.box_width, c.box_height);

        EXPECT_EQ(picture.photo_width, c.source.width);
        EXPECT_EQ(picture.photo_height, c.source.height);
        EXPECT_EQ(picture.width, c.decoded_width);
        EXPECT_EQ(picture.height, c.decoded_height);
        EXPECT_TRUE(picture.rgb == Decode(bytes, /*like_gallery=*/true, c.scale).image.pixels);
    }
}

// The windows show a photo upright when the gallery will: turned by its EXIF orientation, sizes swapped.
TEST(PreviewDecodeTest, UprightPreviewsTurnAsTheGalleryDoes) {
    using namespace fixture;
    ScratchFolder folder;
    for (int orientation : {1, 3, 6, 8}) {
        SCOPED_TRACE(orientation);
        const std::string bytes = EncodedJpeg(
            64, 48, {ExifSegment(Tiff(Ifd{}.Add(Short(0x0112, {static_cast<std::uint32_t>(orientation)}))))});
        WriteFile(folder / "photo.jpg", bytes);
        const Image stored = Decode(bytes, /*like_gallery=*/true).image;

        const BoxPicture as_stored = DecodeForBox(folder / "photo.jpg", 640, 480);
        EXPECT_TRUE(as_stored.rgb == stored.pixels);

        const BoxPicture upright = DecodeForBox(folder / "photo.jpg", 640, 480, /*upright=*/true);
        const Image expected = test::Upright(stored, orientation);
        EXPECT_EQ(upright.width, expected.width);
        EXPECT_EQ(upright.photo_width, expected.width);
        EXPECT_EQ(upright.photo_height, expected.height);
        EXPECT_TRUE(upright.rgb == expected.pixels);
    }
}

std::string FailureText(const std::function<void()>& call) {
    try {
        call();
    } catch (const Failure& failure) {
        return failure.what();
    }
    return "no failure";
}

// A photo that the build cannot read fails in the windows with the build's own message, also where the
// preview decodes only an eighth of it.
TEST(PreviewDecodeTest, UnreadablePhotosFailWithTheBuildsMessage) {
    const std::string good = Encode(Texture(640, 480, 3));
    std::string corrupt = good;
    for (std::size_t i = corrupt.size() / 2; i < corrupt.size() / 2 + 64; ++i) corrupt[i] = '\xFF';
    const struct {
        const char* name;
        std::string bytes;
        bool missing;
    } cases[] = {
        {"missing.jpg", "", true},
        {"text.jpg", "\x89PNG\r\n\x1a\n", false},
        {"truncated.jpg", good.substr(0, good.size() * 3 / 5), false},
        {"corrupt.jpg", corrupt, false},
    };
    ScratchFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = folder / c.name;
        if (!c.missing) WriteFile(path, c.bytes);
        const std::string build = FailureText([&] { DerivePhoto(path, {}); });
        EXPECT_NE(build, "no failure");
        EXPECT_EQ(FailureText([&] { DecodeForBox(path, 64, 48); }), build);
    }
}

}  // namespace
}  // namespace lumadrin
