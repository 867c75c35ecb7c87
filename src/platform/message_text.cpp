/*
 * Encodes file-system names into Windows-1250 message text with 0x81 escapes, and decodes messages
 * back to UTF-8 or UTF-16. NameForMessage walks the name with ICU's UTF-8 decoder, keeping each
 * character Windows-1250 holds and escaping the rest. EscapeAt recognises one escape, and
 * WalkMessage splits a message into runs of plain text and escapes. The two converters then turn
 * those runs and escapes into output, each by its own rules.
 */
#include "platform/message_text.h"

#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <cstdio>
#include <optional>

#include "platform/cp1250.h"

namespace lumadrin {
namespace {

constexpr char kEscape = '\x81';
constexpr char kStrayByte = 'x';

void AppendHex(std::string& out, unsigned value, int min_digits) {
    char digits[16];
    // "%0*X" pads with zeros to min_digits: 0x7 with 2 gives "07", and U+65E5 with 1 gives "65E5".
    std::snprintf(digits, sizeof digits, "%0*X", min_digits, value);
    out += digits;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // Only uppercase digits count, as "%X" writes them, so "\x81" "65e5;" is no escape and stays
    // as text.
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// What an escape at `at` stands for, and the bytes it takes; nothing when the bytes there are no escape (a
// text that did not come from NameForMessage keeps its 0x81 as it is).
struct Escaped {
    char32_t character = 0;
    bool stray_byte = false;
    std::size_t length = 0;
};

std::optional<Escaped> EscapeAt(std::string_view text, std::size_t at) {
    if (text[at] != kEscape) return std::nullopt;
    std::size_t i = at + 1;
    const bool stray = i < text.size() && text[i] == kStrayByte;
    if (stray) ++i;
    // A stray byte takes exactly two digits; a character takes up to six, which is enough for
    // U+10FFFF.
    const std::size_t max_digits = stray ? 2 : 6;
    char32_t value = 0;
    std::size_t digits = 0;
    for (; i < text.size() && digits < max_digits && HexDigit(text[i]) >= 0; ++i, ++digits)
        value = value * 16 + static_cast<char32_t>(HexDigit(text[i]));
    // With no digits or no closing ';', the 0x81 is plain text, and WalkMessage moves on by one
    // byte.
    if (digits == 0 || (stray && digits != 2) || i >= text.size() || text[i] != ';') return std::nullopt;
    // Surrogates and values past U+10FFFF are refused, so the unsafe ICU appends below only ever
    // get valid code points.
    if (!stray && (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))) return std::nullopt;
    // The length runs from the 0x81 through the ';': "\x81" "65E5;" gives 6.
    return Escaped{value, stray, i + 1 - at};
}

// Walks a message: the runs of plain Windows-1250 bytes and the escapes, in order.
template <typename Plain, typename Character>
void WalkMessage(std::string_view text, Plain plain, Character character) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::optional<Escaped> escaped = EscapeAt(text, i);
        if (!escaped) {
            ++i;
            continue;
        }
        plain(text.substr(start, i - start));
        character(*escaped);
        i += escaped->length;
        start = i;
    }
    // The tail after the last escape is passed even when it is empty. Two adjacent escapes
    // likewise pass an empty run between them.
    plain(text.substr(start));
}

}  // namespace

std::string NameForMessage(std::string_view name) {
    const auto* s = reinterpret_cast<const uint8_t*>(name.data());
    const auto length = static_cast<int32_t>(name.size());
    std::string out;
    out.reserve(name.size());
    for (int32_t i = 0; i < length;) {
        const int32_t start = i;
        UChar32 c;
        U8_NEXT(s, i, length, c);
        // For a malformed sequence, U8_NEXT sets c negative and advances i past it, so [start, i)
        // holds exactly the bad bytes.
        if (c < 0) {
            // Each byte of a malformed sequence on its own, so the terminal gets the name's bytes back.
            for (int32_t b = start; b < i; ++b) {
                out += kEscape;
                out += kStrayByte;
                AppendHex(out, s[b], 2);
                out += ';';
            }
            continue;
        }
        const std::string_view character =
            name.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start));
        // A character that Utf8ToCp1250 cannot map gets no byte and is escaped by its code point,
        // with only as many hex digits as it needs.
        const std::optional<std::string> byte = c == 0x81 ? std::nullopt : Utf8ToCp1250(character);
        if (byte) {
            out += *byte;
        } else {
            out += kEscape;
            AppendHex(out, static_cast<unsigned>(c), 1);
            out += ';';
        }
    }
    return out;
}

std::string MessageToUtf8(std::string_view cp1250_message) {
    std::string out;
    out.reserve(cp1250_message.size());
    WalkMessage(
        cp1250_message, [&](std::string_view plain) { out += Cp1250ToUtf8(plain); },
        [&](const Escaped& escaped) {
            if (escaped.stray_byte) {
                // A stray byte's value is below 256, so it goes out as that single raw byte.
                out.push_back(static_cast<char>(escaped.character));
                return;
            }
            uint8_t buffer[4];
            int32_t n = 0;
            U8_APPEND_UNSAFE(buffer, n, static_cast<UChar32>(escaped.character));  // checked by EscapeAt
            out.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n));
        });
    return out;
}

std::u16string MessageToUtf16(std::string_view cp1250_message) {
    std::u16string out;
    out.reserve(cp1250_message.size());
    WalkMessage(
        cp1250_message, [&](std::string_view plain) { out += Cp1250ToUtf16(plain); },
        [&](const Escaped& escaped) {
            if (escaped.stray_byte) {
                out.push_back(u'\uFFFD');
                return;
            }
            UChar buffer[2];
            int32_t n = 0;
            U16_APPEND_UNSAFE(buffer, n, static_cast<UChar32>(escaped.character));
            out.append(reinterpret_cast<const char16_t*>(buffer), static_cast<std::size_t>(n));
        });
    return out;
}

}  // namespace lumadrin
