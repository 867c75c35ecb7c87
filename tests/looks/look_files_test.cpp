/*
 * Checks the embedded look assets: the modern look must carry each gallery and viewer file with
 * non-empty bytes, along with the viewer's MIT licence. Template lookup by name must succeed for
 * both looks and throw std::logic_error for an unknown or empty name.
 */
#include "looks/look_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace lumadrin {
namespace {

// Gives an empty view when no file has the name, so the empty() check below fails for a missing
// file as well as for one present with no bytes.
std::string_view FileNamed(std::string_view name) {
    const auto files = ModernLookFiles();
    const auto found =
        std::find_if(files.begin(), files.end(), [&](const LookFile& f) { return f.name == name; });
    return found == files.end() ? std::string_view() : found->bytes;
}

TEST(LookFiles, ModernGalleryCarriesItsFilesAndTheViewersLicence) {
    for (const char* name : {"galerie.css", "galerie.js", "photoswipe.css", "photoswipe.umd.min.js",
                             "photoswipe-lightbox.umd.min.js", "photoswipe-LICENSE.txt"}) {
        EXPECT_FALSE(FileNamed(name).empty()) << name;
    }
    EXPECT_NE(FileNamed("photoswipe-LICENSE.txt").find("MIT"), std::string_view::npos);
    for (const LookFile& file : ModernLookFiles()) {
        EXPECT_FALSE(file.bytes.empty()) << file.name;
    }
}

TEST(LookFiles, TemplatesAreFoundByNameAndAnUnknownNameThrows) {
    EXPECT_FALSE(ModernLookTemplate("zacatek.html").empty());
    EXPECT_FALSE(ClassicLookTemplate("zacatek.html").empty());
    EXPECT_THROW(ModernLookTemplate("nic.html"), std::logic_error);
    EXPECT_THROW(ModernLookTemplate(""), std::logic_error);
    EXPECT_THROW(ClassicLookTemplate("nic.html"), std::logic_error);
}

}  // namespace
}  // namespace lumadrin
