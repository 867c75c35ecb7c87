#pragma once
// The record of what a build wrote: for each photo, the source file its large image and thumbnail were made
// from and the two files as they were written. A later build of the same target keeps the images whose
// source, settings and files are all unchanged instead of decoding the photo again, and the bytes stay what a
// full build writes.
//
// Kept in the target's root as ".lumadrin-zaznam" (not in original/, nahled/ or diskuse/, which the PHP
// viewer lists or reads). Plain ASCII lines:
//   lumadrin build record 1
//   derivation <the DerivationFingerprint>
//   photo <derived name in hex> <source> <large width> <large height> <large image> <thumbnail>
//   ...
//   end <photo lines> <FNV-1a 64 of every byte before this line, in hex>
// where each file is "<device> <inode> <size> <modified ns> <changed ns>". A record that is missing, damaged,
// of another format or written for other derivation settings is an empty record: every photo is made again.
#include <cstddef>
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
std::string DerivationFingerprint(const DerivationParams& params, bool turn_photos);

struct RecordedPhoto {
    FileIdentity source;
    FittedSize large_size{};
    FileIdentity large;
    FileIdentity thumbnail;
};

class BuildRecord {
  public:
    static constexpr const char* kFileName = ".lumadrin-zaznam";

    explicit BuildRecord(std::string fingerprint) : fingerprint_(std::move(fingerprint)) {}

    // The record in `target` if it was written for images of `fingerprint`; else an empty record for them.
    static BuildRecord Read(const std::filesystem::path& target, const std::string& fingerprint);
    // The same from the record file's text.
    static BuildRecord FromText(std::string_view text, const std::string& fingerprint);

    // The photo whose images are `derived_name` in original/ and nahled/; null when none is recorded.
    const RecordedPhoto* Find(const std::string& derived_name) const;
    // Records (or records again) the photo of `derived_name`; photos keep the order they were first set in.
    void Set(const std::string& derived_name, const RecordedPhoto& photo);
    std::size_t size() const { return photos_.size(); }

    // The whole record as written to its file.
    std::string Serialize() const;
    // Replaces the record file in `target` whole, durably: a reader finds the old record or the new one.
    void Write(const std::filesystem::path& target) const;

  private:
    std::string fingerprint_;
    std::vector<std::pair<std::string, RecordedPhoto>> photos_;
    std::unordered_map<std::string, std::size_t> index_;
};

}  // namespace lumadrin
