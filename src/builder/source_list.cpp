#include "builder/source_list.h"

#include <algorithm>
#include <system_error>
#include <tuple>

#include "platform/ascii.h"
#include "platform/cp1250.h"
#include "platform/error.h"
#include "platform/regional.h"
#include "platform/regular_file.h"

namespace lumadrin {
namespace {

bool MatchesPhotoMask(const std::string& name) {
    std::string lower = AsciiLowerCase(name);
    return lower.ends_with(".jpg") || lower.ends_with(".jpeg");
}

struct FoundName {
    std::string disk;      // UTF-8 as the disk spells it
    std::string composed;  // its NFC form
};

}  // namespace

void SourceImageList::Read(const std::filesystem::path& folder, const FileNameCollator& collator) {
    folder_ = folder;
    names_.clear();
    disk_names_.clear();
    skipped_.clear();
    unreachable_.clear();
    error_ = 0;
    std::vector<FoundName> found;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.starts_with(".") || !MatchesPhotoMask(name)) continue;
        std::error_code type_ec;
        const std::filesystem::file_status status = std::filesystem::status(it->path(), type_ec);
        // A link that leads nowhere (or in a loop) is listed: the plan tells of it. Any other failure would
        // only come back when the photo is opened, so it is told now.
        std::error_code link_ec;
        if (type_ec && status.type() != std::filesystem::file_type::not_found && !it->is_symlink(link_ec)) {
            unreachable_.push_back({std::move(name), OpenErrorText(type_ec.value())});
            continue;
        }
        if (std::filesystem::is_directory(status)) continue;
        std::string composed = ComposedUtf8(name);
        found.push_back({std::move(name), std::move(composed)});
    }
    if (ec) error_ = ec.value();
    // The collation leaves names equal in letters (case, Unicode form) in the order they come in: bytes first
    // make that order the same on every read, and of two spellings of one name the composed one comes first.
    std::sort(found.begin(), found.end(), [](const FoundName& a, const FoundName& b) {
        return std::make_tuple(std::string_view(a.composed), a.disk != a.composed, std::string_view(a.disk)) <
               std::make_tuple(std::string_view(b.composed), b.disk != b.composed, std::string_view(b.disk));
    });
    std::stable_sort(found.begin(), found.end(), [&](const FoundName& a, const FoundName& b) {
        return collator.Less(a.composed, b.composed);
    });
    for (auto& name : found) {
        if (auto text = Utf8ToCp1250(name.composed)) {
            names_.push_back(std::move(*text));
            disk_names_.push_back(std::move(name.disk));
        } else {
            skipped_.push_back(std::move(name.disk));
        }
    }
}

std::filesystem::path SourceImageList::PathOfListed(const std::string& cp1250_name) const {
    const auto it = std::find(names_.begin(), names_.end(), cp1250_name);
    if (it == names_.end()) return PathOfName(folder_, cp1250_name);
    return PathOf(static_cast<std::size_t>(it - names_.begin()));
}

void SourceImageList::Remove(std::size_t i) {
    if (i >= names_.size()) return;
    names_.erase(names_.begin() + static_cast<std::ptrdiff_t>(i));
    disk_names_.erase(disk_names_.begin() + static_cast<std::ptrdiff_t>(i));
}

void SourceImageList::Assign(std::filesystem::path folder, std::vector<std::string> names) {
    folder_ = std::move(folder);
    names_ = std::move(names);
    disk_names_.clear();
    for (const std::string& name : names_) disk_names_.push_back(Cp1250ToUtf8(name));
    skipped_.clear();
    unreachable_.clear();
    error_ = 0;
}

std::string UnreadableFolderMessage(const std::filesystem::path& folder, int error) {
    return Cz("Zdrojovou složku ") + PathForMessage(folder) + Cz(" nelze přečíst: ") + OpenErrorText(error);
}

std::filesystem::path PathOfName(const std::filesystem::path& folder, const std::string& cp1250_name) {
    return folder / Cp1250ToUtf8(cp1250_name);
}

std::filesystem::path PathOfText(const std::string& cp1250_text) {
    return Cp1250ToUtf8(cp1250_text);
}

}  // namespace lumadrin
