#include "php/caption_data_file.h"

#include "platform/text_file.h"

namespace lumadrin {

void WriteCaptionDataFile(const std::filesystem::path& target, const std::vector<CaptionDataLine>& lines) {
    TextFileWriter file(target / "popisky.txt");
    for (const auto& line : lines) {
        std::string text = line.name + "~" + line.caption;
        if (!line.exif.empty()) text += "~" + line.exif;
        file.WriteLine(text);
    }
    file.Close();
}

}  // namespace lumadrin
