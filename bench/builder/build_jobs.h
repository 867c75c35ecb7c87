#pragma once
// What the build benchmarks share: a silent view, jobs measured in child processes of their own, one build
// run, and folders of links to the benchmark photos.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_support.h"
#include "builder/build_run.h"
#include "builder/caption_table.h"
#include "builder/source_list.h"
#include "exif/photo_orientation.h"
#include "platform/regional.h"

namespace lumadrin::bench {

namespace fs = std::filesystem;

class SilentView : public BuildRunView {
  public:
    void SetRunState(RunState) override {}
    void SetProgressRange(int) override {}
    void SetProgressPosition(int) override {}
    void SetStatusText(const std::string&) override {}
    bool CancelRequested() override { return false; }
    void ClearCancelRequest() override {}
    void ProcessPendingEvents() override {}
    void ShowWarning(const std::string& text) override {
        std::fprintf(stderr, "warning: %s\n", text.c_str());
    }
    void ShowError(const std::string& text) override { std::fprintf(stderr, "error: %s\n", text.c_str()); }
    void OpenInBrowser(const fs::path&) override {}
};

struct ChildCost {
    double cpu = 0;  // user + system seconds of the child and its threads
    double wall = 0;
    long peak_rss_kib = 0;
};

// Runs `job` in a child process and measures it there; the job's exit code 0 means success.
template <typename Job>
ChildCost InChild(Job job) {
    const double start = WallSeconds();
    pid_t pid = fork();
    if (pid == 0) _exit(job());
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "a measured job failed\n");
        std::exit(1);
    }
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return {seconds(usage.ru_utime) + seconds(usage.ru_stime), WallSeconds() - start, usage.ru_maxrss};
}

// One build with the default settings (photos turned upright, images kept from the last build when asked),
// in this process.
inline bool BuildOnce(const fs::path& source, const fs::path& target, const fs::path& vocabulary_path,
                      int workers, bool upright = false, bool reuse_images = false,
                      const char* look = kClassicLook) {
    GallerySettings settings;
    settings.otocit = upright;
    settings.vzhled = look;
    settings.zdrojcesta = source.string();
    settings.cilcesta = target.string();
    SourceImageList images;
    images.Read(source, FileNameCollator("C"));
    CaptionTable captions;
    SeedCaptionTable(captions, images);
    SilentView view;
    BuildEnvironment environment;
    environment.vocabulary_path = vocabulary_path;
    environment.workers = workers;
    environment.orientation = PhotoOrientation;
    environment.reuse_images = reuse_images;
    return BuildGallery(settings, images, captions, view, environment) == BuildOutcome::Finished;
}

// A folder of links to `photos`, repeated until it holds `count` entries.
inline fs::path LinkFolder(const fs::path& work, const std::string& name, const std::vector<fs::path>& photos,
                           std::size_t count) {
    const fs::path folder = work / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (std::size_t i = 0; i < count; ++i) {
        char file[32];
        std::snprintf(file, sizeof file, "photo%04zu.jpg", i);
        fs::create_symlink(fs::absolute(photos[i % photos.size()]), folder / file);
    }
    return folder;
}

inline std::vector<fs::path> Photos(const fs::path& folder, const std::string& prefix) {
    std::vector<fs::path> photos;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with(prefix)) photos.push_back(entry.path());
    std::sort(photos.begin(), photos.end());
    return photos;
}

}  // namespace lumadrin::bench
