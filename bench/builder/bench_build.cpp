// The whole build of a gallery against its floor, decoding the same photos alone on one core with the float
// IDCT, side by side in one run: the single-threaded build (CPU time) and the parallel build (wall time), and
// the peak memory of builds of different lengths. Make the photos once (kept out of the repository):
//
//   bench/make-photos /tmp/benchphotos
//   build/bench/builder/bench_build /tmp/benchphotos [rounds=5]
//
// The decodes and every build run in child processes of their own, so each one's CPU time and peak RSS are
// its own, and the rounds interleave them.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "build_jobs.h"

namespace fs = std::filesystem;
using namespace lumadrin;
using namespace lumadrin::bench;

namespace {

// The floor: every photo decoded alone on one core, with the float IDCT.
ChildCost DecodeInChild(const std::vector<fs::path>& photos) {
    return InChild([&] {
        for (const auto& photo : photos) bench::DecodeOnly(photo);
        return 0;
    });
}

// One build of `source` into a fresh target, in a child process.
ChildCost BuildInChild(const fs::path& source, const fs::path& work, int workers, bool upright = false,
                       const char* look = kClassicLook) {
    const fs::path target = work / "target";
    fs::remove_all(target);
    fs::create_directories(target);
    return InChild(
        [&] { return BuildOnce(source, target, work / "jazyk.ini", workers, upright, false, look) ? 0 : 1; });
}

// Copies of `photos` that say in their EXIF data that they are to be turned a quarter round clockwise, as a
// phone stores a portrait photo.
fs::path SidewaysFolder(const fs::path& work, const std::vector<fs::path>& photos) {
    // APP1 "Exif": a little-endian TIFF header and an image directory of one entry, Orientation = 6.
    static const unsigned char kExif[] = {0xFF, 0xE1, 0x00, 0x22, 'E', 'x', 'i', 'f', 0,    0,    'I', 'I',
                                          42,   0,    8,    0,    0,   0,   1,   0,   0x12, 0x01, 3,   0,
                                          1,    0,    0,    0,    6,   0,   0,   0,   0,    0,    0,   0};
    const fs::path folder = work / "sideways";
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const auto& photo : photos) {
        std::ifstream in(photo, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream out(folder / photo.filename(), std::ios::binary);
        out.write(bytes.data(), 2);  // SOI
        out.write(reinterpret_cast<const char*>(kExif), sizeof kExif);
        out.write(bytes.data() + 2, static_cast<std::streamsize>(bytes.size() - 2));
    }
    return folder;
}

}  // namespace

// `--decode FOLDER`, `--build FOLDER` and `--build-upright FOLDER` (photos turned by their EXIF orientation)
// do one of the jobs on the photos of FOLDER in this process, single- threaded, for an instruction count that
// does not depend on the machine's load:
//   valgrind --tool=callgrind --callgrind-out-file=/dev/null build/bench/builder/bench_build --decode DIR
int RunOneJob(const std::string& job, const fs::path& folder) {
    std::vector<fs::path> photos;
    for (const auto& entry : fs::directory_iterator(folder)) photos.push_back(entry.path());
    std::sort(photos.begin(), photos.end());
    if (job == "--decode") {
        for (const auto& photo : photos) bench::DecodeOnly(photo);
        return 0;
    }
    char pattern[] = "/tmp/lumadrin-bench-XXXXXX";
    const fs::path work = mkdtemp(pattern);
    const bool finished = BuildOnce(folder, work, work / "jazyk.ini", 1, job == "--build-upright");
    fs::remove_all(work);
    return finished ? 0 : 1;
}

int main(int argc, char** argv) {
    if (argc == 3 && (std::string(argv[1]) == "--decode" || std::string(argv[1]).starts_with("--build")))
        return RunOneJob(argv[1], argv[2]);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PHOTO_FOLDER [rounds]\n", argv[0]);
        return 2;
    }
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const fs::path set = fs::path(argv[1]) / "set";
    char pattern[] = "/tmp/lumadrin-bench-XXXXXX";
    const fs::path work = mkdtemp(pattern);

    const int cores = WorkerCountFromEnvironment();
    std::printf("parallel builds use %d workers\n", cores);
    for (const std::string prefix : {"p12_", "p24_"}) {
        const auto photos = Photos(set, prefix);
        if (photos.empty()) continue;
        const fs::path source = LinkFolder(work, prefix + "source", photos, photos.size());
        const double n = static_cast<double>(photos.size());
        double floor = 1e30;
        ChildCost single{1e30, 1e30, 0}, parallel{1e30, 1e30, 0};
        // Interleaved rounds, best of each: the three runs of a round meet the same machine.
        for (int round = 0; round < rounds; ++round) {
            floor = std::min(floor, DecodeInChild(photos).cpu);
            const ChildCost one = BuildInChild(source, work, 1);
            single = {std::min(single.cpu, one.cpu), std::min(single.wall, one.wall),
                      std::max(single.peak_rss_kib, one.peak_rss_kib)};
            const ChildCost many = BuildInChild(source, work, cores);
            parallel = {std::min(parallel.cpu, many.cpu), std::min(parallel.wall, many.wall),
                        std::max(parallel.peak_rss_kib, many.peak_rss_kib)};
        }
        std::printf(
            "%s, %zu photos, per photo: decode alone %.0f ms CPU | single-threaded build %.0f ms CPU, "
            "%.0f ms wall | parallel build %.0f ms wall\n",
            prefix == "p12_" ? "12 MP" : "24 MP", photos.size(), floor * 1e3 / n, single.cpu * 1e3 / n,
            single.wall * 1e3 / n, parallel.wall * 1e3 / n);
        std::printf("  single-threaded build / decode alone (CPU) = %.3f\n", single.cpu / floor);
        std::printf("  parallel speed-up over single-threaded (wall) = %.2fx\n", single.wall / parallel.wall);
        std::printf("  parallel wall per photo / decode alone = %.3f\n", parallel.wall / floor);
        std::printf("  peak RSS: single-threaded %ld KiB, parallel %ld KiB\n", single.peak_rss_kib,
                    parallel.peak_rss_kib);
    }

    const auto small = Photos(set, "p12_");
    if (!small.empty()) {
        // The same sideways photos built as stored and turned upright, single-threaded, interleaved rounds.
        const fs::path sideways = SidewaysFolder(work, small);
        double as_stored = 1e30, upright = 1e30;
        for (int round = 0; round < rounds; ++round) {
            as_stored = std::min(as_stored, BuildInChild(sideways, work, 1, false).cpu);
            upright = std::min(upright, BuildInChild(sideways, work, 1, true).cpu);
        }
        std::printf("12 MP sideways photos, single-threaded CPU: turned upright / as stored = %.3f\n",
                    upright / as_stored);
    }
    // The modern look makes four images of each photo (a cropped thumbnail and a large image, each also for
    // high-density screens) from the same one decode: its single-threaded CPU against the classic look's.
    for (const std::string prefix : {"p12_", "p24_"}) {
        const auto photos = Photos(set, prefix);
        if (photos.empty()) continue;
        const fs::path source = LinkFolder(work, prefix + "looks", photos, photos.size());
        double classic = 1e30, modern = 1e30;
        for (int round = 0; round < rounds; ++round) {
            classic = std::min(classic, BuildInChild(source, work, 1, false, kClassicLook).cpu);
            modern = std::min(modern, BuildInChild(source, work, 1, false, kModernLook).cpu);
        }
        std::printf("%s, single-threaded CPU: modern look / classic look = %.3f (%.0f / %.0f ms per photo)\n",
                    prefix == "p12_" ? "12 MP" : "24 MP", modern / classic,
                    modern * 1e3 / static_cast<double>(photos.size()),
                    classic * 1e3 / static_cast<double>(photos.size()));
    }
    if (!small.empty()) {
        const ChildCost ten = BuildInChild(LinkFolder(work, "ten", small, 10), work, 1, false, kModernLook);
        const ChildCost hundred =
            BuildInChild(LinkFolder(work, "hundred", small, 100), work, 1, false, kModernLook);
        std::printf(
            "modern look, single-threaded peak RSS, 12 MP: 10 photos %ld KiB, 100 photos %ld KiB (ratio "
            "%.3f)\n",
            ten.peak_rss_kib, hundred.peak_rss_kib,
            static_cast<double>(hundred.peak_rss_kib) / static_cast<double>(ten.peak_rss_kib));
    }
    if (!small.empty()) {
        const ChildCost ten = BuildInChild(LinkFolder(work, "ten", small, 10), work, 1);
        const ChildCost hundred = BuildInChild(LinkFolder(work, "hundred", small, 100), work, 1);
        std::printf("single-threaded peak RSS, 12 MP: 10 photos %ld KiB, 100 photos %ld KiB (ratio %.3f)\n",
                    ten.peak_rss_kib, hundred.peak_rss_kib,
                    static_cast<double>(hundred.peak_rss_kib) / static_cast<double>(ten.peak_rss_kib));
    }
    const auto large = Photos(set, "p24_");
    if (!large.empty()) {
        const ChildCost sixteen = BuildInChild(LinkFolder(work, "sixteen", large, 16), work, cores);
        const ChildCost many = BuildInChild(LinkFolder(work, "many", large, 160), work, cores);
        std::printf("parallel peak RSS, 24 MP: 16 photos %ld KiB, 160 photos %ld KiB (ratio %.3f)\n",
                    sixteen.peak_rss_kib, many.peak_rss_kib,
                    static_cast<double>(many.peak_rss_kib) / static_cast<double>(sixteen.peak_rss_kib));
    }
    fs::remove_all(work);
    return 0;
}
