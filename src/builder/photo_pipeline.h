#pragma once
// Derives the photos of a build on a small pool of worker threads, a few photos ahead of the one the run is
// writing. The run still asks for photo i, writes its files and polls for cancel in its own order; work done
// ahead is thrown away when the run ends early. With one worker everything happens on the caller's thread.
#include <atomic>
#include <condition_variable>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "builder/image_derivation.h"
#include "builder/jpeg_codec.h"

namespace lumadrin {

// LUMADRIN_THREADS when set to a positive number, else the machine's cores.
int WorkerCountFromEnvironment();

// A photo ready for the run to write: both images and, when asked for, its EXIF line.
struct PreparedPhoto {
    bool derived = false;  // false: a photo whose images the run keeps (`images` is then empty)
    DerivedPhoto images;
    std::string exif_line;  // caption-file form; empty without EXIF data or when not asked for
};

// Reads the EXIF line of a photo on the worker that derived it; must be safe to call from several threads.
using ExifLineReader = std::function<std::string(const std::filesystem::path& photo)>;

// What the workers read of each photo besides its pixels; an empty reader is not called.
struct PhotoReaders {
    ExifLineReader exif_line;                                      // none: no EXIF lines
    std::function<int(const std::filesystem::path&)> orientation;  // none: every photo as stored
};

class PhotoPipeline {
  public:
    // The source of each of `count` photos, in gallery order, made when it is wanted (so a long gallery is
    // not copied). Nothing starts before Start().
    using SourceOf = std::function<std::filesystem::path(std::size_t i)>;
    // Whether photo i is to be decoded and derived; the others only have their EXIF line read.
    using Derives = std::function<bool(std::size_t i)>;
    PhotoPipeline(std::size_t count, SourceOf source_of, int workers, PhotoReaders readers = {},
                  Derives derives = {});
    ~PhotoPipeline();  // stops the workers, discarding what they made ahead
    PhotoPipeline(const PhotoPipeline&) = delete;
    PhotoPipeline& operator=(const PhotoPipeline&) = delete;

    // Starts deriving with these parameters (the same for every photo of a run).
    void Start(const DerivationParams& params);

    // Photo i, made by a worker or, with one worker, right here; rethrows the failure of photo i. Photos are
    // asked for in order. `keep_responsive` runs now and then while the caller waits (with one worker: while
    // it decodes), and so does `cancel_requested`: when it says yes, every decode in hand stops within a few
    // rows and Take throws DecodeStopped.
    PreparedPhoto Take(std::size_t i, const std::function<void()>& keep_responsive,
                       const std::function<bool()>& cancel_requested = {});

  private:
    struct Result {
        PreparedPhoto photo;
        std::exception_ptr failure;
    };
    void Work();
    PreparedPhoto Prepare(std::size_t i, const DecodeControl& control) const;

    const std::size_t count_;
    SourceOf source_of_;
    PhotoReaders readers_;
    Derives derives_;
    const std::size_t workers_;
    const std::size_t window_;  // photos in hand at once: the one wanted and up to `workers_` ahead of it
    DerivationParams params_;
    bool started_ = false;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t next_to_start_ = 0;
    std::size_t next_wanted_ = 0;
    bool stopping_ = false;
    std::map<std::size_t, Result> done_;
    // Set when the run no longer wants what is being decoded: every decode in hand stops.
    std::atomic<bool> abandoned_{false};
    // Whole-image buffers of progressive photos are the one large allocation of a decode; the workers share
    // one budget for them, so memory stays below it however many cores there are.
    DecodeMemoryBudget budget_{kDecodeMemoryBudget};
    std::vector<std::thread> threads_;
};

}  // namespace lumadrin
