#pragma once
// How a photo is meant to be shown: the Orientation entry of its EXIF image directory.
#include <filesystem>

namespace lumadrin {

class ImageMetadata;

// The EXIF orientation of the photo at `photo`, 1 to 8; 1 (as stored) when the file cannot be read, has no
// EXIF data or no such entry, or the entry holds anything else. Only regular files are opened.
int PhotoOrientation(const std::filesystem::path& photo);

// The same for metadata already loaded at the tag-list detail level.
int OrientationOf(const ImageMetadata& metadata);

}  // namespace lumadrin
