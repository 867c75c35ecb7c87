#pragma once
// The per-image files of the PHP gallery's discussion (diskuse): diskuse/<name>, a view counter line and the
// ratings.
#include <filesystem>
#include <string>

namespace lumadrin {

// The image's file name with A-Z lower-cased, cut before its first "." (the whole name when it has none).
std::string DiscussionFileName(const std::string& image_name);

// Creates or truncates diskuse/<DiscussionFileName> in `target` holding the counter "0". The name on disk is
// the Windows-1250 bytes, as the server-side scripts derive it from popisky.txt.
void CreateDiscussionFile(const std::filesystem::path& target, const std::string& image_name);

}  // namespace lumadrin
