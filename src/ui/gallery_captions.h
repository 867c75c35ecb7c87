#pragma once
// The captions a built gallery holds: its popisky.txt, read back when the same source is loaded again, so
// that captions written once are not replaced by the photos' names at the next start.
#include <filesystem>
#include <optional>
#include <vector>

#include "php/caption_data_file.h"

namespace lumadrin {
class SourceImageList;
}

namespace lumadrin::ui {

// The name and caption of every line of `target`'s popisky.txt when `target` is a gallery of the photos of
// `images`: the build's record is ours, no recorded photo of a listed name was made from another file than
// the one listed, and at least one line names a listed photo. std::nullopt otherwise (no gallery, one of
// another folder, a file that cannot be read). Windows-1250; a modern gallery's UTF-8 is converted.
std::optional<std::vector<CaptionRow>> CaptionsOfGallery(const std::filesystem::path& target,
                                                         const SourceImageList& images);

}  // namespace lumadrin::ui
