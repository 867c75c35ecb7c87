/*
 * Converts between Windows-1250 and Unicode through two tables built from ICU on first use: a
 * 256-entry array from byte to UTF-16 unit, and a vector indexed by code point for the way back.
 * Decoding looks up each byte and writes UTF-8 or UTF-16. Strict encoding walks the code points
 * through Encode and stops at the first one without a byte, while the lossy form writes '?' and
 * goes on. File names are composed to NFC before they are encoded.
 */
#include "platform/cp1250.h"

#include <unicode/bytestream.h>
#include <unicode/normalizer2.h>
#include <unicode/ucnv.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace lumadrin {
namespace {

// The byte of each character Windows-1250 holds, looked up by its code point (all of them below U+2200).
class ByteOfCharacter {
  public:
    // Grows the table to reach c and fills the new slots with kNone, so its length is one past the
    // highest code point added.
    void Add(char32_t c, unsigned char byte) {
        if (c >= bytes_.size()) bytes_.resize(c + 1, kNone);
        bytes_[c] = byte;
    }
    // -1 for a character it does not hold.
    int Find(char32_t c) const { return c < bytes_.size() ? bytes_[c] : kNone; }

  private:
    // Sixteen bits keep every byte value from 0 to 255 apart from the -1 of an absent character.
    static constexpr std::int16_t kNone = -1;
    std::vector<std::int16_t> bytes_;
};

struct Tables {
    std::array<char16_t, 256> to_unicode{};
    ByteOfCharacter from_unicode;
};

Tables BuildTables() {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, decltype(&ucnv_close)> conv(ucnv_open("windows-1250", &status), &ucnv_close);
    if (U_FAILURE(status)) throw std::runtime_error("ICU has no windows-1250 converter");
    // With the STOP callback, an undefined byte fails instead of becoming a substitute, and the
    // fallback below catches that failure.
    ucnv_setToUCallBack(conv.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    Tables t;
    for (int b = 0; b < 256; ++b) {
        char in = static_cast<char>(b);
        UChar out[4];
        status = U_ZERO_ERROR;
        ucnv_reset(conv.get());
        int32_t n = ucnv_toUChars(conv.get(), out, 4, &in, 1, &status);
        // An undefined byte keeps its value as a C1 control.
        char16_t u = U_SUCCESS(status) && n == 1 ? static_cast<char16_t>(out[0]) : static_cast<char16_t>(b);
        t.to_unicode[static_cast<std::size_t>(b)] = u;
        // The first byte to reach a code point keeps it, so a later byte with the same character
        // never replaces the lower one.
        if (t.from_unicode.Find(u) < 0) t.from_unicode.Add(u, static_cast<unsigned char>(b));
    }
    return t;
}

// Built on first use and shared by every conversion; C++ initialises the static only once, even
// across threads.
const Tables& tables() {
    static const Tables t = BuildTables();
    return t;
}

// next reads one character at i and moves i past it. start keeps where that character began, so
// *bad gets its offset in input code units, and encoding stops at the first character without a
// byte.
template <typename Next>
std::optional<std::string> Encode(std::size_t length, Next next, Unmappable* bad) {
    const auto& map = tables().from_unicode;
    std::string out;
    out.reserve(length);
    std::size_t i = 0;
    while (i < length) {
        std::size_t start = i;
        char32_t c = next(i);
        const int byte = map.Find(c);
        if (byte < 0) {
            if (bad) *bad = {c, start};
            return std::nullopt;
        }
        out.push_back(static_cast<char>(byte));
    }
    return out;
}

}  // namespace

std::string Cp1250ToUtf8(std::string_view cp1250) {
    const auto& t = tables().to_unicode;
    std::string out;
    out.reserve(cp1250.size() + cp1250.size() / 4);
    // Table values lie below U+10000, so one to three UTF-8 bytes suffice: U+010D becomes 0xC4
    // 0x8D, and U+20AC becomes 0xE2 0x82 0xAC.
    for (unsigned char b : cp1250) {
        char32_t c = t[b];
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::u16string Cp1250ToUtf16(std::string_view cp1250) {
    const auto& t = tables().to_unicode;
    std::u16string out;
    out.reserve(cp1250.size());
    for (unsigned char b : cp1250) out.push_back(t[b]);
    return out;
}

std::optional<std::string> Utf8ToCp1250(std::string_view utf8, Unmappable* bad) {
    // Most texts (templates, names, numbers) are ASCII, which both encodings write alike.
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::string(utf8);
    const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
    const auto length = static_cast<int32_t>(utf8.size());
    return Encode(
        utf8.size(),
        [&](std::size_t& i) {
            int32_t pos = static_cast<int32_t>(i);
            UChar32 c;
            // U8_NEXT moves past a malformed sequence and yields a negative value, which becomes
            // U+FFFD so that Encode reports it at the start of the sequence.
            U8_NEXT(s, pos, length, c);
            i = static_cast<std::size_t>(pos);
            return c < 0 ? char32_t{0xFFFD} : static_cast<char32_t>(c);
        },
        bad);
}

std::optional<std::string> Utf16ToCp1250(std::u16string_view utf16, Unmappable* bad) {
    const auto* s = reinterpret_cast<const UChar*>(utf16.data());
    const auto length = static_cast<int32_t>(utf16.size());
    return Encode(
        utf16.size(),
        [&](std::size_t& i) {
            int32_t pos = static_cast<int32_t>(i);
            UChar32 c;
            U16_NEXT(s, pos, length, c);
            i = static_cast<std::size_t>(pos);
            // U16_NEXT joins a surrogate pair into one code point. A lone surrogate comes back as
            // itself and is turned into U+FFFD.
            return U_IS_SURROGATE(c) ? char32_t{0xFFFD} : static_cast<char32_t>(c);
        },
        bad);
}

std::string Utf8ToCp1250Lossy(std::string_view utf8) {
    // One pass: a text of many characters without a byte (a caption list in another script) costs no more
    // than any other.
    const auto& map = tables().from_unicode;
    const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
    const auto length = static_cast<int32_t>(utf8.size());
    std::string out;
    out.reserve(utf8.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        // Unlike Encode, this loop never stops: a malformed or unmapped character adds one '?',
        // and the walk goes on after it.
        U8_NEXT(s, i, length, c);
        const int byte = c < 0 ? -1 : map.Find(static_cast<char32_t>(c));
        out.push_back(byte < 0 ? '?' : static_cast<char>(byte));
    }
    return out;
}

bool IsValidUtf8(std::string_view text) {
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(s, i, length, c);
        if (c < 0) return false;
    }
    return true;
}

std::string ComposedUtf8(std::string_view utf8) {
    // ASCII is already composed. Malformed UTF-8 and any ICU failure give back the input
    // unchanged.
    const bool ascii = std::all_of(utf8.begin(), utf8.end(), [](char c) { return (c & 0x80) == 0; });
    if (ascii || !IsValidUtf8(utf8)) return std::string(utf8);
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return std::string(utf8);
    std::string out;
    icu::StringByteSink<std::string> sink(&out, static_cast<int32_t>(utf8.size()));
    nfc->normalizeUTF8(0, icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())), sink, nullptr,
                       status);
    return U_SUCCESS(status) ? out : std::string(utf8);
}

std::optional<std::string> NameToCp1250(std::string_view utf8) {
    return Utf8ToCp1250(ComposedUtf8(utf8));
}

std::string Cz(std::string_view utf8_literal) {
    auto converted = Utf8ToCp1250(utf8_literal);
    // A literal holding a character outside the code page is an error of the program, so it throws
    // logic_error rather than Failure.
    if (!converted) throw std::logic_error("text literal outside Windows-1250");
    return *converted;
}

std::string DescribeCharacter(char32_t c) {
    char code[16];
    // %04X pads to at least four digits: 0x41 gives "U+0041", and 0x1F600 gives "U+1F600".
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    std::string out = code;
    // Controls below U+0020 and U+FFFD get only the code. U8_APPEND flags a value it cannot
    // encode, such as a surrogate, and then the quoted form is left off.
    if (c >= 0x20 && c != 0xFFFD) {
        UChar32 uc = static_cast<UChar32>(c);
        char buf[4];
        int32_t n = 0;
        UBool error = false;
        U8_APPEND(reinterpret_cast<uint8_t*>(buf), n, 4, uc, error);
        if (!error) out += " '" + std::string(buf, static_cast<std::size_t>(n)) + "'";
    }
    return out;
}

}  // namespace lumadrin
