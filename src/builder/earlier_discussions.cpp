/*
 * Lists the dotless regular files of a discussion folder in name order and, for each one not
 * carried over, tries PrivateEarlierDiscussionName with n = 1, 2, ... until a name is free on disk
 * and not yet given.
 */
#include "builder/earlier_discussions.h"

#include <algorithm>

#include "php/discussion_store.h"
#include "platform/cp1250.h"
#include "platform/regular_file.h"

namespace lumadrin {

std::vector<EarlierDiscussion> EarlierDiscussionsToHide(const std::filesystem::path& folder,
                                                        const std::unordered_set<std::string>& carried_over) {
    std::vector<std::string> disk_names;
    std::error_code ec;
    // An unreadable folder, or an error part way through, ends the listing with the names read so
    // far.
    for (std::filesystem::directory_iterator entry(folder, ec), end; !ec && entry != end;
         entry.increment(ec)) {
        const std::string name = entry->path().filename().string();
        if (name.find('.') == std::string::npos && KindOfEntry(entry->path()) == EntryKind::Regular)
            disk_names.push_back(name);
    }
    // Sorting keeps the numbering stable from run to run.
    std::sort(disk_names.begin(), disk_names.end());
    std::vector<EarlierDiscussion> hidden;
    std::unordered_set<std::string> given;
    for (const std::string& disk_name : disk_names) {
        const std::optional<std::string> earlier = NameToCp1250(disk_name);
        // A name that does not come back unchanged through Windows-1250 is skipped.
        if (!earlier || Cp1250ToUtf8(*earlier) != disk_name || carried_over.contains(*earlier)) continue;
        for (int n = 1;; ++n) {
            const std::string name = PrivateEarlierDiscussionName(disk_name, n);
            if (given.contains(name) || KindOfEntry(folder / name) != EntryKind::Missing) continue;
            given.insert(name);
            hidden.push_back({*earlier, name});
            break;
        }
    }
    return hidden;
}

}  // namespace lumadrin
