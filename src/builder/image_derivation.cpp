// TEMPORARY local stand-in until the real derivation is merged (not committed).
#include "builder/image_derivation.h"
#include <cmath>
#include <fstream>
#include "platform/error.h"
namespace lumadrin {
FittedSize FitSize(std::int32_t w, std::int32_t h, std::int32_t t) {
    double f = w > h ? double(t) / w : double(t) / h;
    auto r = [](long double v) { auto x = static_cast<std::int32_t>(nearbyintl(v)); return x < 1 ? 1 : x; };
    return {r((long double)w * f), r((long double)h * f)};
}
DerivedPhoto DerivePhoto(const std::filesystem::path& source, const DerivationParams& p) {
    std::ifstream in(source, std::ios::binary);
    if (!in) throw Failure("cannot open " + source.string());
    DerivedPhoto d; d.large_jpeg = "L"; d.thumbnail_jpeg = "T"; d.large_size = FitSize(1200, 801, p.large_side);
    return d;
}
}
