#include "ui/gallery_captions.h"

#include <string>
#include <string_view>
#include <unordered_map>

#include "builder/build_record.h"
#include "builder/caption_table.h"
#include "builder/source_list.h"
#include "platform/bounded_read.h"
#include "platform/cp1250.h"
#include "platform/file_identity.h"
#include "settings/gallery_settings.h"
#include "settings/settings_file.h"

namespace lumadrin::ui {
namespace {

// The name the gallery's images and record have for a photo: A to Z lower-cased.
std::string DerivedName(std::string name) {
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return name;
}

std::vector<CaptionRow> ParseCaptionData(std::string_view text, bool exif_lines) {
    std::vector<CaptionRow> rows;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        const std::size_t tilde = line.find('~');
        if (tilde == std::string_view::npos || tilde == 0) continue;
        std::string_view caption = line.substr(tilde + 1);
        // With EXIF lines the last field is the photo's EXIF line, not part of the caption.
        if (exif_lines) caption = caption.substr(0, caption.rfind('~'));
        rows.push_back({std::string(line.substr(0, tilde)), WithoutControlBytes(std::string(caption))});
    }
    return rows;
}

}  // namespace

std::optional<std::vector<CaptionRow>> CaptionsOfGallery(const std::filesystem::path& target,
                                                         const SourceImageList& images) {
    if (target.empty() || images.empty()) return std::nullopt;
    try {
        const BuildRecord record = BuildRecord::Read(target, std::string());
        if (record.state() != RecordState::kOurs) return std::nullopt;
        const BoundedRead read = ReadBoundedFile(target / "popisky.txt", kMaxCaptionListSize);
        if (read.outcome != BoundedReadOutcome::Read) return std::nullopt;
        GallerySettings used;
        LoadSettings(target / "nastaveni.ini", used);
        std::string_view data = read.data;
        std::string converted;
        if (HasModernLook(used)) {
            if (data.starts_with("\xEF\xBB\xBF")) data.remove_prefix(3);
            converted = Utf8ToCp1250Lossy(data);
            data = converted;
        }
        std::vector<CaptionRow> rows = ParseCaptionData(data, used.exif);

        std::unordered_map<std::string, std::size_t> listed;
        for (std::size_t i = 0; i < images.size(); ++i) listed.try_emplace(DerivedName(images[i]), i);
        // A gallery of another folder whose photos have the same names is not this source's: the record
        // says which file each photo was made from (zeros for a file that had not settled yet).
        for (const auto& [derived, photo] : record.photos()) {
            const auto entry = listed.find(derived);
            if (entry == listed.end() || (photo.source.device == 0 && photo.source.inode == 0)) continue;
            const auto file = IdentityOfFile(images.PathOf(entry->second));
            if (file && (file->device != photo.source.device || file->inode != photo.source.inode))
                return std::nullopt;
        }
        for (const CaptionRow& row : rows)
            if (listed.contains(DerivedName(row.name))) return rows;
        return std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;  // what cannot be read holds no captions for the window
    }
}

}  // namespace lumadrin::ui
