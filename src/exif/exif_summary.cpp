// The summary of one image and the gallery's EXIF line composed from it.
#include "exif/exif_summary.h"

#include <array>

#include "exif/image_metadata.h"
#include "platform/cp1250.h"
#include "settings/text_helpers.h"

namespace lumadrin {
namespace {

// Summary lines are joined with CR LF, and no separator follows the last line.
constexpr std::string_view kLineEnd = "\r\n";

// Only '/' counts as a separator, so a path written with backslashes comes back whole.
std::string FileNameOf(std::string_view path) {
    auto slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// The value of a summary line as the EXIF line shows it: what follows the line's last colon, the line being
// cut to the 255 bytes of a parsed piece (with the line feed that starts every line after the first).
std::string ItemValue(std::string_view summary_label, const std::string& value) {
    // Example: label "FNumber: " with value "f/2.8" gives "\nFNumber: f/2.8", which is cut to
    // kMaxPieceLength bytes and then stripped through its last ':'. A value that contains a colon
    // itself, such as a time, also loses everything up to its own last colon.
    const std::string line = "\n" + std::string(summary_label) + value;
    return StripThroughLastChar(std::string_view(line).substr(0, ParsedString::kMaxPieceLength), ':');
}

// A line the summary writes only when its value is not empty.
std::string OptionalItemValue(std::string_view summary_label, const std::string& value) {
    return value.empty() ? std::string() : ItemValue(summary_label, value);
}

// ExposureTime is preferred and ShutterSpeedValue is the fallback, so the summary and the EXIF
// line draw from the same source.
std::string ExposureTimeText(const ExifData& info) {
    std::string exposure = info.ValueOfTag("ExposureTime");
    return exposure.empty() ? info.ValueOfTag("ShutterSpeedValue") : exposure;
}

struct ExifItem {
    // A member pointer to the item's on/off switch in the settings. GalleryExifText also compares
    // it against &GallerySettings::kamera to recognise the camera item.
    bool GallerySettings::*enabled;
    const char* label;  // UTF-8 in the source, Windows-1250 in the line
    // The item's value: the camera model as stored, the others as the summary shows them.
    std::string (*value)(const ExifData& info);
};

std::string DimensionsText(const ExifData& info) {
    return std::to_string(info.PixelWidth) + " x " + std::to_string(info.PixelHeight);
}

// Uses integer division: 1023 bytes show as 0k and 2048 bytes as 2k.
std::string FileSizeText(const ExifData& info) {
    return std::to_string(info.Container->ByteSize / 1024) + "k";
}

// Only bit 0 decides the answer: 0x10 gives No and 0x11 gives Yes.
std::string FlashText(const ExifData& info) {
    return (info.FlashValue & 1) ? "Yes" : "No";
}

// The items in the order of the line. A summary in its error form has none of the lines the values come
// from.
constexpr std::array<ExifItem, 7> kItems = {{
    {&GallerySettings::kamera, "Přístroj: ", [](const ExifData& info) { return info.CameraModel; }},
    {&GallerySettings::rozliseni,
     "Rozlišení: ", [](const ExifData& info) { return ItemValue("Dimensions: ", DimensionsText(info)); }},
    {&GallerySettings::velikost,
     "Velikost: ", [](const ExifData& info) { return ItemValue("File Size: ", FileSizeText(info)); }},
    {&GallerySettings::cas, "Čas: ",
     [](const ExifData& info) { return OptionalItemValue("Exposure Time: ", ExposureTimeText(info)); }},
    {&GallerySettings::clona, "Clona: ",
     [](const ExifData& info) { return OptionalItemValue("FNumber: ", info.ValueOfTag("FNumber")); }},
    {&GallerySettings::iso, "ISO: ",
     [](const ExifData& info) { return OptionalItemValue("ISO: ", info.ValueOfTag("ISOSpeedRatings")); }},
    {&GallerySettings::blesk,
     "Blesk: ", [](const ExifData& info) { return ItemValue("Flash: ", FlashText(info)); }},
}};

bool SummaryInErrorForm(const ExifData& info) {
    return info.Container->StatusText != "<none>";
}

}  // namespace

// Returns empty when no EXIF data was found, and only the file name and status in the error form.
// Otherwise the lines come in a fixed order. The Make (Model) line is always written, even as "
// ()" when both parts are empty.
std::string ExifData::SummaryText() const {
    const ImageMetadata& container = *Container;
    if (!container.ExifFound()) return {};
    const std::string file_name = FileNameOf(container.SourcePath);
    if (SummaryInErrorForm(*this))
        return "File Name: " + file_name + std::string(kLineEnd) + "Exif Error: " + container.StatusText;

    std::string text;
    auto line = [&text](std::string_view label, std::string_view value) {
        if (!text.empty()) text += kLineEnd;
        text += label;
        text += value;
    };
    const LocalDateTime& stamp = container.FileStamp;
    line("File Name: ", file_name);
    line("File Size: ", FileSizeText(*this));
    line("File Date: ", container.Regional.FormatShortDate(stamp.year, stamp.month, stamp.day));
    line("Photo Date: ", PhotoDateTime);
    line("Make (Model): ", CameraMake + " (" + CameraModel + ")");
    line("Dimensions: ", DimensionsText(*this));
    // Exposure, focal length, aperture and ISO come from the tag list, and each line is dropped
    // when its value is empty.
    if (DetailLevel == kDetailValueTexts || DetailLevel == kDetailTagList) {
        auto optional_line = [&line](std::string_view label, const std::string& value) {
            if (!value.empty()) line(label, value);
        };
        optional_line("Exposure Time: ", ExposureTimeText(*this));
        optional_line("Focal Length: ", ValueOfTag("FocalLength"));
        optional_line("FNumber: ", ValueOfTag("FNumber"));
        optional_line("ISO: ", ValueOfTag("ISOSpeedRatings"));
    }
    line("Flash: ", FlashText(*this));
    return text;
}

// The metadata is read at kDetailTagList, so the tag-list look-ups behind the items can find their
// tags.
std::string GalleryExifText(const GallerySettings& settings, const std::filesystem::path& photo,
                            bool link_form, const RegionalSettings& regional) {
    // The link form's leading ';' is returned even when the file cannot be read or has no EXIF
    // data.
    std::string result = link_form ? ";" : "";
    ImageMetadata reader(kDetailTagList, regional);
    if (!reader.LoadFromFile(photo) || !reader.ExifFound()) return result;

    const ExifData& info = *reader.ExifInfo;
    const bool error_form = SummaryInErrorForm(info);
    for (const auto& item : kItems) {
        if (!(settings.*item.enabled)) continue;
        result += Cz(item.label);
        // In the error form only the camera model is written, taken straight from CameraModel. The
        // other items keep their label and ';' but get no value, because the summary lines their
        // values come from are absent.
        if (item.enabled == &GallerySettings::kamera || !error_form) result += item.value(info);
        result += ";";
    }
    return result;
}

// Splits the line on ';' and skips empty pieces and pieces without a colon. This way the link
// form's leading ';' and the closing ';' of each item produce nothing.
std::vector<std::string> ExifItemsInWords(const std::string& exif_line) {
    const auto trimmed = [](std::string_view text) {
        const auto first = text.find_first_not_of(' ');
        if (first == std::string_view::npos) return std::string();
        return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
    };
    std::vector<std::string> items;
    for (std::size_t start = 0; start < exif_line.size();) {
        // A last item without a closing ';' is still taken, because find's npos is clamped to the
        // line's size.
        const std::size_t end = std::min(exif_line.find(';', start), exif_line.size());
        const std::string_view item = std::string_view(exif_line).substr(start, end - start);
        start = end + 1;
        const std::size_t colon = item.find(':');
        if (colon == std::string_view::npos) continue;
        std::string label = trimmed(item.substr(0, colon));
        std::string value = trimmed(item.substr(colon + 1));
        if (label.empty() || value.empty()) continue;
        // Labels are compared in their Windows-1250 form through Cz, because the EXIF line is
        // written in that encoding.
        if (label == Cz("Rozlišení")) {
            // A zero on either side means no dimensions were read, as in "0 x 0" or "640 x 0".
            if (value.starts_with("0 x ") || value.ends_with(" x 0")) continue;
        } else if (label == "Velikost" && value.ends_with('k')) {
            // "99k" becomes "Velikost souboru: 99 kB".
            label = "Velikost souboru";
            value = value.substr(0, value.size() - 1) + " kB";
        } else if (label == Cz("Čas")) {
            // "1/500 sec", "2 sec", or the shutter speed's "0.0020 sec (1/500)".
            if (const auto open = value.find(" (1/"); open != std::string::npos && value.ends_with(')'))
                value = value.substr(open + 2, value.size() - open - 3);
            else if (value.ends_with(" sec"))
                value.resize(value.size() - 4);
            // " s" is appended in every case, so a value in neither form, such as "2", becomes "2
            // s".
            value += " s";
        } else if (label == "Blesk") {
            // Any other flash text passes through unchanged.
            if (value == "Yes") value = "ano";
            if (value == "No") value = "ne";
        }
        items.push_back(label + ": " + value);
    }
    return items;
}

}  // namespace lumadrin
