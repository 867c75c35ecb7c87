#pragma once
// popisky.txt (popisky: captions): one line per caption-table row, name "~" caption ["~" EXIF line], the data
// of the PHP viewer.
#include <filesystem>
#include <string>
#include <vector>

namespace lumadrin {

// One caption-table row as readers see it.
struct CaptionRow {
    std::string name;
    std::string caption;
};

// One line of popisky.txt: a row and the EXIF line of its photo in caption-file form (empty for none).
struct CaptionDataLine {
    std::string name;
    std::string caption;
    std::string exif;
};

// In Windows-1250, or in UTF-8 for the modern look (`utf8`).
void WriteCaptionDataFile(const std::filesystem::path& target, const std::vector<CaptionDataLine>& lines,
                          bool utf8 = false);

}  // namespace lumadrin
