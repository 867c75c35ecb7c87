/*
 * Writes popisky.txt into `target`, one line per entry in the given order, in UTF-8 or
 * Windows-1250.
 */
#include "php/caption_data_file.h"

#include "platform/text_file.h"

namespace lumadrin {

void WriteCaptionDataFile(const std::filesystem::path& target, const std::vector<CaptionDataLine>& lines,
                          bool utf8) {
    TextFileWriter file(target / "popisky.txt", utf8 ? TextEncoding::kUtf8 : TextEncoding::kWindows1250);
    for (const auto& line : lines) {
        std::string text = line.name + "~" + line.caption;
        // An empty EXIF adds no third field, so that line holds a single "~".
        if (!line.exif.empty()) text += "~" + line.exif;
        file.WriteLine(text);
    }
    file.Close();
}

}  // namespace lumadrin
