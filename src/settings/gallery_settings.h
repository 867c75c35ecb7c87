#pragma once
// The record of gallery options. Field names are the keys of the settings files; texts are Windows-1250.
// Glossary. [hlavni] main: nazev title, sirkastranky page width, sloupce columns, radky rows, pozadistranky
// page background, barvatextu text colour, vicestranek several pages, nazvy labels under the thumbnails,
// otevrit open in the browser, velikostobrazku large image side, velikostnahledu thumbnail side,
// pozadinahledu thumbnail background, ramecek thumbnail border, kompreseobrazek / kompresenahled JPEG quality
// of large images / thumbnails. [php]: dalsi previous and next links, nazevgalerie / nazevobrazku gallery
// title / caption in the viewer, diskuse discussion (views, ratings), kamera camera, rozliseni dimensions,
// velikost file size, cas exposure time, clona aperture, blesk flash, nahledypruchozi neighbour thumbnails in
// the viewer. zdrojcesta source folder, cilcesta target folder.
#include <cstdint>
#include <string>
#include <string_view>

namespace lumadrin {

struct GallerySettings {
    // [hlavni]
    std::string nazev = "Moje fotogalerie";
    std::int32_t sirkastranky = 720;
    std::int32_t sloupce = 3;
    std::int32_t radky = 3;
    std::int32_t pozadistranky = 0x800000;
    std::int32_t barvatextu = 0xFFFFFF;
    bool vicestranek = true;
    bool nazvy = true;
    bool otevrit = false;
    std::string velikostobrazku = "600";  // texts as typed, converted at each use
    std::string velikostnahledu = "160";
    std::int32_t pozadinahledu = 0x804000;
    bool ramecek = true;
    std::int32_t kompreseobrazek = 75;
    std::int32_t kompresenahled = 85;
    // [php]
    bool php = false;
    bool dalsi = false;
    bool nazevgalerie = true;
    bool nazevobrazku = true;
    bool diskuse = true;
    bool exif = false;
    bool kamera = true;
    bool rozliseni = true;
    bool velikost = true;
    bool cas = true;
    bool clona = true;
    bool iso = true;
    bool blesk = true;
    std::string email = "@";
    bool nahledypruchozi = false;
    // [rozsireni]: options the original settings files do not know; the section is written only when one
    // of them differs from its default.
    bool otocit = false;    // turn each photo upright by its EXIF orientation
    bool vynechat = false;  // leave damaged photos out of the gallery instead of stopping the build
    // The password_hash of the PHP gallery's moderation page (never the password); empty: no such page.
    std::string spravaheslo;
    // The look of the generated gallery: "klasicky" (the pages as they always were, Windows-1250) or
    // "moderni" (HTML5 in UTF-8 that fits any screen, with an in-page viewer). Read values are one of the
    // two.
    std::string vzhled = "klasicky";
    // Every folder below the source that holds photos becomes an album of the gallery, in the same folder of
    // the target, with album pages that lead down to it and back.
    bool alba = false;
    // Not stored in settings files.
    std::string zdrojcesta;
    std::string cilcesta;

    bool operator==(const GallerySettings&) const = default;
};

inline constexpr const char* kClassicLook = "klasicky";
inline constexpr const char* kModernLook = "moderni";
inline bool HasModernLook(const GallerySettings& settings) {
    return settings.vzhled == kModernLook;
}

// Ranges of the integer fields; values outside are clamped to the nearest bound.
struct IntegerRange {
    std::int32_t min;
    std::int32_t max;
    std::int32_t Clamp(std::int32_t v) const { return v < min ? min : v > max ? max : v; }
};
inline constexpr IntegerRange kPageWidthRange{100, 1600};
inline constexpr IntegerRange kColumnsRange{1, 20};
inline constexpr IntegerRange kRowsRange{1, 100};
inline constexpr IntegerRange kQualityRange{0, 100};

// The platform's whole-number parser: leading blanks and a sign allowed, hexadecimal with "$" or "0x"/"0X"
// (up to eight digits, taken as a 32-bit pattern); anything else fails.
bool TryParseInteger(std::string_view text, std::int32_t& value);

// As TryParseInteger, but a failure raises "'<text>' is not a valid integer value".
std::int32_t ToInteger(std::string_view text);

}  // namespace lumadrin
