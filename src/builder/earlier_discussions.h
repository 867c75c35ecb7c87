#pragma once
// Discussion files of the earlier naming (diskuse/<derived name up to its first dot>, without the first line
// that keeps a file private) that no photo of the gallery takes over: a file two photos share, a photo's file
// when the photo has one of the new naming already, a file of a photo no longer in the gallery. A web server
// would hand such a file out with the raters' addresses and browsers, so a build keeps each whole under a
// private name that no photo has, and tells the owner.
#include <filesystem>
#include <string>
#include <unordered_set>
#include <vector>

namespace lumadrin {

struct EarlierDiscussion {
    std::string earlier;       // its name, Windows-1250
    std::string private_name;  // the name it is kept under (ASCII)
};

// The files of the earlier naming in `folder` (regular files whose names hold no dot) but those in
// `carried_over`, each with the name PrivateEarlierDiscussionName gives, the first one neither in the folder
// nor given to another of them. A name Windows-1250 cannot hold is left out (no build ever wrote one).
std::vector<EarlierDiscussion> EarlierDiscussionsToHide(const std::filesystem::path& folder,
                                                        const std::unordered_set<std::string>& carried_over);

}  // namespace lumadrin
