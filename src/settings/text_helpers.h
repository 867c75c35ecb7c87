#pragma once
// Small byte-wise text routines shared by the windows and the generators. Texts are Windows-1250 bytes; a
// character is one byte. None of them can fail.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumadrin {

// A fixed-length array of short texts (each at most 255 bytes); an index at or past the end reads as empty.
class ParsedString {
  public:
    static constexpr std::size_t kMaxPieceLength = 255;

    explicit ParsedString(std::size_t count) : pieces_(count) {}

    std::size_t size() const { return pieces_.size(); }
    const std::string& operator[](std::size_t i) const;
    void Set(std::size_t i, std::string_view piece);

  private:
    std::vector<std::string> pieces_;
};

// The bytes before the first `c`; empty when `c` does not occur.
std::string StripFromChar(std::string_view text, char c);
// The bytes after the last `c`; empty when `c` does not occur.
std::string StripThroughLastChar(std::string_view text, char c);
int CountChar(std::string_view text, char c);
// Always one element more than `text` holds separators (counted before its ends are trimmed of bytes <=
// 0x20); a text without a separator gives one empty element.
ParsedString SplitByChar(char separator, std::string_view text);
// "#RRGGBB" of a 0x00BBGGRR colour; a negative value names a system colour by its lowest byte.
std::string ColorToHtml(std::int32_t color);

}  // namespace lumadrin
