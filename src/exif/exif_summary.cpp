// The summary of one image and the gallery's EXIF line composed from it.
#include "exif/exif_summary.h"

#include <array>

#include "exif/image_metadata.h"
#include "platform/cp1250.h"
#include "settings/text_helpers.h"

namespace lumadrin {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

std::string FileNameOf(std::string_view path) {
    auto slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

struct ExifItem {
    bool TGallerySettings::*enabled;
    const char* label;          // UTF-8 in the source, Windows-1250 in the line
    const char* summary_label;  // the summary line the value is taken from; none for the camera
};

// The items in the order of the line.
constexpr std::array<ExifItem, 7> kItems = {{
    {&TGallerySettings::kamera, "Přístroj: ", nullptr},
    {&TGallerySettings::rozliseni, "Rozlišení: ", "Dimensions: "},
    {&TGallerySettings::velikost, "Velikost: ", "File Size: "},
    {&TGallerySettings::cas, "Čas: ", "Exposure Time: "},
    {&TGallerySettings::clona, "Clona: ", "FNumber: "},
    {&TGallerySettings::iso, "ISO: ", "ISO: "},
    {&TGallerySettings::blesk, "Blesk: ", "Flash: "},
}};

// The value of the summary line that carries `label`: everything after the line's last colon.
std::string SummaryValue(const Tparsedstring& lines, std::string_view label) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        if (!line.empty() && line.front() == '\n') line.remove_prefix(1);
        if (line.starts_with(label)) return StripThroughLastChar(line, ':');
    }
    return {};
}

}  // namespace

std::string TImageInfo::SummaryText() const {
    const TImageMetadata& container = *Container;
    if (!container.ExifFound()) return {};
    const std::string file_name = FileNameOf(container.SourcePath);
    if (container.StatusText != "<none>")
        return "File Name: " + file_name + std::string(kLineEnd) + "Exif Error: " + container.StatusText;

    std::string text;
    auto line = [&text](std::string_view label, std::string_view value) {
        if (!text.empty()) text += kLineEnd;
        text += label;
        text += value;
    };
    const LocalDateTime& stamp = container.FileStamp;
    line("File Name: ", file_name);
    line("File Size: ", std::to_string(container.ByteSize / 1024) + "k");
    line("File Date: ", container.Regional.FormatShortDate(stamp.year, stamp.month, stamp.day));
    line("Photo Date: ", PhotoDateTime);
    line("Make (Model): ", CameraMake + " (" + CameraModel + ")");
    line("Dimensions: ", std::to_string(PixelWidth) + " x " + std::to_string(PixelHeight));
    if (DetailLevel == kDetailValueTexts || DetailLevel == kDetailTagList) {
        auto optional_line = [&line](std::string_view label, const std::string& value) {
            if (!value.empty()) line(label, value);
        };
        std::string exposure = ValueOfTag("ExposureTime");
        if (exposure.empty()) exposure = ValueOfTag("ShutterSpeedValue");
        optional_line("Exposure Time: ", exposure);
        optional_line("Focal Length: ", ValueOfTag("FocalLength"));
        optional_line("FNumber: ", ValueOfTag("FNumber"));
        optional_line("ISO: ", ValueOfTag("ISOSpeedRatings"));
    }
    line("Flash: ", (FlashValue & 1) ? "Yes" : "No");
    return text;
}

std::string GalleryExifText(const TGallerySettings& settings, std::string_view file_name, bool link_form,
                            const RegionalSettings& regional) {
    std::string result = link_form ? ";" : "";
    TImageMetadata reader(kDetailTagList, regional);
    const std::string path = settings.zdrojcesta + "/" + std::string(file_name);
    if (!reader.LoadFromFile(std::filesystem::path(Cp1250ToUtf8(path))) || !reader.ExifFound()) return result;

    const TImageInfo& info = *reader.ExifInfo;
    const Tparsedstring lines = SplitByChar('\r', info.SummaryText());
    for (const auto& item : kItems) {
        if (!(settings.*item.enabled)) continue;
        result += Cz(item.label);
        result += item.summary_label ? SummaryValue(lines, item.summary_label) : info.CameraModel;
        result += ";";
    }
    return result;
}

}  // namespace lumadrin
