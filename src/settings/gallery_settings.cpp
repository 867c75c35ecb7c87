/*
 * Converts settings text to 32-bit integers. TryParseInteger reports failure by its result and
 * writes `value` only on success. ToInteger wraps it and throws Failure quoting the rejected text.
 */
#include "settings/gallery_settings.h"

#include "platform/error.h"

namespace lumadrin {

bool TryParseInteger(std::string_view text, std::int32_t& value) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    bool hex = false;
    if (i < text.size() && text[i] == '$') {
        hex = true;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    // Nothing left after the blanks, sign or hex prefix fails. For example "", "-" and "0x" are
    // all rejected.
    if (i == text.size()) return false;
    std::uint64_t magnitude = 0;
    // Decimal allows one more on the negative side, so "-2147483648" parses. Hex accepts up to
    // 0xFFFFFFFF as a raw bit pattern.
    const std::uint64_t limit = hex ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    for (; i < text.size(); ++i) {
        char c = text[i];
        unsigned digit;
        if (c >= '0' && c <= '9') {
            digit = static_cast<unsigned>(c - '0');
        } else if (hex && c >= 'a' && c <= 'f') {
            digit = static_cast<unsigned>(c - 'a' + 10);
        } else if (hex && c >= 'A' && c <= 'F') {
            digit = static_cast<unsigned>(c - 'A' + 10);
        } else {
            // Any other byte fails, trailing blanks included.
            return false;
        }
        magnitude = magnitude * (hex ? 16 : 10) + digit;
        // Checking after every digit keeps magnitude below limit*16+16, so the 64-bit accumulator
        // cannot overflow.
        if (magnitude > limit) return false;
    }
    auto bits = static_cast<std::uint32_t>(magnitude);
    // Two's-complement negation. For example "-5" gives 0xFFFFFFFB, which is -5, and "$FFFFFFFF"
    // without a sign gives -1.
    if (negative) bits = ~bits + 1;
    value = static_cast<std::int32_t>(bits);
    return true;
}

std::int32_t ToInteger(std::string_view text) {
    std::int32_t value = 0;
    if (!TryParseInteger(text, value))
        throw Failure("'" + std::string(text) + "' is not a valid integer value");
    return value;
}

}  // namespace lumadrin
