#pragma once
// The per-image files of the PHP gallery's discussion (diskuse): diskuse/<name>, a view counter line and the
// ratings. A build creates the file of a photo that has none and never replaces one that exists: the views
// and ratings stay with the photo through every rebuild.
#include <filesystem>
#include <string>

namespace lumadrin {

// The file name of an image's discussion, from its whole derived name (A-Z lower-cased): the bytes a-z, 0-9
// and "-" as they are, every other byte as "_" and two lower-case hex digits ("Kostel.jpg" -> "kostel_2ejpg",
// "Čaj.jpg" -> "_c8aj_2ejpg"), so the name is portable, holds no "." (clear of the folder's guard files)
// and differs for every two photos. A name longer than 240 bytes is cut to 200 and given "_" and the CRC-32
// of the derived name in eight hex digits. The PHP scripts derive it the same way from popisky.txt.
std::string DiscussionFileName(const std::string& image_name);

// The name earlier versions gave it: the derived name cut before its first "." (the whole name when it has
// none). Two photos could share it; a rebuild carries a file of this name over to the new name when exactly one
// photo of the gallery maps to it.
std::string EarlierDiscussionFileName(const std::string& image_name);

// Creates diskuse/<DiscussionFileName> in `target` holding the counter "0". The name on disk is the
// Windows-1250 bytes of the encoding, which are ASCII.
void CreateDiscussionFile(const std::filesystem::path& target, const std::string& image_name);

// The discussion files hold every rater's address and browser; only the scripts read them. Writes
// diskuse/.htaccess, which makes Apache refuse every request for the folder (a host that does not allow the
// directive there answers 500 for that folder alone), and an empty diskuse/index.html, so that a server that
// ignores .htaccess shows an empty page instead of listing the files. Discussion file names never hold a ".".
void WriteDiscussionFolderGuards(const std::filesystem::path& target);

}  // namespace lumadrin
