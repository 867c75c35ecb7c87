// Cost of deriving a photo's two images, against decoding the same file alone with the float IDCT, side by
// side in one run, and the peak memory as photos go by. Make the photos once (kept out of the repository):
//
//   bench/make-photos /tmp/benchphotos
//   build/bench/builder/bench_image_derivation /tmp/benchphotos [rounds=3]
//
// Per photo it prints the CPU time (best of the rounds) of the decode alone and of DerivePhoto with the
// default sizes (600 and 160), colour-converting only the pixels the images sample and (the baseline)
// letting libjpeg convert every pixel, the ratios to the decode alone, and the peak RSS so far. The two
// derivations must give the same bytes; the peak RSS must stay flat from photo to photo.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench_support.h"
#include "builder/image_derivation.h"
#include "platform/error.h"

using lumadrin::bench::CpuSeconds;
using lumadrin::bench::DecodeOnly;
using lumadrin::bench::DecodeResult;
using lumadrin::bench::PeakRssKiB;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PHOTO_FOLDER [rounds]\n", argv[0]);
        return 2;
    }
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    std::vector<std::filesystem::path> photos;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(argv[1])) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && (extension == ".jpg" || extension == ".jpeg"))
            photos.push_back(entry.path());
    }
    // The standard set first, so its memory column is not hidden behind the progressive photo's, for which
    // libjpeg keeps every coefficient of the picture (about 72 MB at 24 MP) in the decode alone as well.
    std::sort(photos.begin(), photos.end(), [](const auto& a, const auto& b) {
        const bool a_extra = a.parent_path().filename() != "set",
                   b_extra = b.parent_path().filename() != "set";
        return a_extra != b_extra ? b_extra : a < b;
    });
    if (photos.empty()) {
        std::fprintf(stderr, "no photos in %s\n", argv[1]);
        return 2;
    }

    const lumadrin::DerivationParams params;  // 600 and 160, qualities 75 and 85
    struct Totals {
        double decode = 0, derive = 0, derive_every = 0;
        int count = 0;
    };
    std::map<std::string, Totals> by_size;
    bool all_same = true;
    std::printf("%-28s %11s %5s %10s %10s %10s %7s %7s %10s\n", "photo", "size", "MP", "decode ms", "derive ms",
                "every ms", "ratio", "every", "peak RSS");
    try {
        for (const auto& photo : photos) {
            double best_decode = 1e30, best_derive = 1e30, best_every = 1e30;
            DecodeResult size{};
            for (int round = 0; round < rounds; ++round) {
                double start = CpuSeconds();
                size = DecodeOnly(photo);
                best_decode = std::min(best_decode, CpuSeconds() - start);
                start = CpuSeconds();
                const lumadrin::DerivedPhoto derived = lumadrin::DerivePhoto(photo, params);
                best_derive = std::min(best_derive, CpuSeconds() - start);
                start = CpuSeconds();
                const lumadrin::DerivedPhoto every =
                    lumadrin::DerivePhoto(photo, params, 1, lumadrin::PixelDecoding::kEveryPixel);
                best_every = std::min(best_every, CpuSeconds() - start);
                if (every.large_jpeg != derived.large_jpeg || every.thumbnail_jpeg != derived.thumbnail_jpeg) {
                    std::printf("%s: the two derivations differ\n", photo.string().c_str());
                    all_same = false;
                }
            }
            const double megapixels = static_cast<double>(size.width) * size.height / 1e6;
            std::printf("%-28s %5dx%-5d %5.1f %10.1f %10.1f %10.1f %7.3f %7.3f %7ld MiB\n",
                        photo.lexically_relative(argv[1]).string().c_str(), size.width, size.height,
                        megapixels, best_decode * 1e3, best_derive * 1e3, best_every * 1e3,
                        best_derive / best_decode, best_every / best_decode, PeakRssKiB() / 1024);
            // The standard set keeps baseline colour photos in set/, the grayscale and progressive ones in
            // extra/.
            const std::string group = photo.parent_path().filename().string() + " " +
                                      std::to_string(std::lround(megapixels)) + " MP";
            Totals& totals = by_size[group];
            totals.decode += best_decode;
            totals.derive += best_derive;
            totals.derive_every += best_every;
            ++totals.count;
        }
    } catch (const lumadrin::Failure& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return 1;
    }
    for (const auto& [group, totals] : by_size) {
        std::printf("%-12s %2d photos: derive / decode = %.3f, every pixel converted: %.3f (CPU, best of %d "
                    "rounds each)\n",
                    group.c_str(), totals.count, totals.derive / totals.decode, totals.derive_every / totals.decode,
                    rounds);
    }
    std::printf("%s\n", all_same ? "both derivations gave the same bytes for every photo"
                                  : "THE DERIVATIONS DIFFER");
    std::printf("peak RSS after %zu derivations and as many decodes: %ld MiB\n", photos.size() * rounds,
                PeakRssKiB() / 1024);
    return all_same ? 0 : 1;
}
