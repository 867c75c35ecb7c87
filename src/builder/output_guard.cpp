#include "builder/output_guard.h"

#include <system_error>

#include "builder/build_record.h"
#include "builder/gallery_plan.h"
#include "builder/jpeg_codec.h"
#include "builder/source_list.h"
#include "platform/ascii.h"
#include "platform/bounded_read.h"
#include "platform/cp1250.h"
#include "platform/error.h"
#include "platform/regular_file.h"

namespace lumadrin {
namespace {

[[noreturn]] void RefuseFolder(const std::filesystem::path& folder, const std::string& file) {
    throw Failure(Cz("Složka ") + PathForMessage(folder) +
                  Cz(" obsahuje fotografie, které nezapsal tento program (například ") + file +
                  Cz("). Galerie do ní zapisuje své obrázky a mohla by je přepsat, proto nebyla vytvořena. "
                     "Zvolte jinou cílovou složku, nebo ty fotografie přesuňte jinam."));
}

[[noreturn]] void RefuseFile(const std::filesystem::path& file) {
    throw Failure(Cz("V cílové složce je soubor ") + PathForMessage(file) +
                  Cz(", který nezapsal tento program, a galerie by ho přepsala, proto nebyla vytvořena. "
                     "Zvolte jinou cílovou složku, nebo ten soubor přesuňte jinam."));
}

bool IsJpegName(const std::string& utf8_name) {
    const std::string lower = AsciiLowerCase(utf8_name);
    return lower.ends_with(".jpg") || lower.ends_with(".jpeg");
}

// Whether the JPEG at `path` (a regular file) may be replaced: one the record or the journal names, or in a
// gallery of ours one no larger than the image the build makes there (`largest`; 0: none may be).
bool MayReplaceImage(const std::filesystem::path& path, const std::optional<std::string>& name,
                     const BuildRecord* record, const std::set<std::string>& journal_photos,
                     std::int32_t largest) {
    if (record == nullptr) return false;
    if (name && (record->Find(*name) != nullptr || journal_photos.contains(*name))) return true;
    const auto frame = ReadJpegFrameSize(path);
    return frame && std::max(frame->width, frame->height) <= largest;
}

// A gallery built into its own source folder writes its images among the user's folders: every JPEG of
// such an image folder must be one of ours, whether or not a photo of this run has its name.
void CheckImageFolder(const std::filesystem::path& folder, const BuildRecord* record,
                      const std::set<std::string>& journal_photos, std::int32_t largest) {
    if (KindOfEntry(folder) != EntryKind::Folder) return;
    std::error_code ec;
    for (std::filesystem::directory_iterator entry(folder, ec), end; !ec && entry != end;
         entry.increment(ec)) {
        const std::string utf8 = entry->path().filename().string();
        // A link standing where an image goes is replaced, never written through.
        if (!IsJpegName(utf8) || KindOfEntry(entry->path()) != EntryKind::Regular) continue;
        const std::optional<std::string> name = Utf8ToCp1250(utf8);
        if (!MayReplaceImage(entry->path(), name, record, journal_photos, largest))
            RefuseFolder(folder, name ? *name : Utf8ToCp1250Lossy(utf8));
    }
}

}  // namespace

bool IsPageOfOurs(const std::filesystem::path& path) {
    if (KindOfEntry(path) != EntryKind::Regular) return false;
    // Our pages link the style sheet in their head; a page of any size is read only that far.
    int error = 0;
    FileHandle file = OpenRegularFileForReading(path, error);
    if (!file) return false;
    std::string head(4096, '\0');
    head.resize(std::fread(head.data(), 1, head.size(), file.get()));
    return head.find("href=\"stylzfk.css\"") != std::string::npos;
}

void CheckOnlyOurFilesAreReplaced(const GalleryPlan& plan, const BuildRecord& record,
                                  const std::set<std::string>& journal_photos) {
    const std::filesystem::path& target = plan.target;
    if (KindOfEntry(target) != EntryKind::Folder) return;  // an album's folder the build will make
    const bool recorded = record.state() == RecordState::kOurs;
    const bool ours = recorded || IsPageOfOurs(target / "index.html");
    // A gallery of an earlier version has no record: its images are taken as ours, as they always were.
    if (ours && !recorded) return;
    // A first build that was killed left no record, but its journal names the images it made.
    const BuildRecord* known = ours || !journal_photos.empty() ? &record : nullptr;
    const std::int32_t large = plan.derivation.large_side;
    const std::int32_t thumbnail = plan.derivation.thumbnail_side;
    std::error_code ec;
    if (std::filesystem::equivalent(plan.source, target, ec)) {
        CheckImageFolder(target / "original", known, journal_photos, large);
        CheckImageFolder(target / "nahled", known, journal_photos, thumbnail);
        if (plan.modern) {
            CheckImageFolder(target / kLargeImage2xFolder, known, journal_photos, 2 * large);
            CheckImageFolder(target / kThumbnail2xFolder, known, journal_photos, 2 * thumbnail);
        }
    }
    // Elsewhere the images of this run's photos may replace only images of ours.
    for (const PlannedPhoto& photo : plan.photos) {
        const std::pair<std::filesystem::path, std::int32_t> outputs[] = {
            {plan.LargeImagePath(photo), large},
            {plan.ThumbnailPath(photo), thumbnail},
            {plan.LargeImage2xPath(photo), plan.modern ? 2 * large : 0},
            {plan.Thumbnail2xPath(photo), plan.modern ? 2 * thumbnail : 0}};
        for (const auto& [path, largest] : outputs) {
            if (largest == 0 || KindOfEntry(path) != EntryKind::Regular) continue;
            if (!MayReplaceImage(path, photo.derived_name, known, journal_photos, largest)) RefuseFile(path);
        }
    }
    for (const PlannedPage& page : plan.pages) {
        if (KindOfEntry(page.path) != EntryKind::Regular) continue;
        bool named = false;
        for (const std::string& recorded_page : record.pages()) named = named || recorded_page == page.name;
        if (!(recorded && named) && !IsPageOfOurs(page.path)) RefuseFile(page.path);
    }
    if (!ours) {
        for (const char* file : {"popisky.txt", "nastaveni.ini"})
            if (KindOfEntry(target / file) == EntryKind::Regular) RefuseFile(target / file);
    }
}

}  // namespace lumadrin
