#pragma once
// The gallery's EXIF line. ExifData::SummaryText, which it is built from, is defined beside it.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/regional.h"
#include "settings/gallery_settings.h"

namespace lumadrin {

// The EXIF line of the photo at `photo`: the labelled items switched on by kamera, rozliseni, velikost, cas,
// clona, iso and blesk, each closed by ";". `link_form` puts one more ";" at the start (the form appended
// after "&exif=" in the viewer links); clear gives the caption-file form. A file without EXIF data gives the
// bare start. Decimal fractions and dates follow `regional`. The caller checks settings.exif itself.
std::string GalleryExifText(const GallerySettings& settings, const std::filesystem::path& photo,
                            bool link_form, const RegionalSettings& regional);

}  // namespace lumadrin
