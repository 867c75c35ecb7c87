#include "php/discussion_store.h"

#include "platform/ascii.h"
#include "platform/text_file.h"

namespace lumadrin {

std::string DiscussionFileName(const std::string& image_name) {
    std::string lower = AsciiLowerCase(image_name);
    return lower.substr(0, lower.find('.'));
}

void CreateDiscussionFile(const std::filesystem::path& target, const std::string& image_name) {
    TextFileWriter file(target / "diskuse" / DiscussionFileName(image_name));
    file.WriteLine("0");
    file.Close();
}

void WriteDiscussionFolderGuards(const std::filesystem::path& target) {
    TextFileWriter access(target / "diskuse" / ".htaccess");
    access.WriteLine("Require all denied");
    access.Close();
    TextFileWriter(target / "diskuse" / "index.html").Close();
}

}  // namespace lumadrin
