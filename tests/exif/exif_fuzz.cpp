// libFuzzer target: the EXIF reader over untrusted bytes, then the summary built from what it found.
// The first byte chooses the file kind and the detail level; the rest is the file's content.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "exif/image_metadata.h"
#include "settings/text_helpers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lumadrin;
    if (size == 0) return 0;
    static constexpr const char* kNames[] = {"photo.jpg", "scan.tif"};
    const std::uint8_t choice = data[0];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    RegionalSettings regional = CLocaleRegionalSettings();
    if (choice & 4) regional.decimal_separator = ",";
    ImageMetadata reader((choice & 2) ? kDetailValueTexts : kDetailTagList, regional);
    reader.LoadFromBytes(bytes, kNames[choice & 1]);
    if (reader.ExifInfo) {
        const ExifData& info = *reader.ExifInfo;
        const ParsedString lines = SplitByChar('\r', info.SummaryText());
        volatile std::size_t sink = lines.size() + static_cast<std::size_t>(info.IndexOfTag("FNumber") + 1);
        for (const auto& entry : info.Tags) sink = sink + entry.ValueText.size() + entry.DisplayName.size();
        (void)sink;
    }
    return 0;
}
