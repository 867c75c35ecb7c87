/*
 * Reads a photo's EXIF orientation from the walked tag list, taking the first image-directory
 * Orientation entry and giving 1 for anything that cannot be used.
 */
#include "exif/photo_orientation.h"

#include "exif/image_metadata.h"
#include "platform/regional.h"

namespace lumadrin {
namespace {

constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kShortFormat = 3;

}  // namespace

int OrientationOf(const ImageMetadata& metadata) {
    if (!metadata.ExifFound() || !metadata.ExifInfo) return 1;
    const ExifData& exif = *metadata.ExifInfo;
    for (const TagEntry& entry : exif.Tags) {
        // The image directory's own entry: a maker note's tag of the same name means something else.
        if (entry.TagId != kOrientationTag || entry.FromMakerNote != 0) continue;
        // The first matching entry decides: an entry that is not a SHORT of at least two bytes
        // yields 1 without looking at later entries.
        if (entry.FormatCode != kShortFormat || entry.RawBytes.size() < 2) return 1;
        const std::int32_t value =
            BytesToInteger(std::string_view(entry.RawBytes).substr(0, 2), exif.BigEndian);
        return value >= 1 && value <= 8 ? value : 1;
    }
    return 1;
}

int PhotoOrientation(const std::filesystem::path& photo) {
    // The tag-list level is needed because OrientationOf reads Tags, which the value-texts level
    // does not fill.
    ImageMetadata metadata(kDetailTagList, CLocaleRegionalSettings());
    if (!metadata.LoadFromFile(photo)) return 1;
    return OrientationOf(metadata);
}

}  // namespace lumadrin
