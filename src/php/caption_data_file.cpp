#include "php/caption_data_file.h"

#include "platform/text_file.h"

namespace lumadrin {

void WriteCaptionDataFile(const std::filesystem::path& target, const TGallerySettings& settings,
                          const std::vector<CaptionRow>& rows, const ExifLineFunction& exif_line) {
    TextFileWriter file(target / "popisky.txt");
    for (const auto& row : rows) {
        std::string exif = settings.exif && exif_line ? exif_line(settings, row.name, false) : std::string();
        std::string line = row.name + "~" + row.caption;
        if (!exif.empty()) line += "~" + exif;
        file.WriteLine(line);
    }
    file.Close();
}

}  // namespace lumadrin
