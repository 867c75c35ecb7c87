/*
 * Turns the raw bytes of one TIFF directory entry into display text. ValueTextOf picks a rule by
 * format code, joins up to eight components through ComponentTexts, then applies the table row's
 * pattern and renderer, or cuts control bytes out. The renderers parse that value text back,
 * splitting comma lists and reading "n/d" fractions through FractionValue. Every decimal number
 * goes through FormatFixed, so the regional separator replaces the point. Nothing is kept between
 * calls.
 */
#include "exif/value_texts.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "exif/byte_reader.h"
#include "settings/gallery_settings.h"

namespace lumadrin {
namespace {

constexpr std::uint16_t kUserCommentTag = 0x9286;
constexpr std::size_t kMaxComponentsShown = 8;
constexpr std::size_t kPrintableLength = 50;

// TIFF codes BYTE, SHORT, LONG and their signed forms SBYTE, SSHORT, SLONG.
bool IsIntegerFormat(unsigned f) {
    return f == 1 || f == 3 || f == 4 || f == 6 || f == 8 || f == 9;
}
// RATIONAL and SRATIONAL: a numerator and a denominator of four bytes each.
bool IsRationalFormat(unsigned f) {
    return f == 5 || f == 10;
}

// Delphi-style Trim: every byte up to and including the blank goes at both ends.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
    return s;
}

// Splits at every comma and keeps the blanks after them: "1, 2" gives "1" and " 2"; text without
// commas, the empty text included, gives one piece.
std::vector<std::string_view> SplitAtCommas(std::string_view text) {
    std::vector<std::string_view> pieces;
    for (auto pos = text.find(','); pos != std::string_view::npos; pos = text.find(',')) {
        pieces.push_back(text.substr(0, pos));
        text.remove_prefix(pos + 1);
    }
    pieces.push_back(text);
    return pieces;
}

// ComponentTexts passes only whole eight-byte components, so both substr calls get four bytes.
std::string RationalText(std::string_view component, bool big_endian) {
    return std::to_string(BytesToInteger(component.substr(0, 4), big_endian)) + "/" +
           std::to_string(BytesToInteger(component.substr(4, 4), big_endian));
}

// A UserComment: the text after the eight-byte character-code prefix, without the last byte, trimmed.
std::string UserCommentText(std::string_view raw) {
    // Eight bytes or fewer hold only the prefix; returning here also keeps remove_suffix off an
    // empty view.
    if (raw.size() <= 8) return {};
    std::string_view text = raw.substr(8);
    text.remove_suffix(1);
    return std::string(Trim(text));
}

// Divides by FormatSize, so callers must rule out size 0, as ValueTextOf does. A trailing partial
// component is ignored, and of 20 SHORTs only the first 8 are shown, joined by ", ".
std::string ComponentTexts(std::string_view raw, unsigned format_code, const TagEntry& row, bool big_endian) {
    const std::size_t size = FormatSize(format_code);
    const std::size_t shown = std::min(raw.size() / size, kMaxComponentsShown);
    std::string text;
    for (std::size_t i = 0; i < shown; ++i) {
        std::string_view component = raw.substr(i * size, size);
        std::string piece;
        if (IsIntegerFormat(format_code)) {
            piece = std::to_string(BytesToInteger(component, big_endian));
            // A number missing from the choice list becomes empty text, not the number.
            if (!row.ChoiceList.empty()) piece = ChoiceText(row.ChoiceList, piece);
        } else if (IsRationalFormat(format_code)) {
            piece = RationalText(component, big_endian);
        } else {
            piece = "-9999.99";  // FLOAT and DOUBLE are not decoded
        }
        if (!text.empty()) text += ", ";
        text += piece;
    }
    return text;
}

}  // namespace

// Writes the number with to_chars and falls back to "0" when 400 bytes are too few, as with a
// precision in the hundreds. It then swaps the point for the separator, which may be several
// bytes, and pads on the left with blanks to `width` bytes: 3.14159 with width 6, precision 2 and
// "," gives "  3,14".
std::string FormatFixed(double value, int width, int precision, std::string_view decimal_separator) {
    char buffer[400];  // the longest double in fixed notation has 309 digits before the point
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
    std::string digits = ec == std::errc() ? std::string(buffer, end) : std::string("0");
    std::string out;
    for (char c : digits) {
        if (c == '.')
            out += decimal_separator;
        else
            out.push_back(c);
    }
    if (static_cast<int>(out.size()) < width)
        out.insert(0, static_cast<std::size_t>(width) - out.size(), ' ');
    return out;
}

// Only the first '%' counts, and a pattern without one comes back unchanged. A missing precision
// means 6, as in printf: "F%0.1f" with 2.8 gives "F2.8", and "%5.2f mm" with 4.5 gives " 4.50 mm".
std::string ApplyNumberPattern(std::string_view pattern, double value, std::string_view decimal_separator) {
    auto percent = pattern.find('%');
    if (percent == std::string_view::npos) return std::string(pattern);
    std::size_t pos = percent + 1;
    // Reads a run of digits at `pos` and advances past it; no digits gives the fallback.
    auto number = [&](int fallback) {
        int n = 0;
        bool any = false;
        while (pos < pattern.size() && pattern[pos] >= '0' && pattern[pos] <= '9') {
            n = n * 10 + (pattern[pos++] - '0');
            any = true;
        }
        return any ? n : fallback;
    };
    int width = number(0);
    int precision = 6;
    if (pos < pattern.size() && pattern[pos] == '.') {
        ++pos;
        precision = number(0);
    }
    // The 'f' is optional; whatever follows the conversion is kept as it stands.
    if (pos < pattern.size() && pattern[pos] == 'f') ++pos;
    return std::string(pattern.substr(0, percent)) + FormatFixed(value, width, precision, decimal_separator) +
           std::string(pattern.substr(pos));
}

std::string ValueTextOf(std::string_view raw, unsigned format_code, const TagEntry& row, bool big_endian,
                        std::string_view decimal_separator) {
    std::string text;
    // Format 2 drops its last byte, and format 7 is quoted up to its first NUL. Codes that
    // FormatSize gives no size become "0", which also keeps ComponentTexts from dividing by zero.
    if (format_code == 2) {
        if (!raw.empty()) text.assign(raw.substr(0, raw.size() - 1));
    } else if (format_code == 7) {
        text = "\"" + std::string(raw.substr(0, raw.find('\0'))) + "\"";
    } else if (FormatSize(format_code) == 0) {
        text = "0";
    } else {
        text = ComponentTexts(raw, format_code, row, big_endian);
        // A "%s" pattern wraps the joined component text. Any other pattern formats only the
        // numeric value, so for a rational list just the first fraction counts: "%0.1f" on 28/10
        // gives "2.8".
        if (!row.Pattern.empty()) {
            auto slot = row.Pattern.find("%s");
            if (slot != std::string::npos)
                text = std::string(row.Pattern).replace(slot, 2, text);
            else
                text = ApplyNumberPattern(row.Pattern, NumericValueOf(raw, format_code, big_endian),
                                          decimal_separator);
        }
    }
    // Known rows with a renderer get its conversion instead of the 50-byte printable cut, so any
    // exception a renderer throws reaches the caller.
    if (row.TagId != 0 && row.Renderer)
        text = row.Renderer(text, decimal_separator);
    else
        text = PrintableText(text);
    // UserComment replaces whatever was built above with text taken straight from the raw bytes.
    if (row.TagId == kUserCommentTag) text = UserCommentText(raw);
    return text;
}

// Integer formats read every byte of raw as one number, however many components it holds.
// Rationals read only the first pair; the min keeps substr from throwing when raw has fewer than
// four bytes.
double NumericValueOf(std::string_view raw, unsigned format_code, bool big_endian) {
    if (IsIntegerFormat(format_code)) return BytesToInteger(raw, big_endian);
    if (IsRationalFormat(format_code)) {
        double numerator = BytesToInteger(raw.substr(0, 4), big_endian);
        double denominator = BytesToInteger(raw.substr(std::min<std::size_t>(4, raw.size()), 4), big_endian);
        return denominator == 0 ? 0.0 : numerator / denominator;
    }
    return 0.0;
}

// Commas are added around both, so ",2:" cannot match inside ",12:". With the list
// "1:Normal,2:Manual" and " 2", the key ",2:" finds "Manual", which ends at the next comma.
std::string ChoiceText(std::string_view choice_list, std::string_view number_text) {
    const std::string key = "," + std::string(Trim(number_text)) + ":";
    const std::string list = "," + std::string(choice_list) + ",";
    auto found = list.find(key);
    if (found == std::string::npos) return {};
    auto start = found + key.size();
    return list.substr(start, list.find(',', start) - start);
}

// Cuts to 50 bytes first, then marks control bytes; bytes of 128 and above stay as they are.
std::string PrintableText(std::string_view text) {
    std::string out(text.substr(0, kPrintableLength));
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 32) c = '.';
    return out;
}

// An optional whole part before the first blank is added: "1 1/2" gives (1*2+1)/2 = 1.5. A missing
// slash, a failed parse or "3/0" gives 0.
double FractionValue(std::string_view text) {
    text = Trim(text);
    std::int32_t whole = 0;
    auto blank = text.find(' ');
    if (blank != std::string_view::npos) {
        if (!TryParseInteger(text.substr(0, blank), whole)) return 0.0;
        text.remove_prefix(blank + 1);
    }
    auto slash = text.find('/');
    if (slash == std::string_view::npos) return 0.0;
    std::int32_t numerator = 0;
    std::int32_t denominator = 0;
    if (!TryParseInteger(text.substr(0, slash), numerator) ||
        !TryParseInteger(text.substr(slash + 1), denominator) || denominator == 0)
        return 0.0;
    return (static_cast<double>(whole) * denominator + numerator) / denominator;
}

// Bit 0 chooses On or Off, masks 6 and 24 pick one phrase each, and bits 5 and 6 add flags: 25
// (16+8+1) gives "On, auto mode", and 0 gives "Off".
std::string FlashText(std::string_view value_text, std::string_view) {
    const std::int32_t n = ToInteger(value_text);
    std::string out = (n & 1) ? "On" : "Off";
    switch (n & 6) {
        case 2:
            out += ", UNKNOWN";
            break;
        case 4:
            out += ", no strobe return";
            break;
        case 6:
            out += ", strobe return";
            break;
    }
    switch (n & 24) {
        case 8:
            out += ", forced";
            break;
        case 16:
            out += ", surpressed";
            break;
        case 24:
            out += ", auto mode";
            break;
    }
    if (n & 32) out += ", no flash function";
    if (n & 64) out += ", red-eye reduction";
    return out;
}

// The value is an APEX exponent, t = 2^-value: "6/1" gives 0.015625, shown as "0.0156 sec (1/64)".
// Above half a second, no fraction is added.
std::string ShutterSpeedText(std::string_view value_text, std::string_view decimal_separator) {
    const double t = std::pow(2.0, -FractionValue(value_text));
    std::string out = FormatFixed(t, 4, 4, decimal_separator) + " sec";
    if (t <= 0.5) {
        // 1/t beyond the 32-bit range (t is 0 or nearly so) has no "%d" form; the fraction is left out then.
        const double n = std::nearbyint(1.0 / t);
        if (std::isfinite(n) && n <= std::numeric_limits<std::int32_t>::max())
            out += " (1/" + std::to_string(static_cast<std::int32_t>(n)) + ")";
    }
    return out;
}

// Index 0 is skipped because a format-7 value text starts with a quote. Bytes 1 to 4 with codes 1
// to 6 add channel names, and other bytes, the closing quote included, add nothing: raw 1,2,3,0
// gives "YCbCr".
std::string ComponentsText(std::string_view value_text, std::string_view) {
    static constexpr const char* kNames[] = {"", "Y", "Cb", "Cr", "R", "G", "B"};
    std::string out;
    for (std::size_t i = 1; i <= 4 && i < value_text.size(); ++i) {
        auto code = static_cast<unsigned char>(value_text[i]);
        if (code >= 1 && code <= 6) out += kNames[code];
    }
    return out;
}

// Reads only every second value, starting with the first, and keeps its low byte unless it is
// zero. Of 72, 0, 105, 0 only 72 and 105 are read, and an unpaired last value is skipped.
std::string WideCharsText(std::string_view value_text, std::string_view) {
    const auto values = SplitAtCommas(value_text);
    std::string out;
    for (std::size_t i = 0; i + 1 < values.size(); i += 2) {
        const std::int32_t code = ToInteger(values[i]);
        if ((code & 0xFF) != 0) out.push_back(static_cast<char>(code & 0xFF));
    }
    return out;
}

// A missing part counts as 0. With zero seconds, the minutes' fraction becomes seconds: "51/1,
// 3045/100, 0/1" gives 51, 30 and 0.45*60 = 27, each rounded to a whole number.
std::string GpsAngleText(std::string_view value_text, std::string_view decimal_separator) {
    const auto parts = SplitAtCommas(value_text);
    auto part = [&parts](std::size_t i) { return i < parts.size() ? FractionValue(parts[i]) : 0.0; };
    const double degrees = part(0);
    double minutes = part(1);
    double seconds = part(2);
    if (seconds == 0) {
        seconds = (minutes - std::trunc(minutes)) * 60;
        minutes = std::trunc(minutes);
    }
    return FormatFixed(degrees, 0, 0, decimal_separator) + " Degrees " +
           FormatFixed(minutes, 0, 0, decimal_separator) + " Minutes " +
           FormatFixed(seconds, 0, 0, decimal_separator) + " Seconds";
}

// Each part is rounded to a whole number without zero padding: "14/1, 5/1, 30/1" gives "14:5:30".
std::string GpsTimeText(std::string_view value_text, std::string_view decimal_separator) {
    const auto parts = SplitAtCommas(value_text);
    auto part = [&parts](std::size_t i) { return i < parts.size() ? FractionValue(parts[i]) : 0.0; };
    return FormatFixed(part(0), 0, 0, decimal_separator) + ":" +
           FormatFixed(part(1), 0, 0, decimal_separator) + ":" +
           FormatFixed(part(2), 0, 0, decimal_separator);
}

}  // namespace lumadrin
