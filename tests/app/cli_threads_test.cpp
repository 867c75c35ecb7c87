// LUMADRIN_THREADS=1 makes every photo on one thread; the gallery it writes is byte for byte the one that
// several workers write.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli.h"
#include "builder/photo_pipeline.h"
#include "support/jpeg_fixture.h"
#include "support/test_support.h"

namespace lumadrin {
namespace {

using test::ScopedEnv;
using test::ScratchFolder;
using test::WriteFile;

TEST(CliThreadsTest, OneWorkerWritesTheSameGalleryAsSeveral) {
    ScratchFolder folder;
    // Points the settings home at the scratch folder, so no lumadrin.ini from the user is read.
    ScopedEnv home("LUMADRIN_HOME", folder.path().string());
    const std::filesystem::path photos = folder / "fotky";
    const std::filesystem::path target = folder / "galerie";
    std::filesystem::create_directories(photos);
    // More photos than workers, of several sizes and kinds, so that the workers finish out of order.
    struct Photo {
        const char* name;
        int width, height, components;
        test::EncodeOptions options;
    };
    // Nine photos mixing sizes, one and three components, progressive coding, luma sampling
    // factors and quality.
    const Photo kinds[] = {
        {"a.jpg", 120, 80, 3, {}},
        {"b.jpg", 40, 300, 3, {.progressive = true}},
        {"c.jpg", 640, 480, 3, {.luma_h = 2, .luma_v = 1}},
        {"d.jpg", 90, 90, 1, {}},
        {"e.jpg", 33, 17, 3, {.luma_h = 1, .luma_v = 1}},
        {"f.jpg", 500, 200, 3, {.quality = 60}},
        {"g.jpg", 16, 16, 3, {}},
        {"h.jpg", 300, 301, 3, {.luma_h = 1, .luma_v = 2}},
        {"i.jpg", 200, 150, 1, {.progressive = true}},
    };
    for (const Photo& photo : kinds)
        WriteFile(photos / photo.name,
                  test::Encode(test::Texture(photo.width, photo.height, photo.components), photo.options));

    // Builds the gallery with the given worker count and returns the files it wrote, keyed by
    // path.
    auto build = [&](const char* threads) {
        ScopedEnv workers("LUMADRIN_THREADS", threads);
        // Checks that the variable is read back as the same number, so each build really uses that
        // worker count.
        EXPECT_EQ(WorkerCountFromEnvironment(), std::stoi(threads));
        // Emptying the target makes the second build make every photo again instead of reusing the
        // first build's.
        std::filesystem::remove_all(target);
        std::filesystem::create_directories(target);
        std::ostringstream out, err;
        test::WriteFile(folder / "none.ini", "");  // every setting its default
        // Two photos a page (radky=1, sloupce=2) spread the nine photos over five pages, and the
        // small image sizes keep the run short.
        const std::vector<std::string> args = {"build",         "--quiet",
                                               "--settings",    (folder / "none.ini").string(),
                                               "--set",         "php=1",
                                               "--set",         "exif=1",
                                               "--set",         "dalsi=1",
                                               "--set",         "nahledypruchozi=1",
                                               "--set",         "radky=1",
                                               "--set",         "sloupce=2",
                                               "--set",         "velikostobrazku=64",
                                               "--set",         "velikostnahledu=24",
                                               photos.string(), target.string()};
        EXPECT_EQ(cli::Run(args, out, err), 0) << err.str();
        EXPECT_TRUE(std::filesystem::exists(target / ".lumadrin-zaznam.php"));
        return test::GalleryTree(target);  // all but the record, which holds the files' inodes and times
    };
    const auto several = build("4");
    const auto one = build("1");
    EXPECT_EQ(one.size(), several.size());
    EXPECT_TRUE(one.count("strana2.html")) << "several pages";
    EXPECT_TRUE(one.count("original/i.jpg"));
    for (const auto& [name, bytes] : several) {
        const auto found = one.find(name);
        ASSERT_NE(found, one.end()) << name;
        // Compared with == so that a failure names the file without printing its bytes.
        EXPECT_TRUE(found->second == bytes) << name << " differs";
    }
}

}  // namespace
}  // namespace lumadrin
