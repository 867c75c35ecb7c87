#pragma once
// A folder that lives in memory. While one is open on a thread, the writers of generated files on that thread
// (TextFileWriter, WriteBinaryFile, ReplaceFile, ReplaceFileAtomically) keep the files they write below its
// path in memory, and the readers (ReadWholeFile, ReadBoundedFile, KindOfEntry) find them there; nothing
// below the path touches the disk. A build writes each gallery's files into one first, and only the files whose
// bytes differ from what the gallery already holds ever reach the disk: a rebuild that changes nothing writes
// nothing.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace lumadrin {

class MemoryFolder {
  public:
    // Opens the folder `path` (which need not exist on the disk) on this thread; one at a time.
    explicit MemoryFolder(std::filesystem::path path);
    ~MemoryFolder();  // closes it: the paths below it are the disk's again
    MemoryFolder(const MemoryFolder&) = delete;
    MemoryFolder& operator=(const MemoryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The files written, by their path relative to the folder ("a.html", "diskuse/klic.php").
    std::map<std::string, std::string>& files() { return files_; }

    // The folder open on this thread that `path` lies in (or is), or null.
    static MemoryFolder* Holding(const std::filesystem::path& path);

    // `relative` is the path below the folder; empty for the folder itself.
    void Put(const std::string& relative, std::string_view bytes) { files_[relative].assign(bytes); }
    const std::string* Find(const std::string& relative) const;
    void MakeFolder(const std::string& relative) { folders_.insert(relative); }
    // Whether `relative` is the folder itself, one made in it or one above one of its files.
    bool IsFolder(const std::string& relative) const;
    // `path` relative to the folder; call only for paths that Holding() found in it.
    std::string RelativeOf(const std::filesystem::path& path) const;

  private:
    std::filesystem::path path_;
    std::map<std::string, std::string> files_;
    std::set<std::string> folders_;
    MemoryFolder* outer_ = nullptr;
};

}  // namespace lumadrin
