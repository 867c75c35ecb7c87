#pragma once
// What a run is about to write that no record names yet, written to the disk before the first image of the
// run: the images of the photos it will make and the album folders it will create. A run killed before its
// records are written (SIGKILL, a power cut) leaves it behind, and the next run, with or without --full,
// counts those files as written by the program: it removes what no photo of the gallery needs any more. A
// finished run removes the journal once its records and album list are in place.
//
// Kept in the top target as ".lumadrin-rozpracovano.php" (private like the record). After the private first
// line, ASCII lines:
//   lumadrin journal 1
//   album <album path in hex>       (the photos below belong to it; before any album line, to the top)
//   photo <derived name in hex>
// A journal that is damaged, too large or names what the build never writes is foreign: nothing is done on
// its word.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace lumadrin {

class RunJournal {
  public:
    static constexpr const char* kFileName = ".lumadrin-rozpracovano.php";
    static constexpr std::size_t kLargestJournal = 64u << 20;

    // The journal in `target`; an empty one when there is none or it is foreign (see foreign()).
    static RunJournal Read(const std::filesystem::path& target);
    static RunJournal FromText(std::string_view text);

    bool foreign() const { return foreign_; }
    bool empty() const { return albums_.empty(); }
    // The albums below the top it names ("" is the top).
    std::vector<std::string> Albums() const;
    // The derived image names of `album` it names (none for an album it does not name).
    const std::set<std::string>& PhotosOf(const std::string& album) const;

    void AddAlbum(const std::string& album) { albums_[album]; }
    void AddPhoto(const std::string& album, const std::string& derived_name) {
        albums_[album].insert(derived_name);
    }

    std::string Serialize() const;
    // Replaces the journal in `target` and waits until it is on the disk.
    void Write(const std::filesystem::path& target) const;
    // Removes the journal of `target` (a finished run).
    static void Remove(const std::filesystem::path& target);

  private:
    std::map<std::string, std::set<std::string>> albums_;
    bool foreign_ = false;
};

}  // namespace lumadrin
