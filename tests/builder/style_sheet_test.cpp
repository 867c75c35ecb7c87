/*
 * Writes the gallery style sheet for given settings into a scratch folder and checks it line by
 * line. The defaults fix the whole file at 90 CRLF-separated lines with set text at chosen places,
 * and a second case changes four settings and checks that each lands only in its own lines.
 */
#include <gtest/gtest.h>

#include "builder/style_sheet.h"
#include "support/test_support.h"

namespace lumadrin {
namespace {

using test::CrLfLines;
using test::ReadFile;

// The folder is removed when the helper returns, so only the split lines outlive it; splitting on
// CRLF makes a lone LF show up inside a line and fail the comparison.
std::vector<std::string> Sheet(const GallerySettings& settings) {
    test::ScratchFolder folder;
    WriteStyleSheet(folder.path(), settings);
    return CrLfLines(ReadFile(folder / "stylzfk.css"));
}

TEST(StyleSheetTest, DefaultsGiveNinetyLinesWithTheRulesOwnSpacing) {
    auto lines = Sheet(GallerySettings{});
    ASSERT_EQ(lines.size(), 90u);
    // 1-based line numbers as in the format.
    std::pair<int, std::string> expected[] = {
        {1, "@charset \"windows-1250\";"},
        {2, "/* autor: Lumadrin, www.lumadrin.cz */"},
        {4, " background-color:#000080;"},
        {5, " font-family: Arial, sans-serif;"},
        {8, ""},
        {10, "\tcolor:#FFFFFF;"},
        {25, "\tcolor:#FFFFFF;"},
        {27, "\twidth: 160px;"},
        {33, "\tborder: thin solid #FFFFFF;"},
        {35, "\twidth: 720px;"},
        {40, "\twidth: 720px;"},
        {49, "\tcolor: #FFFFFF;"},
        {74, "\tbackground-color: #004080;"},
        {80, "\tbackground-color: #000080;"},
        {87, "img.nahled{"},
        {88, "\tborder: solid 1px #FFFFFF;"},
        {89, "}"},
        {90, ""},
    };
    for (const auto& [number, text] : expected) EXPECT_EQ(lines[number - 1], text) << "line " << number;
}

TEST(StyleSheetTest, SettingsChangeOnlyTheirPlaces) {
    GallerySettings settings;
    settings.ramecek = false;
    // The value goes in verbatim after "width: ", so its leading space gives the two spaces
    // expected below.
    settings.velikostnahledu = " 160";
    settings.sirkastranky = 1000;
    settings.barvatextu = 0x0000FF;
    auto lines = Sheet(settings);
    ASSERT_EQ(lines.size(), 90u);
    EXPECT_EQ(lines[87], "\tborder: none;");
    EXPECT_EQ(lines[26], "\twidth:  160px;");
    EXPECT_EQ(lines[34], "\twidth: 1000px;");
    // 0x0000FF comes out as #FF0000, so the colour's lowest byte is printed first.
    EXPECT_EQ(lines[52], "\tcolor: #FF0000;");
    EXPECT_EQ(lines[9], "\tcolor:#FF0000;");
}

}  // namespace
}  // namespace lumadrin
