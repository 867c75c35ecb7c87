#pragma once
// The gallery's EXIF line. ExifData::SummaryText, which it is built from, is defined beside it.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/regional.h"
#include "settings/gallery_settings.h"

namespace lumadrin {

// The EXIF line of the photo at `photo`: the labelled items switched on by kamera, rozliseni, velikost, cas,
// clona, iso and blesk, each closed by ";". `link_form` puts one more ";" at the start (the form appended
// after "&exif=" in the viewer links); clear gives the caption-file form. A file without EXIF data gives the
// bare start. Decimal fractions and dates follow `regional`. The caller checks settings.exif itself.
std::string GalleryExifText(const GallerySettings& settings, const std::filesystem::path& photo,
                            bool link_form, const RegionalSettings& regional);

// The items of an EXIF line (either form) as the modern look shows them, in Czech words: "Blesk: ano",
// "Čas: 1/500 s", "Velikost souboru: 99 kB"; an item the photo has no value for ("Clona: ", "Rozlišení:
// 0 x 0") is left out. Windows-1250.
std::vector<std::string> ExifItemsInWords(const std::string& exif_line);

}  // namespace lumadrin
