#pragma once
// The photos of the source folder, in gallery order: files matching *.jpg;*.jpeg in any letter case, no
// folders, no hidden (dot) files, sorted by the locale-aware case-insensitive comparison.
//
// A name is taken in Unicode's composed form (NFC) before Windows-1250 is asked to hold it, so a photo copied
// from a Mac ("Západ.jpg" with a combining acute) is listed as its composed twin would be. Its file keeps its
// own bytes: PathOf() gives the name as the disk spells it, operator[] the composed Windows-1250 text.
#include <filesystem>
#include <string>
#include <vector>

namespace lumadrin {

class FileNameCollator;

// A file that matched the photo mask but cannot be listed, and why.
struct UnlistedFile {
    std::string name;    // as the disk spells it (UTF-8, or whatever bytes the disk has)
    std::string reason;  // Windows-1250
};

class SourceImageList {
  public:
    SourceImageList() = default;

    // Reads `folder` anew. Names that Windows-1250 cannot hold are left out and listed in skipped(); files
    // the system cannot reach (a path longer than it allows, a folder that may be listed but not entered) in
    // unreachable(). A folder that cannot be read gives an empty list, error() saying why.
    void Read(const std::filesystem::path& folder, const FileNameCollator& collator);

    const std::filesystem::path& folder() const { return folder_; }
    std::size_t size() const { return names_.size(); }
    bool empty() const { return names_.empty(); }
    // The file name as the system's texts show it (Windows-1250, composed).
    const std::string& operator[](std::size_t i) const { return names_[i]; }
    const std::vector<std::string>& names() const { return names_; }
    // The file of entry i: the folder and the name as the disk spells it.
    std::filesystem::path PathOf(std::size_t i) const { return folder_ / disk_names_[i]; }
    const std::string& DiskName(std::size_t i) const { return disk_names_[i]; }
    // The file of the first entry of this Windows-1250 name; the name converted when none has it.
    std::filesystem::path PathOfListed(const std::string& cp1250_name) const;
    const std::vector<std::string>& skipped() const { return skipped_; }  // UTF-8, for messages
    const std::vector<UnlistedFile>& unreachable() const { return unreachable_; }
    // Why the folder itself could not be read, or read to its end (an errno value); 0 when it was.
    int error() const { return error_; }

    // Removes entry i from the list (the file stays on disk); out of range does nothing.
    void Remove(std::size_t i);
    // For tests and callers that already hold names (Windows-1250); each file is spelt as the name converted.
    void Assign(std::filesystem::path folder, std::vector<std::string> names);

  private:
    std::filesystem::path folder_;
    std::vector<std::string> names_;
    std::vector<std::string> disk_names_;  // UTF-8, one per entry of names_
    std::vector<std::string> skipped_;
    std::vector<UnlistedFile> unreachable_;
    int error_ = 0;
};

// The refusal of a source folder that exists but cannot be read (Windows-1250).
std::string UnreadableFolderMessage(const std::filesystem::path& folder, int error);

// The file-system path of a Windows-1250 file name inside a folder.
std::filesystem::path PathOfName(const std::filesystem::path& folder, const std::string& cp1250_name);

// A Windows-1250 folder text (a setting) as a file-system path.
std::filesystem::path PathOfText(const std::string& cp1250_text);

}  // namespace lumadrin
