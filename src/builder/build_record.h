#pragma once
// The record of what a build wrote: for each photo, the source file its large image and thumbnail were made
// from and the two files as they were written. A later build of the same target keeps the images whose
// source, settings and files are all unchanged instead of decoding the photo again, and the bytes stay what a
// full build writes.
//
// The record is also what tells the files a build wrote from those the user put into the target: when a photo
// leaves the gallery, or the gallery has fewer pages, only the images and pages the record names are removed.
//
// Kept in the target's root as ".lumadrin-zaznam.php" (not in original/, nahled/ or diskuse/). It tells
// device and inode numbers and times of the owner's files: its first line, "<?php http_response_code(404);
// exit; ?>", ends any request for it on a web server that runs PHP, so no server of a PHP gallery hands it
// out. Then plain ASCII lines:
//   lumadrin build record 2
//   derivation <the DerivationFingerprint>
//   page <page file name in hex>
//   ...
//   photo <derived name in hex> <source> <large width> <large height> <large image> <thumbnail>
//     [2x <width> <height> <large image> <thumbnail side> <thumbnail>]
//   ...
//   end <page and photo lines> <FNV-1a 64 of every byte before this line, in hex>
// where each file is "<device> <inode> <size> <modified ns> <changed ns>"; a photo made from a source that
// had not settled is recorded with a source of zeros, which no file has. The bracketed high-density part
// (format 3, written only when a photo has such images) gives zeros for an image not made. Formats 1 (without
// pages) and 2 (without high-density images) are still read. A record that is missing, damaged, larger than
// kLargestRecord, of another format or naming a file the build never writes is an empty record (a foreign one,
// but for a missing file): nothing is removed on its word. One written for other derivation settings keeps its
// names (the files are still ours) but vouches for no image: every photo is made again.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "builder/image_derivation.h"
#include "platform/file_identity.h"

namespace lumadrin {

// What shapes the bytes of a derived image besides its source: the program's derivation version, the JPEG
// library, the sizes, the qualities, the canvas colour and the upright switch, as one line.
std::string DerivationFingerprint(const DerivationParams& params, bool turn_photos,
                                  int derivation_version = kDerivationVersion);

struct RecordedPhoto {
    FileIdentity source;
    FittedSize large_size{};
    FileIdentity large;
    FileIdentity thumbnail;
    // The high-density images of the modern look; a zero size: none was made.
    FittedSize large_2x_size{};
    FileIdentity large_2x;
    std::int32_t thumbnail_2x_side = 0;
    FileIdentity thumbnail_2x;

    bool HasHighDensityImages() const { return large_2x_size.width > 0 || thumbnail_2x_side > 0; }
};

// What was found where a record goes: none, a record of ours, or a file that is no record of ours (damaged,
// too large, or naming a file the build never writes: see IsDerivedImageName and IsRecordedFileName).
enum class RecordState { kMissing, kOurs, kForeign };

class BuildRecord {
  public:
    static constexpr const char* kFileName = ".lumadrin-zaznam.php";
    // Where earlier versions kept it (read when the record above is missing, removed once it is written).
    static constexpr const char* kEarlierFileName = ".lumadrin-zaznam";
    // A record of 100 000 photos takes about 25 MB; a larger file is no record of ours.
    static constexpr std::uintmax_t kLargestRecord = 64u << 20;

    explicit BuildRecord(std::string fingerprint) : fingerprint_(std::move(fingerprint)) {}

    // The record in `target`, for images of `fingerprint` (see vouches()); an empty record when there is
    // none.
    static BuildRecord Read(const std::filesystem::path& target, const std::string& fingerprint);
    // The same from the record's text.
    static BuildRecord FromText(std::string_view text, const std::string& fingerprint);

    // Whether the record was written for images of its fingerprint: only then are its images kept.
    bool vouches() const { return vouches_; }
    RecordState state() const { return state_; }
    // The file it was read from (empty when there was none).
    const std::filesystem::path& path() const { return path_; }

    // The photo whose images are `derived_name` in original/ and nahled/; null when none is recorded.
    const RecordedPhoto* Find(const std::string& derived_name) const;
    // Records (or records again) the photo of `derived_name`; photos keep the order they were first set in.
    void Set(const std::string& derived_name, const RecordedPhoto& photo);
    std::size_t size() const { return photos_.size(); }
    const std::vector<std::pair<std::string, RecordedPhoto>>& photos() const { return photos_; }
    // The page files the build wrote (index.html, strana1.html, ...).
    const std::vector<std::string>& pages() const { return pages_; }
    void SetPages(std::vector<std::string> pages) { pages_ = std::move(pages); }

    // The whole record as written to its file.
    std::string Serialize() const;
    // Replaces the record file in `target` whole: a reader finds the old record or the new one. With
    // `durable` it is on the disk when this returns.
    void Write(const std::filesystem::path& target, bool durable = false) const;

  private:
    std::string fingerprint_;
    bool vouches_ = true;
    RecordState state_ = RecordState::kMissing;
    std::filesystem::path path_;
    std::vector<std::string> pages_;
    std::vector<std::pair<std::string, RecordedPhoto>> photos_;
    std::unordered_map<std::string, std::size_t> index_;
};

}  // namespace lumadrin
