#include "settings/text_helpers.h"

#include <algorithm>
#include <array>

namespace lumadrin {
namespace {

// The desktop's standard system colours (0xRRGGBB), by index; an unknown index is black.
constexpr std::array<std::uint32_t, 31> kSystemColours = {
    0xC8C8C8,  //  0 scroll bar
    0x000000,  //  1 desktop
    0x99B4D1,  //  2 active caption
    0xBFCDDB,  //  3 inactive caption
    0xF0F0F0,  //  4 menu
    0xFFFFFF,  //  5 window
    0x646464,  //  6 window frame
    0x000000,  //  7 menu text
    0x000000,  //  8 window text
    0x000000,  //  9 caption text
    0xB4B4B4,  // 10 active border
    0xF4F7FC,  // 11 inactive border
    0xABABAB,  // 12 application workspace
    0x0078D7,  // 13 highlight
    0xFFFFFF,  // 14 highlight text
    0xF0F0F0,  // 15 button face
    0xA0A0A0,  // 16 button shadow
    0x6D6D6D,  // 17 gray text
    0x000000,  // 18 button text
    0x000000,  // 19 inactive caption text
    0xFFFFFF,  // 20 button highlight
    0x696969,  // 21 3D dark shadow
    0xE3E3E3,  // 22 3D light
    0x000000,  // 23 info text
    0xFFFFE1,  // 24 info background
    0x000000,  // 25 (unused)
    0x0066CC,  // 26 hot light
    0xB9D1EA,  // 27 gradient active caption
    0xD7E4F2,  // 28 gradient inactive caption
    0x3399FF,  // 29 menu highlight
    0xF0F0F0,  // 30 menu bar
};

std::string_view Cut(std::string_view piece) {
    return piece.substr(0, ParsedString::kMaxPieceLength);
}

}  // namespace

const std::string& ParsedString::operator[](std::size_t i) const {
    static const std::string empty;
    return i < pieces_.size() ? pieces_[i] : empty;
}

void ParsedString::Set(std::size_t i, std::string_view piece) {
    if (i < pieces_.size()) pieces_[i] = std::string(Cut(piece));
}

std::string StripFromChar(std::string_view text, char c) {
    auto pos = text.find(c);
    return pos == std::string_view::npos ? std::string() : std::string(text.substr(0, pos));
}

std::string StripThroughLastChar(std::string_view text, char c) {
    auto pos = text.rfind(c);
    return pos == std::string_view::npos ? std::string() : std::string(text.substr(pos + 1));
}

int CountChar(std::string_view text, char c) {
    return static_cast<int>(std::count(text.begin(), text.end(), c));
}

ParsedString SplitByChar(char separator, std::string_view text) {
    const auto n = static_cast<std::size_t>(CountChar(text, separator));
    ParsedString result(n + 1);
    if (n == 0) return result;
    auto is_trimmed = [](char ch) { return static_cast<unsigned char>(ch) <= 0x20; };
    while (!text.empty() && is_trimmed(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_trimmed(text.back())) text.remove_suffix(1);
    std::size_t index = 0;
    for (auto pos = text.find(separator); pos != std::string_view::npos; pos = text.find(separator)) {
        result.Set(index++, text.substr(0, pos));
        text.remove_prefix(pos + 1);
    }
    result.Set(index, text);
    return result;
}

std::string ColorToHtml(std::int32_t color) {
    auto value = static_cast<std::uint32_t>(color);
    if (color < 0) {
        std::size_t index = value & 0xFF;
        std::uint32_t rgb = index < kSystemColours.size() ? kSystemColours[index] : 0;
        value = ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);  // to 0x00BBGGRR
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "#";
    for (int shift : {0, 8, 16}) {
        unsigned byte = (value >> shift) & 0xFF;
        out.push_back(kHex[byte >> 4]);
        out.push_back(kHex[byte & 0xF]);
    }
    return out;
}

}  // namespace lumadrin
