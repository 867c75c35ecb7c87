/*
 * Runs the photo pipeline on a shared mutex and condition variable. Workers take photo indices in
 * order and stop once they are `window_` ahead of the photo the run waits for. Each worker leaves
 * its photo or its exception in `done_` under the photo's index. Take moves `next_wanted_`
 * forward, which wakes the workers to take more, and polls the caller while it waits. Cancelling
 * or destroying the pipeline sets `abandoned_`, which every decode's stop check reads.
 */
#include "builder/photo_pipeline.h"

#include <chrono>
#include <cstdlib>

namespace lumadrin {

int WorkerCountFromEnvironment() {
    if (const char* text = std::getenv("LUMADRIN_THREADS")) {
        // A text that is not a number gives 0 here, so it falls back to the core count like an
        // unset variable.
        int count = std::atoi(text);
        if (count > 0) return count;
    }
    // hardware_concurrency may report 0 when it cannot tell, hence the floor of one worker.
    unsigned cores = std::thread::hardware_concurrency();
    return cores > 0 ? static_cast<int>(cores) : 1;
}

PhotoPipeline::PhotoPipeline(std::size_t count, SourceOf source_of, int workers, PhotoReaders readers,
                             Derives derives)
    : count_(count),
      source_of_(std::move(source_of)),
      readers_(std::move(readers)),
      derives_(std::move(derives)),
      workers_(workers > 1 ? static_cast<std::size_t>(workers) : 1),
      window_(workers_ + 1) {}

PhotoPipeline::~PhotoPipeline() {
    abandoned_ = true;  // a decode in hand stops within a few rows instead of running to its end
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex so that a worker between testing its wait predicate and blocking
        // cannot miss the wake-up.
        stopping_ = true;
    }
    changed_.notify_all();
    for (auto& thread : threads_) thread.join();
}

void PhotoPipeline::Start(const DerivationParams& params) {
    // A second Start is ignored, so the parameters stay fixed for the run and no second set of
    // threads is spawned.
    if (started_) return;
    started_ = true;
    params_ = params;
    if (workers_ == 1) return;  // the single-threaded path derives in Take()
    for (std::size_t i = 0; i < workers_; ++i) threads_.emplace_back([this] { Work(); });
}

void PhotoPipeline::Work() {
    DecodeControl control;
    control.stop_requested = [this] { return abandoned_.load(std::memory_order_relaxed); };
    control.budget = &budget_;
    std::unique_lock lock(mutex_);
    for (;;) {
        // Example: with 3 workers the window is 4, so while photo 5 is wanted, photos 5 to 8 may
        // be started but not 9.
        changed_.wait(lock, [this] {
            return stopping_ || (next_to_start_ < count_ && next_to_start_ < next_wanted_ + window_);
        });
        if (stopping_) return;
        // Claimed under the lock, so each photo is started exactly once and in gallery order.
        const std::size_t i = next_to_start_++;
        // Unlocked for the decode so the other workers and Take can go on meanwhile.
        lock.unlock();
        Result result;
        try {
            result.photo = Prepare(i, control);
        } catch (...) {
            // The failure is kept and rethrown by Take on the caller's thread, in photo order.
            result.failure = std::current_exception();
        }
        lock.lock();
        done_.emplace(i, std::move(result));
        changed_.notify_all();
    }
}

PreparedPhoto PhotoPipeline::Prepare(std::size_t i, const DecodeControl& control) const {
    PreparedPhoto photo;
    const std::filesystem::path source = source_of_(i);
    // Without a `derives_` function every photo is derived.
    photo.derived = !derives_ || derives_(i);
    if (photo.derived) {
        const int orientation = readers_.orientation ? readers_.orientation(source) : 1;
        photo.images = DerivePhoto(source, params_, orientation, PixelDecoding::kWantedPixels, &control);
    }
    // Read right after the decode, while the file is fresh in the cache.
    if (readers_.exif_line) photo.exif_line = readers_.exif_line(source);
    return photo;
}

PreparedPhoto PhotoPipeline::Take(std::size_t i, const std::function<void()>& keep_responsive,
                                  const std::function<bool()>& cancel_requested) {
    const bool polls = keep_responsive || cancel_requested;
    auto poll = [&] {
        if (keep_responsive) keep_responsive();
        // Setting `abandoned_` also stops the workers' decodes, since their stop check reads it.
        if (cancel_requested && cancel_requested()) abandoned_ = true;
        return abandoned_.load();
    };
    if (workers_ == 1) {
        // The decode runs here: the caller is polled from inside it, a few times a second.
        DecodeControl control;
        control.budget = &budget_;
        auto last_poll = std::chrono::steady_clock::now();
        if (polls) {
            control.stop_requested = [&] {
                const auto now = std::chrono::steady_clock::now();
                // Throttles the caller's callbacks to at most one every 50 ms of decoding.
                if (now - last_poll < std::chrono::milliseconds(50)) return false;
                last_poll = now;
                return poll();
            };
        }
        return Prepare(i, control);
    }
    std::unique_lock lock(mutex_);
    // Raising `next_wanted_` to the photo asked for lets workers start photos up to a window past
    // it.
    next_wanted_ = i;
    changed_.notify_all();
    while (!done_.contains(i)) {
        if (polls) {
            // Waits at most 20 ms, so the caller is polled even when no worker finishes.
            changed_.wait_for(lock, std::chrono::milliseconds(20));
            lock.unlock();
            const bool stop = poll();
            lock.lock();
            if (stop) throw DecodeStopped();
        } else {
            changed_.wait(lock);
        }
    }
    Result result = std::move(done_.at(i));
    done_.erase(i);
    // Moving past i frees a place in the window, and the notify wakes a worker to start the next
    // photo.
    next_wanted_ = i + 1;
    changed_.notify_all();
    lock.unlock();
    if (result.failure) std::rethrow_exception(result.failure);
    return std::move(result.photo);
}

}  // namespace lumadrin
