/*
 * Keeps a stack of open MemoryFolders for each thread. Each constructor pushes itself onto
 * open_folder and remembers the previous top in outer_, and each destructor restores that top, so
 * folders must close in the reverse order of their opening. Holding searches from the newest
 * folder outward and returns the first whose path contains the given one. RelativeOf and IsFolder
 * then work on relative names joined with '/'.
 */
#include "platform/memory_folder.h"

namespace lumadrin {
namespace {

thread_local MemoryFolder* open_folder = nullptr;

// `path` below `folder` (or equal to it), compared by path components; the rest in `relative`.
bool Below(const std::filesystem::path& folder, const std::filesystem::path& path, std::string& relative) {
    auto f = folder.begin();
    auto p = path.begin();
    for (; f != folder.end(); ++f, ++p) {
        if (f->empty()) continue;  // a trailing separator
        if (p == path.end() || *f != *p) return false;
    }
    relative.clear();
    for (; p != path.end(); ++p) {
        if (p->empty()) continue;
        if (!relative.empty()) relative += '/';
        relative += p->string();
    }
    return true;
}

}  // namespace

MemoryFolder::MemoryFolder(std::filesystem::path path) : path_(std::move(path)), outer_(open_folder) {
    open_folder = this;
}

MemoryFolder::~MemoryFolder() { open_folder = outer_; }

MemoryFolder* MemoryFolder::Holding(const std::filesystem::path& path) {
    std::string relative;
    for (MemoryFolder* folder = open_folder; folder != nullptr; folder = folder->outer_)
        if (Below(folder->path_, path, relative)) return folder;
    return nullptr;
}

const std::string* MemoryFolder::Find(const std::string& relative) const {
    const auto file = files_.find(relative);
    return file == files_.end() ? nullptr : &file->second;
}

bool MemoryFolder::IsFolder(const std::string& relative) const {
    if (relative.empty() || folders_.contains(relative)) return true;
    const std::string prefix = relative + "/";
    const auto next = files_.lower_bound(prefix);
    // In sorted order, the first file at or after "a/" lies below "a" whenever any file does.
    // "ab.html" never matches, because the '/' is part of the prefix.
    return next != files_.end() && next->first.starts_with(prefix);
}

std::string MemoryFolder::RelativeOf(const std::filesystem::path& path) const {
    std::string relative;
    Below(path_, path, relative);
    return relative;
}

}  // namespace lumadrin
