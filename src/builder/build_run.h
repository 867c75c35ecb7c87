#pragma once
// One build run: from the source photos to a finished gallery in the target folder.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "builder/gallery_plan.h"
#include "builder/photo_pipeline.h"
#include "php/php_scripts.h"
#include "settings/gallery_settings.h"

namespace lumadrin {

class CaptionTable;
class SourceImageList;

enum class RunState { Idle, Running };

enum class BuildOutcome { Finished, TargetUnusable, Cancelled, Failed };

// How a run ended, told to the view once, after the progress has been cleared, whatever the end.
struct RunSummary {
    BuildOutcome outcome = BuildOutcome::Failed;
    std::size_t photos_made = 0;    // photos decoded and derived in this run
    std::size_t photos_reused = 0;  // photos whose images in the target were kept as they were
    std::filesystem::path target;   // absolute; empty when the target was no usable folder
    std::string message;            // the warning or error shown, when the run did not finish (Windows-1250)
    std::vector<LeftOutPhoto>
        damaged;  // photos left out of a finished gallery because they could not be read
    std::vector<std::string> warnings;  // "<name>: <warning>" of photos in the gallery that libjpeg warned of
    // Discussion files of an earlier version that several photos map to, left as they were:
    // "diskuse/<file>: <photo>, <photo>".
    std::vector<std::string> shared_discussions;
    std::size_t photos_planned = 0;  // photos the run set out to make or keep
    std::size_t albums = 0;          // of a tree build (alba): the albums written; 0 for one folder
    // Records, album lists and journals found that were no files of ours (nothing was done on their word).
    std::vector<std::filesystem::path> foreign_files;
};

// How a run talks to whoever started it: the main window, the terminal, or a test's recording fake.
// Texts are Windows-1250.
class BuildRunView {
  public:
    virtual ~BuildRunView() = default;
    virtual void SetRunState(RunState state) = 0;
    virtual void SetProgressRange(int count) = 0;
    virtual void SetProgressPosition(int position) = 0;
    virtual void SetStatusText(const std::string& text) = 0;
    virtual bool CancelRequested() = 0;
    virtual void ClearCancelRequest() = 0;
    // Lets waiting window events run (the only point where a cancel request can arrive).
    virtual void ProcessPendingEvents() = 0;
    // Called now and then while the run waits for a photo being made on another thread: the window may
    // repaint and take clicks, which reach the run only at its next ProcessPendingEvents().
    virtual void KeepResponsive() {}
    virtual void ShowWarning(const std::string& text) = 0;
    // A warning the run goes on after (the photos it leaves out): a window answers it with OK, not Yes.
    virtual void ShowNotice(const std::string& text) { ShowWarning(text); }
    virtual void ShowError(const std::string& text) = 0;
    virtual void OpenInBrowser(const std::filesystem::path& file) = 0;
    // The end of the run (a status line may say how it ended).
    virtual void RunEnded(const RunSummary& summary) { (void)summary; }
};

// What a run needs besides the settings, the photos and the captions.
struct BuildEnvironment {
    std::filesystem::path vocabulary_path;  // the page vocabulary file
    std::string date;                       // today in the user's short date form (Windows-1250)
    // The EXIF line of a source photo in caption-file form (the links put ";" before it), for the items the
    // settings switch on. Called on the worker threads, right after the photo's decode.
    std::function<std::string(const GallerySettings&, const std::filesystem::path& photo)> exif_line;
    // The EXIF orientation of a source photo (1 to 8), read on the workers when photos are turned upright.
    std::function<int(const std::filesystem::path& photo)> orientation;
    // Writes the PHP viewer and rating scripts into the target (PHP mode, after the settings copy).
    std::function<void(const std::filesystem::path& target, const GallerySettings&)> write_php_scripts;
    // In a tree build (alba) the moderation page is the top's alone and covers every album: this writes it
    // into the top gallery's `target`, and write_php_scripts then writes none.
    std::function<void(const std::filesystem::path& target, const GallerySettings&,
                       const std::vector<ModeratedAlbum>& albums)>
        write_tree_admin_script;
    // Threads that make the photos ahead of the run; 1 makes each photo on the run's own thread.
    int workers = WorkerCountFromEnvironment();
    // Keep a photo's large image and thumbnail from the earlier build of the target when its source, the
    // settings that shape them and the files themselves are unchanged (see BuildRecord); false makes every
    // photo again.
    bool reuse_images = true;
    // A source photo is recorded as made only when it had not changed for this long before it was opened:
    // within one tick of the file times a change could keep the photo's identity (see IsSettled). Such a
    // photo is made again by the next run.
    std::int64_t source_settle_ns = 2'000'000'000;
    // The version of the image derivation the record is written for; tests raise it to see every photo made
    // again, as a new version of the program would.
    int derivation_version = kDerivationVersion;
};

struct RegionalSettings;

// The environment of a real run: today's date in the user's form, the EXIF reader for the EXIF lines, the PHP
// script writers, the page vocabulary at `vocabulary_path`, and as many workers as LUMADRIN_THREADS or the
// cores say.
BuildEnvironment StandardBuildEnvironment(const std::filesystem::path& vocabulary_path,
                                          const RegionalSettings& regional);

// Plans the build, then writes it. A run that refuses (target unusable, source missing, target, a folder above it or one below it
// locked by another build, a size that is no number) ends before anything is written. Photos that cannot be in the
// gallery are listed in one warning and left out. Images are written under a scratch name and renamed as they
// are made; the pages and the other files are written into a scratch folder in the target and moved into
// place together at the end of a finished run, so a cancelled or failed run leaves the earlier gallery's
// pages as they were. The record of what was written is replaced last, so a run stopped at any point leaves a
// target from which the next run makes the same bytes as a full build.
BuildOutcome BuildGallery(const GallerySettings& settings, const SourceImageList& images,
                          const CaptionTable& captions, BuildRunView& view,
                          const BuildEnvironment& environment);

// The same for a folder tree (alba on): every album a gallery of its own in the same folder below the target,
// all planned before anything is written, their photos made on one pool of workers, the albums listed on the
// album pages. The albums an earlier tree build wrote that the tree no longer has are removed (their
// discussion files stay). Photos and folders left out are told with their album's path.
struct AlbumTree;
BuildOutcome BuildGallery(const GallerySettings& settings, const AlbumTree& tree, BuildRunView& view,
                          const BuildEnvironment& environment);


}  // namespace lumadrin
