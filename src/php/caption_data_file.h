#pragma once
// popisky.txt: one line per caption-table row, name "~" caption ["~" EXIF line], the data of the PHP viewer.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "settings/gallery_settings.h"

namespace lumadrin {

// One caption-table row as readers see it.
struct CaptionRow {
    std::string name;
    std::string caption;
};

// The EXIF line of a source image of settings.zdrojcesta (by Windows-1250 file name), in link form or
// caption-file form, with the items the settings switch on; empty when the file has none. The build wires it
// to the EXIF reader.
using ExifLineFunction = std::function<std::string(const TGallerySettings& settings,
                                                   const std::string& image_name, bool link_form)>;

void WriteCaptionDataFile(const std::filesystem::path& target, const TGallerySettings& settings,
                          const std::vector<CaptionRow>& rows, const ExifLineFunction& exif_line);

}  // namespace lumadrin
