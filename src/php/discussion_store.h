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

// The discussion files hold every rater's address and browser; only the scripts read them. Writes
// diskuse/.htaccess, which makes Apache refuse every request for the folder (a host that does not allow the
// directive there answers 500 for that folder alone), and an empty diskuse/index.html, so that a server that
// ignores .htaccess shows an empty page instead of listing the files. Discussion file names never hold a ".".
void WriteDiscussionFolderGuards(const std::filesystem::path& target);

}  // namespace lumadrin
