#pragma once
// The photos of the source folder, in gallery order: files matching *.jpg;*.jpeg in any letter case, no
// folders, no hidden (dot) files, sorted by the locale-aware case-insensitive comparison.
#include <filesystem>
#include <string>
#include <vector>

namespace lumadrin {

class FileNameCollator;

class SourceImageList {
  public:
    SourceImageList() = default;

    // Reads `folder` anew (an unreadable folder gives an empty list). Names that Windows-1250 cannot hold are
    // left out and listed in skipped().
    void Read(const std::filesystem::path& folder, const FileNameCollator& collator);

    const std::filesystem::path& folder() const { return folder_; }
    std::size_t size() const { return names_.size(); }
    bool empty() const { return names_.empty(); }
    // The file name as the system's texts show it (Windows-1250).
    const std::string& operator[](std::size_t i) const { return names_[i]; }
    const std::vector<std::string>& names() const { return names_; }
    const std::vector<std::string>& skipped() const { return skipped_; }  // UTF-8, for messages

    // Removes entry i from the list (the file stays on disk); out of range does nothing.
    void Remove(std::size_t i);
    // For tests and callers that already hold names (Windows-1250).
    void Assign(std::filesystem::path folder, std::vector<std::string> names);

  private:
    std::filesystem::path folder_;
    std::vector<std::string> names_;
    std::vector<std::string> skipped_;
};

// The file-system path of a Windows-1250 file name inside a folder.
std::filesystem::path PathOfName(const std::filesystem::path& folder, const std::string& cp1250_name);

// A Windows-1250 folder text (a setting) as a file-system path.
std::filesystem::path PathOfText(const std::string& cp1250_text);

}  // namespace lumadrin
