#include "builder/source_list.h"

#include <algorithm>
#include <system_error>

#include "platform/ascii.h"
#include "platform/cp1250.h"
#include "platform/regional.h"

namespace lumadrin {
namespace {

bool MatchesPhotoMask(const std::string& name) {
    std::string lower = AsciiLowerCase(name);
    return lower.ends_with(".jpg") || lower.ends_with(".jpeg");
}

}  // namespace

void SourceImageList::Read(const std::filesystem::path& folder, const FileNameCollator& collator) {
    folder_ = folder;
    names_.clear();
    skipped_.clear();
    std::vector<std::string> found;  // UTF-8
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.starts_with(".") || !MatchesPhotoMask(name)) continue;
        std::error_code type_ec;
        if (it->is_directory(type_ec)) continue;
        found.push_back(std::move(name));
    }
    std::stable_sort(found.begin(), found.end(),
                     [&](const std::string& a, const std::string& b) { return collator.Less(a, b); });
    for (const auto& name : found) {
        if (auto text = Utf8ToCp1250(name)) {
            names_.push_back(*text);
        } else {
            skipped_.push_back(name);
        }
    }
}

void SourceImageList::Remove(std::size_t i) {
    if (i < names_.size()) names_.erase(names_.begin() + static_cast<std::ptrdiff_t>(i));
}

void SourceImageList::Assign(std::filesystem::path folder, std::vector<std::string> names) {
    folder_ = std::move(folder);
    names_ = std::move(names);
    skipped_.clear();
}

std::filesystem::path PathOfName(const std::filesystem::path& folder, const std::string& cp1250_name) {
    return folder / Cp1250ToUtf8(cp1250_name);
}

std::filesystem::path PathOfText(const std::string& cp1250_text) {
    return Cp1250ToUtf8(cp1250_text);
}

}  // namespace lumadrin
