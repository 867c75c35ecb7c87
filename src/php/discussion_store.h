#pragma once
// The per-image files of the PHP gallery's discussion (diskuse): diskuse/<name>.php, a first line that ends
// any request for the file ("<?php http_response_code(404); exit; ?>"), a view counter line and the ratings.
// A build creates the file of a photo that has none and never replaces one that exists: the views and ratings
// stay with the photo through every rebuild. Beside them, diskuse/klic.php holds the secret that signs the
// rating form.
#include <filesystem>
#include <string>
#include <string_view>

namespace lumadrin {

// The file name of an image's discussion, from its whole derived name (A-Z lower-cased): the bytes a-z, 0-9
// and "-" as they are, every other byte as "_" and two lower-case hex digits, then ".php" ("Kostel.jpg" ->
// "kostel_2ejpg.php", "Čaj.jpg" -> "_c8aj_2ejpg.php"), so the name is portable, holds no other "." (clear of
// the folder's guard files and of klic.php and stav.php) and differs for every two photos. A name longer than
// 240 bytes is cut to 200 and given "_" and the CRC-32 of the derived name in eight hex digits. The PHP
// scripts derive it the same way from popisky.txt.
std::string DiscussionFileName(const std::string& image_name);

// The name earlier versions gave it: the derived name cut before its first "." (the whole name when it has
// none), a file without the first line. Two photos could share it; a rebuild (or the scripts, on the server)
// carries a file of this name over to the new name when exactly one photo of the gallery maps to it.
std::string EarlierDiscussionFileName(const std::string& image_name);

// The name under which a file of the earlier naming that no photo takes over is kept private: its name on
// disk encoded as DiscussionFileName encodes a photo's, with ".drivejsi" before ".php" and, from the second
// on (`n`), "-n" after it ("2024" -> "2024.drivejsi.php", "2024.drivejsi-2.php"). No photo's file name holds
// a dot. The PHP scripts name them the same way.
std::string PrivateEarlierDiscussionName(const std::string& disk_name, int n);

// The first line of every private file of the gallery (these and the build record): a web server that runs
// PHP ends any request for the file there, so it hands out nothing of it.
inline constexpr std::string_view kPrivateFirstLine = "<?php http_response_code(404); exit; ?>\n";

// Creates diskuse/<DiscussionFileName> in `target` holding the first line and the counter "0".
void CreateDiscussionFile(const std::filesystem::path& target, const std::string& image_name);

// The content of a discussion file an earlier version wrote, as this version keeps it.
std::string CarriedOverDiscussion(const std::string& earlier_content);

// Creates diskuse/klic.php in `target`: the first line and 64 hex digits of a secret drawn from the system's
// random source.
void CreateFormSecret(const std::filesystem::path& target);

// The discussion files hold every rater's address and browser; only the scripts read them. Writes
// diskuse/.htaccess, which makes Apache refuse every request for the folder (a host that does not allow the
// directive there answers 500 for that folder alone), and an empty diskuse/index.html, so that a server that
// ignores .htaccess shows an empty page instead of listing the files. Discussion file names never hold a ".".
void WriteDiscussionFolderGuards(const std::filesystem::path& target);

}  // namespace lumadrin
