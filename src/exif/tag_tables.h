#pragma once
// The record of a tag-table row and tag-list entry, and the two built-in tag tables.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace lumadrin {

// Turns a value text into its display text. Decimal fractions use `decimal_separator` (Windows-1250 bytes).
// May throw Failure when the text is not what it converts (FlashText, WideCharsText).
using ValueRenderer = std::string (*)(std::string_view value_text, std::string_view decimal_separator);

struct TagEntry {
    std::int32_t FromMakerNote = 0;
    std::uint16_t FormatCode = 0;
    std::uint16_t TagId = 0;  // 0: the default row, no known tag
    std::string TagName;
    std::string DisplayName;
    std::string ChoiceList;
    std::string ValueText;
    std::string RawBytes;
    std::int32_t ValuePos = 0;
    std::string Pattern;
    std::int32_t RawLength = 0;
    ValueRenderer Renderer = nullptr;
};

// Directory kinds: image, EXIF, interoperability and sub-image directories use the main table; GPS its own.
inline constexpr int kMainDirectory = 1;
inline constexpr int kGpsDirectory = 2;

// A copy of the row for `tag` in the table of `kind`; the main table's default row (TagId 0, "Unknown") when
// there is none or the kind is neither 1 nor 2.
TagEntry FindTagRow(std::uint16_t tag, int kind);

// The tables as they stand (main: 250 rows and the default row last; GPS: 31 rows).
std::span<const TagEntry> MainTagTable();
std::span<const TagEntry> GpsTagTable();

// Fills the empty display names of both tables from the tag names, once per process; ExifData's
// constructor calls it. Later calls do nothing.
void FillDisplayNames();

// "ExposureTime" -> "Exposure Time": a blank before every A-Z that follows anything but A-Z.
std::string DisplayNameOf(std::string_view tag_name);

// Bytes per component of a TIFF format code; 0 for code 0 and for codes above 12.
unsigned FormatSize(unsigned format_code);

}  // namespace lumadrin
