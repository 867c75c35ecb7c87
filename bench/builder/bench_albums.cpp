// A gallery of a folder tree (alba on), side by side in one run: 100 albums of 20 photos each (links to the
// standard 12 MP set), built single-threaded and with the machine's cores as workers, then built again with
// nothing changed, and the peak memory of trees of 10 and of 100 albums. Every build runs in a child process
// of its own. Make the photos once (kept out of the repository):
//
//   IM_CONVERT=/usr/bin/convert ../shared/tools/make-bench-photos /tmp/benchphotos
//   build/bench/builder/bench_albums /tmp/benchphotos [albums=100] [photos per album=20]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "build_jobs.h"
#include "builder/album_tree.h"

namespace fs = std::filesystem;
using namespace lumadrin;
using namespace lumadrin::bench;

namespace {

// `albums` folders of `per_album` links each below a top folder, ten albums to a year folder.
fs::path TreeOfLinks(const fs::path& work, const std::string& name, const std::vector<fs::path>& photos,
                     int albums, int per_album) {
    const fs::path top = work / name;
    fs::remove_all(top);
    std::size_t next = 0;
    for (int album = 0; album < albums; ++album) {
        char folder[64];
        std::snprintf(folder, sizeof folder, "%d/Album %03d", 2000 + album / 10, album);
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

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PHOTO_FOLDER [albums=100] [photos per album=20]\n", argv[0]);
        return 2;
    }
    const int albums = argc > 2 ? std::max(10, std::atoi(argv[2])) : 100;
    const int per_album = argc > 3 ? std::max(1, std::atoi(argv[3])) : 20;
    const auto photos = Photos(fs::path(argv[1]) / "set", "p12_");
    if (photos.empty()) {
        std::fprintf(stderr, "no p12_ photos in %s/set\n", argv[1]);
        return 2;
    }
    char pattern[] = "/tmp/lumadrin-bench-XXXXXX";
    const fs::path work = mkdtemp(pattern);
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
    fs::remove_all(work);
    return 0;
}
