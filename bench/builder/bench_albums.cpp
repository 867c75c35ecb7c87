// A gallery of a folder tree (alba on), side by side in one run: 100 albums of 20 photos each (links to the
// standard 12 MP set), built single-threaded and with the machine's cores as workers, then built again with
// nothing changed, and the peak memory of trees of 10 and of 100 albums. Then what a rebuild with nothing
// changed costs per album: 300 and 5000 albums of one small photo each against the same photos in one folder
// (the first builds are not timed). Every build runs in a child process of its own. Make the photos once
// (kept out of the repository):
//
//   bench/make-photos /tmp/benchphotos
//   build/bench/builder/bench_albums /tmp/benchphotos [albums=100] [per album=20] [small=300] [large=5000]
//
// The work folder is LUMADRIN_BENCH_DIR when set, else /tmp unless it is a tmpfs, else the current folder: a
// build's flushes to the disk are part of what is measured, and a tmpfs has none.
#include <linux/magic.h>
#include <sys/vfs.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "build_jobs.h"
#include "builder/album_tree.h"

namespace fs = std::filesystem;
using namespace lumadrin;
using namespace lumadrin::bench;

namespace {

// `albums` folders of `per_album` links each below a top folder, ten albums to a year folder, or all of them
// right below the top when `in_years` is false.
fs::path TreeOfLinks(const fs::path& work, const std::string& name, const std::vector<fs::path>& photos,
                     int albums, int per_album, bool in_years = true) {
    const fs::path top = work / name;
    fs::remove_all(top);
    std::size_t next = 0;
    for (int album = 0; album < albums; ++album) {
        char folder[64];
        if (in_years)
            std::snprintf(folder, sizeof folder, "%d/Album %03d", 2000 + album / 10, album);
        else
            std::snprintf(folder, sizeof folder, "Album %04d", album);
        fs::create_directories(top / folder);
        for (int i = 0; i < per_album; ++i) {
            char file[32];
            std::snprintf(file, sizeof file, "foto%02d.jpg", i);
            fs::create_symlink(fs::absolute(photos[next++ % photos.size()]), top / folder / file);
        }
    }
    return top;
}

ChildCost BuildTreeInChild(const fs::path& source, const fs::path& target, const fs::path& work, int workers,
                           bool reuse) {
    return InChild([&] {
        GallerySettings settings;
        settings.alba = true;
        settings.zdrojcesta = source.string();
        settings.cilcesta = target.string();
        const AlbumTree tree = ReadAlbumTree(source, target, FileNameCollator("C"));
        SilentView view;
        BuildEnvironment environment;
        environment.vocabulary_path = work / "jazyk.ini";
        environment.workers = workers;
        environment.reuse_images = reuse;
        return BuildGallery(settings, tree, view, environment) == BuildOutcome::Finished ? 0 : 1;
    });
}

// A small photo made here: thousands of albums are built once before the rebuild is timed, and decoding is
// not what that measures.
fs::path SmallPhoto(const fs::path& work) {
    constexpr std::int32_t kWidth = 640, kHeight = 480;
    JpegEncoder encoder(kWidth, kHeight, 85);
    std::vector<std::uint8_t> row(3 * kWidth);
    for (std::int32_t y = 0; y < kHeight; ++y) {
        for (std::int32_t x = 0; x < kWidth; ++x) {
            row[3 * x] = static_cast<std::uint8_t>(x * 255 / kWidth);
            row[3 * x + 1] = static_cast<std::uint8_t>(y * 255 / kHeight);
            row[3 * x + 2] = static_cast<std::uint8_t>((x ^ y) & 0xff);
        }
        encoder.WriteRow(row.data());
    }
    const std::string bytes = encoder.Finish();
    const fs::path path = work / "small.jpg";
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

fs::path WorkFolder() {
    fs::path parent = "/tmp";
    if (const char* chosen = std::getenv("LUMADRIN_BENCH_DIR"); chosen != nullptr && *chosen != '\0') {
        parent = chosen;
    } else {
        struct statfs tmp {};
        if (statfs("/tmp", &tmp) != 0 || tmp.f_type == TMPFS_MAGIC) parent = fs::current_path();
    }
    fs::create_directories(parent);
    std::string pattern = (parent / "lumadrin-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror(pattern.c_str());
        std::exit(2);
    }
    return fs::absolute(pattern);
}

// Printed with the figures: on a tmpfs the disk flushes cost nothing and the comparison says little.
std::string FileSystemOf(const fs::path& folder) {
    struct statfs info {};
    if (statfs(folder.c_str(), &info) != 0) return "unknown";
    if (info.f_type == TMPFS_MAGIC) return "tmpfs";
    if (info.f_type == EXT4_SUPER_MAGIC) return "ext2/3/4";
    char hex[32];
    std::snprintf(hex, sizeof hex, "magic 0x%lx", static_cast<unsigned long>(info.f_type));
    return hex;
}

struct RebuildCosts {
    double in_albums = 1e30;  // the best wall time of each
    double in_one_folder = 1e30;
};

// `count` albums of one photo each against the same photos in one folder: each built once, then rebuilt
// with nothing changed `rounds` times, the two interleaved so that the disk's mood weighs on both alike.
RebuildCosts NoChangeRebuilds(const fs::path& work, const fs::path& photo, int count, int workers,
                              int rounds) {
    const fs::path tree = TreeOfLinks(work, "tree-of-one", {photo}, count, 1, false);
    const fs::path folder = LinkFolder(work, "one-folder", {photo}, static_cast<std::size_t>(count));
    const fs::path tree_target = work / "tree-of-one-target";
    const fs::path folder_target = work / "one-folder-target";
    for (const fs::path& target : {tree_target, folder_target}) {
        fs::remove_all(target);
        fs::create_directories(target);
    }
    const auto folder_build = [&] {
        return InChild([&] {
            return BuildOnce(folder, folder_target, work / "jazyk.ini", workers, false, true) ? 0 : 1;
        });
    };
    BuildTreeInChild(tree, tree_target, work, workers, true);
    folder_build();
    RebuildCosts best;
    for (int round = 0; round < rounds; ++round) {
        best.in_albums =
            std::min(best.in_albums, BuildTreeInChild(tree, tree_target, work, workers, true).wall);
        best.in_one_folder = std::min(best.in_one_folder, folder_build().wall);
    }
    fs::remove_all(tree);
    fs::remove_all(folder);
    fs::remove_all(tree_target);
    fs::remove_all(folder_target);
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: %s PHOTO_FOLDER [albums=100] [photos per album=20] [small tree=300] "
                     "[large tree=5000]\n",
                     argv[0]);
        return 2;
    }
    const int albums = argc > 2 ? std::max(10, std::atoi(argv[2])) : 100;
    const int per_album = argc > 3 ? std::max(1, std::atoi(argv[3])) : 20;
    const int small_tree = argc > 4 ? std::max(1, std::atoi(argv[4])) : 300;
    const int large_tree = argc > 5 ? std::max(1, std::atoi(argv[5])) : 5000;
    const auto photos = Photos(fs::path(argv[1]) / "set", "p12_");
    if (photos.empty()) {
        std::fprintf(stderr, "no p12_ photos in %s/set\n", argv[1]);
        return 2;
    }
    const fs::path work = WorkFolder();
    std::printf("work folder %s (%s)\n", work.c_str(), FileSystemOf(work).c_str());
    const int cores = WorkerCountFromEnvironment();
    const fs::path tree = TreeOfLinks(work, "tree", photos, albums, per_album);
    const fs::path target = work / "target";
    const auto fresh = [&] {
        fs::remove_all(target);
        fs::create_directories(target);
    };

    fresh();
    const ChildCost single = BuildTreeInChild(tree, target, work, 1, false);
    fresh();
    const ChildCost parallel = BuildTreeInChild(tree, target, work, cores, false);
    const ChildCost again = BuildTreeInChild(tree, target, work, cores, true);
    const double n = static_cast<double>(albums) * per_album;
    std::printf("%d albums of %d photos (12 MP), %d workers:\n", albums, per_album, cores);
    std::printf("  single-threaded build %.1f s wall (%.0f ms a photo), parallel build %.1f s wall\n",
                single.wall, single.wall * 1e3 / n, parallel.wall);
    std::printf("  parallel speed-up over single-threaded (wall) = %.2fx\n", single.wall / parallel.wall);
    std::printf("  rebuild with nothing changed %.2f s wall = %.2f %% of the full parallel build\n",
                again.wall, 100.0 * again.wall / parallel.wall);

    // Ten albums of as many photos each, and ten albums holding all the photos of the big tree: what an album
    // costs besides its photos' names and captions, which the plan of the whole tree holds before anything is
    // written.
    const fs::path ten = TreeOfLinks(work, "ten", photos, 10, per_album);
    fresh();
    const ChildCost small = BuildTreeInChild(ten, target, work, cores, false);
    const fs::path ten_big = TreeOfLinks(work, "ten-big", photos, 10, per_album * albums / 10);
    fresh();
    const ChildCost same_photos = BuildTreeInChild(ten_big, target, work, cores, false);
    std::printf("  peak RSS, parallel: 10 albums %ld KiB, %d albums %ld KiB (ratio %.3f)\n",
                small.peak_rss_kib, albums, parallel.peak_rss_kib,
                static_cast<double>(parallel.peak_rss_kib) / static_cast<double>(small.peak_rss_kib));
    std::printf(
        "  peak RSS, parallel, the same %d photos in 10 albums %ld KiB, in %d albums %ld KiB (ratio %.3f)\n",
        albums * per_album, same_photos.peak_rss_kib, albums, parallel.peak_rss_kib,
        static_cast<double>(parallel.peak_rss_kib) / static_cast<double>(same_photos.peak_rss_kib));

    // Each album is a gallery of its own with its pages and record, so a rebuild that finds nothing to do
    // still visits them all; what it must not do is pay the disk per album as much as per photo.
    const fs::path small_photo = SmallPhoto(work);
    constexpr int kRounds = 3;
    std::printf("rebuild with nothing changed, one small photo an album, %d workers, best of %d:\n", cores,
                kRounds);
    for (const int count : {small_tree, large_tree}) {
        const RebuildCosts costs = NoChangeRebuilds(work, small_photo, count, cores, kRounds);
        std::printf("  %5d albums %8.3f s wall, the same photos in one folder %8.3f s wall, ratio %.2f\n",
                    count, costs.in_albums, costs.in_one_folder, costs.in_albums / costs.in_one_folder);
    }
    fs::remove_all(work);
    return 0;
}
