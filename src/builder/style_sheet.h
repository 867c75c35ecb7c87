#pragma once
#include <filesystem>

#include "settings/gallery_settings.h"

namespace lumadrin {

// Writes stylzfk.css into `folder` from the colours and widths of the settings.
void WriteStyleSheet(const std::filesystem::path& folder, const GallerySettings& settings);

}  // namespace lumadrin
