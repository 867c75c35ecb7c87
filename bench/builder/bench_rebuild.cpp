// Rebuilding a gallery against building it whole, side by side in one run: 200 photos of 12 MP (links to the
// standard set), built in full into a fresh target, then built again with nothing changed, then again with
// one photo added. Every build runs in a child process of its own, with the machine's cores as workers, and
// the rounds interleave them. Make the photos once (kept out of the repository):
//
//   bench/make-photos /tmp/benchphotos
//   build/bench/builder/bench_rebuild /tmp/benchphotos [rounds=3] [photos=200]
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "build_jobs.h"

namespace fs = std::filesystem;
using namespace lumadrin;
using namespace lumadrin::bench;

namespace {

ChildCost RebuildInChild(const fs::path& source, const fs::path& target, const fs::path& work, bool reuse) {
    return InChild([&] { return BuildOnce(source, target, work / "jazyk.ini", WorkerCountFromEnvironment(),
                                          false, reuse)
                                    ? 0
                                    : 1; });
}

struct Best {
    double wall = 1e30;
    long peak_rss_kib = 0;
    void Take(const ChildCost& cost) {
        wall = std::min(wall, cost.wall);
        peak_rss_kib = std::max(peak_rss_kib, cost.peak_rss_kib);
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PHOTO_FOLDER [rounds] [photos]\n", argv[0]);
        return 2;
    }
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const std::size_t count = argc > 3 ? static_cast<std::size_t>(std::max(2, std::atoi(argv[3]))) : 200;
    const auto photos = Photos(fs::path(argv[1]) / "set", "p12_");
    if (photos.empty()) {
        std::fprintf(stderr, "no p12_*.jpg photos in %s/set\n", argv[1]);
        return 2;
    }
    char pattern[] = "/tmp/lumadrin-bench-XXXXXX";
    const fs::path work = mkdtemp(pattern);
    const fs::path source = LinkFolder(work, "source", photos, count);
    const fs::path added = source / "photo_added.jpg";
    const fs::path target = work / "target";
    std::printf("%zu photos of 12 MP, %d workers, %d rounds (best wall time of each)\n", count,
                WorkerCountFromEnvironment(), rounds);

    Best full, unchanged, one_added, full_again;
    for (int round = 0; round < rounds; ++round) {
        fs::remove(added);
        fs::remove_all(target);
        fs::create_directories(target);
        full.Take(RebuildInChild(source, target, work, true));       // no record yet: every photo made
        unchanged.Take(RebuildInChild(source, target, work, true));  // nothing changed
        fs::create_symlink(fs::absolute(photos[round % photos.size()]), added);
        one_added.Take(RebuildInChild(source, target, work, true));
        full_again.Take(RebuildInChild(source, target, work, false));  // --full over the same target
    }
    const double per_photo = full.wall / static_cast<double>(count);
    std::printf("full build into a fresh target   %8.3f s   peak RSS %ld KiB\n", full.wall, full.peak_rss_kib);
    std::printf("full build over the gallery      %8.3f s   peak RSS %ld KiB\n", full_again.wall,
                full_again.peak_rss_kib);
    std::printf("rebuild, nothing changed         %8.3f s   peak RSS %ld KiB\n", unchanged.wall,
                unchanged.peak_rss_kib);
    std::printf("rebuild, one photo added         %8.3f s   peak RSS %ld KiB\n", one_added.wall,
                one_added.peak_rss_kib);
    std::printf("nothing changed / full           %8.2f %%  (goal at most 3 %%)\n", 100 * unchanged.wall / full.wall);
    std::printf("one added / full                 %8.2f %%  (goal at most 3 %% + one photo = %.2f %%)\n",
                100 * one_added.wall / full.wall, 100 * (0.03 * full.wall + per_photo) / full.wall);
    fs::remove_all(work);
    return 0;
}
