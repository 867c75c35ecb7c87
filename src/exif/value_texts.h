#pragma once
// The rules that turn the raw bytes of one directory entry into its value text and numeric value, and the
// renderers of the tag tables. Texts are Windows-1250 bytes; nothing here touches files.
#include <string>
#include <string_view>

#include "exif/tag_tables.h"

namespace lumadrin {

// The value text of an entry: `raw` as far as it lies inside the TIFF data, its format code, its table row
// and the byte order. Throws Failure when the row's renderer cannot convert the text (FlashText,
// WideCharsText).
std::string ValueTextOf(std::string_view raw, unsigned format_code, const TagEntry& row, bool big_endian,
                        std::string_view decimal_separator);

// Integers: all bytes together through BytesToInteger; rationals: first numerator / first denominator (0 for
// a zero denominator); every other format, FLOAT and DOUBLE included: 0.
double NumericValueOf(std::string_view raw, unsigned format_code, bool big_endian);

// The text of `number_text` in a "n:text,n:text" list; empty when the number is not found.
std::string ChoiceText(std::string_view choice_list, std::string_view number_text);

// The first 50 bytes, with bytes 0 to 31 shown as ".".
std::string PrintableText(std::string_view text);

// "[whole ]numerator/denominator" as a number; 0 for anything else, a zero denominator included.
double FractionValue(std::string_view text);

// The renderers of the tag tables (see ValueRenderer).
std::string FlashText(std::string_view value_text, std::string_view decimal_separator);
std::string ShutterSpeedText(std::string_view value_text, std::string_view decimal_separator);
std::string ComponentsText(std::string_view value_text, std::string_view decimal_separator);
std::string WideCharsText(std::string_view value_text, std::string_view decimal_separator);
std::string GpsAngleText(std::string_view value_text, std::string_view decimal_separator);
std::string GpsTimeText(std::string_view value_text, std::string_view decimal_separator);

// A number written like printf's "%<width>.<precision>f", with `decimal_separator` for the point.
std::string FormatFixed(double value, int width, int precision, std::string_view decimal_separator);

// A table pattern such as "F%0.1f" or "%5.2f mm" applied to a number (one "%W.Pf" conversion).
std::string ApplyNumberPattern(std::string_view pattern, double value, std::string_view decimal_separator);

}  // namespace lumadrin
