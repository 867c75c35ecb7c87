#pragma once
// Windows-1250 <-> Unicode, exact both ways. The mapping is taken once from ICU's windows-1250 converter; the
// five bytes that code page leaves undefined map to the C1 controls of the same value so that any byte string
// survives a round trip.
#include <optional>
#include <string>
#include <string_view>

namespace lumadrin {

std::string Cp1250ToUtf8(std::string_view cp1250);
std::u16string Cp1250ToUtf16(std::string_view cp1250);

// The first character that Windows-1250 cannot hold, when a conversion meets one.
struct Unmappable {
    char32_t character;
    std::size_t offset;  // in code units of the input
};

// Strict conversions: std::nullopt (and the offending character in *bad) when a character has no byte.
// Malformed UTF-8 counts as unmappable (character U+FFFD).
std::optional<std::string> Utf8ToCp1250(std::string_view utf8, Unmappable* bad = nullptr);
std::optional<std::string> Utf16ToCp1250(std::u16string_view utf16, Unmappable* bad = nullptr);

// Characters without a byte become '?' (each malformed sequence one '?'): for messages, and for the values of
// UTF-8 settings files and caption lists.
std::string Utf8ToCp1250Lossy(std::string_view utf8);

bool IsValidUtf8(std::string_view text);

// A UTF-8 text in Unicode's composed form (NFC). A name copied from a Mac spells "á" as "a" and a combining
// acute, and Windows-1250 holds only the composed letter. Malformed UTF-8 comes back as it was.
std::string ComposedUtf8(std::string_view utf8);

// A file-system name (UTF-8) as the system's texts show it: composed, then Windows-1250; std::nullopt when
// Windows-1250 cannot hold it.
std::optional<std::string> NameToCp1250(std::string_view utf8);

// A Czech text literal of the program (UTF-8 in the source) as Windows-1250 bytes.
std::string Cz(std::string_view utf8_literal);

// "U+0142 'ł'" style description of a character, in UTF-8, for messages.
std::string DescribeCharacter(char32_t c);

}  // namespace lumadrin
