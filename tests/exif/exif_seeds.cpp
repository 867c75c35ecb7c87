// Writes the fuzz seed corpus: files made by the tests' fixture builder, each behind the fuzz target's
// choice byte (bit 0: TIFF instead of JPEG). Usage: exif_seeds DIR
#include <cstdio>
#include <filesystem>

#include "exif/exif_fixture.h"

using namespace lumadrin::fixture;

int main(int argc, char** argv) {
    // Exactly one argument, the output directory, is accepted; anything else prints the usage line
    // and exits with 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: exif_seeds DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    int n = 0;
    // Each seed is named by a running counter and gets the choice byte put before its bytes. The
    // fuzz target reads bit 0 as TIFF instead of JPEG, bit 1 as the value-text detail level and
    // bit 2 as a comma decimal separator.
    auto seed = [&](char choice, const std::string& bytes) {
        WriteFile(dir / ("seed-" + std::to_string(n++)), std::string(1, choice) + bytes);
    };

    for (bool big : {false, true}) {
        seed(0, JpegWith({Segment(0xE0, "JFIF"), ExifSegment(CameraTiff(big))}));
        seed(1, CameraTiff(big));
        // Choice 6 sets bits 1 and 2, so this JPEG is read at the value-text level with a comma
        // separator.
        seed(6, JpegWith({ExifSegment(CameraTiff(big))}));
    }
    Ifd flash;
    // A flash entry with two components, which the walk tests show failing the whole load when it
    // stands in IFD0.
    flash.Add(Ascii(0x0110, "Model")).Add(Short(0x9209, {16, 0})).Add(Ascii(0x9C9B, "a, b"));
    seed(0, JpegWith({ExifSegment(Tiff(flash))}));
    Ifd loop;
    // Both sub-directory pointers aim back at IFD0 at offset 8, and the ASCII entry claims
    // 0xFFFFFFFF units, so the seed starts in loop and count handling.
    loop.Add(PointerTo(0x8769, 8)).Add(PointerTo(0x8825, 8)).Add(RawEntry(0x010F, kAscii, 0xFFFFFFFF, 8));
    seed(0, JpegWith({ExifSegment(Tiff(loop, {.big_endian = true}))}));
    Ifd values;
    values.Add(Bytes(0x9C9C, {'H', 0, 'i', 0}))
        .Add(Undefined(0x9286, std::string("ASCII\0\0\0comment", 15)))
        .Add(Rational(0x9201, {{-3, 1}}, kSRational))
        .Add(Long(0x0100, {1, 2, 3}, kFloat))
        .Add(Short(0x0112, {6}, kSShort))
        .Add(Rational(0x829A, {{1, 0}}));
    seed(1, Tiff(values));
    seed(0, JpegWith({Segment(0xFE, "comment"), Segment(0xED, "Photoshop 3.0"), Segment(0xE1, "Exif")}));
    seed(0, JpegWith({Segment(0xE1, "http://ns.adobe.com/xap/1.0/"), ExifSegment(CameraTiff())}));
    seed(0, EncodedJpeg(16, 16, {ExifSegment(CameraTiff())}, 50));
    std::printf("%d seeds in %s\n", n, dir.c_str());
    return 0;
}
