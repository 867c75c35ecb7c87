#include "builder/gallery_plan.h"

#include <algorithm>
#include <set>
#include <unordered_map>

#include "builder/caption_table.h"
#include "builder/source_list.h"
#include "platform/ascii.h"
#include "platform/cp1250.h"
#include "platform/message_text.h"
#include "platform/regular_file.h"

namespace lumadrin {
namespace {

// A size setting converted; zero or less would make images of no pixels, more than a JPEG file can hold
// could not be encoded.
std::int32_t PositiveSize(const std::string& text, const char* czech_message) {
    const std::int32_t value = ToInteger(text);
    if (value <= 0) throw Failure(Cz(czech_message));
    CheckJpegSide(value);
    return value;
}

std::filesystem::path AbsoluteFolder(const std::string& text) {
    std::error_code ec;
    std::filesystem::path path = std::filesystem::absolute(PathOfText(text), ec);
    return ec ? std::filesystem::path() : path.lexically_normal();
}

// Why a photo of the list cannot be in this gallery; empty when it can.
std::string ReasonToLeaveOut(const std::string& name, FileKind kind, bool php) {
    // A line break would split the photo's line in popisky.txt (written for every gallery) and, in PHP
    // mode, "~" would shift its fields: the views and ratings of every later photo would go astray.
    if (name.find_first_of("\r\n") != std::string::npos)
        return Cz("název obsahuje konec řádku, který datový soubor galerie neunese");
    if (php && name.find('~') != std::string::npos)
        return Cz("název obsahuje znak ~, který datový soubor galerie v PHP neunese");
    if (kind == FileKind::Folder) return Cz("je to složka, ne soubor");
    if (kind == FileKind::Other) return Cz("není obyčejný soubor (je to roura, soket nebo zařízení)");
    return {};
}

// The gallery's folders are written into by name: one that is a link would take the files elsewhere.
void CheckGalleryFolder(const std::filesystem::path& folder) {
    const EntryKind kind = KindOfEntry(folder);
    if (kind != EntryKind::Missing && kind != EntryKind::Folder)
        throw Failure(
            Cz("Složka galerie ") + PathForMessage(folder) +
            Cz(" je symbolický odkaz nebo soubor, ne složka. Galerie nezapisuje přes odkazy ani mimo "
               "cílovou složku; odstraňte ji nebo zvolte jinou cílovou složku."));
}

// A file of the gallery replaces what stands at its name, a link included, but never a folder.
void CheckGalleryFile(const std::filesystem::path& file) {
    if (KindOfEntry(file) == EntryKind::Folder)
        throw Failure(
            Cz("V cílové složce je složka ") + PathForMessage(file) +
            Cz(" tam, kam galerie zapisuje soubor. Odstraňte ji nebo zvolte jinou cílovou složku."));
}

}  // namespace

bool TargetHoldsGallery(const std::filesystem::path& target) {
    return KindOfEntry(target / "index.html") != EntryKind::Missing;
}

std::string EmptyGalleryMessage(const std::filesystem::path& target) {
    return Cz("Galerie by neobsahovala žádnou fotografii a nahradila by galerii, která v cílové složce ") +
           PathForMessage(target) + Cz(" už je. Proto nebyla vytvořena.");
}

std::string ThumbnailLabel(const std::string& caption, std::int32_t thumbnail_side) {
    const std::int32_t length = thumbnail_side / 5 - 3;
    std::string label = length > 0 ? caption.substr(0, static_cast<std::size_t>(length)) : std::string();
    if (caption.size() - label.size() > 3) label += "...";
    return label;
}

std::size_t GalleryPlan::PageOfPhoto(std::size_t k) const {
    return settings.vicestranek ? k / photos_per_page : 0;
}

std::size_t GalleryPlan::PageCount(std::size_t count) const {
    return count == 0 ? 1 : PageOfPhoto(count - 1) + 1;
}

std::vector<PlannedPage> GalleryPlan::Pages(std::size_t count) const {
    const std::size_t page_count = PageCount(count);
    std::vector<PlannedPage> result;
    for (std::size_t page = 0; page < page_count; ++page)
        result.push_back({PageName(page), target / PageName(page)});
    return result;
}

int GalleryPlan::FooterNumber(std::size_t page, std::size_t count) const {
    if (page + 1 < PageCount(count)) return static_cast<int>(page + 1);
    return count == 0 ? 1 : static_cast<int>((count - 1) / photos_per_page + 1);
}

std::filesystem::path GalleryPlan::LargeImagePath(const PlannedPhoto& photo) const {
    return PathOfName(target / "original", photo.derived_name);
}

std::filesystem::path GalleryPlan::ThumbnailPath(const PlannedPhoto& photo) const {
    return PathOfName(target / "nahled", photo.derived_name);
}

std::filesystem::path GalleryPlan::LargeImage2xPath(const PlannedPhoto& photo) const {
    return PathOfName(target / kLargeImage2xFolder, photo.derived_name);
}

std::filesystem::path GalleryPlan::Thumbnail2xPath(const PlannedPhoto& photo) const {
    return PathOfName(target / kThumbnail2xFolder, photo.derived_name);
}

GalleryPlan PlanGallery(const GallerySettings& settings, const SourceImageList& images,
                        const CaptionTable& captions, const std::string* album_path) {
    GalleryPlan plan;
    plan.settings = settings;
    const bool below_the_top = album_path != nullptr && !album_path->empty();
    if (album_path) plan.album_path = *album_path;

    if (settings.cilcesta.empty()) throw TargetUnusable(Cz("Cesta není platná."));
    plan.target = AbsoluteFolder(settings.cilcesta);
    if (below_the_top) {
        CheckGalleryFolder(plan.target);
    } else if (plan.target.empty() || KindOfFile(plan.target) != FileKind::Folder) {
        throw TargetUnusable(Cz("Cesta není platná: ") + settings.cilcesta);
    }

    // A mistyped source must not turn into an empty gallery over a good one. An album's folder is the one its
    // list was read from: the setting spells its path in the gallery's texts, which the disk may not.
    plan.source = below_the_top ? images.folder() : AbsoluteFolder(settings.zdrojcesta);
    switch (settings.zdrojcesta.empty() ? FileKind::Missing : KindOfFile(plan.source)) {
        case FileKind::Folder:
            break;
        case FileKind::Missing:
            throw Failure(Cz("Zdrojová složka neexistuje: ") + PathForMessage(plan.source));
        default:
            throw Failure(Cz("Zdrojová cesta není složka: ") + PathForMessage(plan.source));
    }
    // Derived files are written over same-named files there: the photos themselves must not live there.
    for (const char* folder : {"original", "nahled"}) {
        std::error_code ec;
        if (std::filesystem::equivalent(plan.source, plan.target / folder, ec))
            throw Failure(Cz("Zdrojová složka nesmí být složkou original ani nahled cílové galerie."));
    }
    CheckGalleryFolder(plan.target / "original");
    CheckGalleryFolder(plan.target / "nahled");
    if (settings.diskuse) CheckGalleryFolder(plan.target / "diskuse");
    plan.modern = HasModernLook(settings);
    if (plan.modern)
        for (const char* folder : {kLargeImage2xFolder, kThumbnail2xFolder, kLookFolder})
            CheckGalleryFolder(plan.target / folder);
    for (const char* file :
         {"stylzfk.css", "popisky.txt", "nastaveni.ini", "zobrazg.php", "zobraz.php", "vlozit.php"})
        CheckGalleryFile(plan.target / file);
    if (plan.modern)
        for (const char* file : {kPhotoListScript, kViewerDataScript}) CheckGalleryFile(plan.target / file);

    plan.derivation.large_side =
        PositiveSize(settings.velikostobrazku, "Velikost obrázku musí být kladné celé číslo.");
    plan.derivation.thumbnail_side =
        PositiveSize(settings.velikostnahledu, "Velikost náhledu musí být kladné celé číslo.");
    plan.derivation.large_quality = settings.kompreseobrazek;
    plan.derivation.thumbnail_quality = settings.kompresenahled;
    plan.derivation.canvas_color = settings.pozadinahledu;
    if (plan.modern) {
        plan.derivation.thumbnail_shape = ThumbnailShape::kCentreCropped;
        plan.derivation.high_density = true;
        plan.derivation.enlarge_small_photos = false;
    }
    plan.photos_per_page = static_cast<std::size_t>(std::max(settings.radky, 1)) *
                           static_cast<std::size_t>(std::max(settings.sloupce, 1));
    plan.exif_lines = settings.exif;
    plan.exif_in_links = settings.php && settings.exif;
    plan.discussion_files = settings.php && settings.diskuse;
    plan.turn_photos = settings.otocit;
    plan.skip_damaged = settings.vynechat;

    std::multiset<std::string> left_out_names;
    // The first photo of each derived name: names that differ only in letter case would share one file.
    std::unordered_map<std::string, std::string> photo_of_derived_name;
    plan.pages.push_back({PageName(0), plan.target / PageName(0)});
    plan.photos.reserve(images.size());
    const std::vector<CaptionRow> caption_rows = captions.Rows();
    const auto caption_of_name = CaptionsOfNames(caption_rows);
    for (std::size_t listed = 0; listed < images.size(); ++listed) {
        const std::string& name = images[listed];
        PlannedPhoto photo;
        photo.name = name;
        photo.source = (plan.source / images.DiskName(listed)).native();
        const FileKind kind = KindOfFile(photo.source);
        if (kind == FileKind::Missing && KindOfEntry(photo.source) == EntryKind::Link) {
            plan.left_out.push_back({name, Cz("odkaz nikam nevede")});
            left_out_names.insert(name);
            continue;
        }
        if (kind == FileKind::Missing) {
            // The folder changed since the list was read; a gallery of what is left could replace a good one.
            throw Failure(Cz("Fotografie ") + name + Cz(" už ve zdrojové složce není (") +
                          PathForMessage(photo.source) + Cz("). Načtěte seznam fotografií znovu."));
        }
        if (std::string reason = ReasonToLeaveOut(name, kind, settings.php); !reason.empty()) {
            plan.left_out.push_back({name, std::move(reason)});
            left_out_names.insert(name);
            continue;
        }
        photo.derived_name = AsciiLowerCase(name);
        if (auto [first, added] = photo_of_derived_name.emplace(photo.derived_name, name); !added) {
            plan.left_out.push_back(
                {name, Cz("liší se od ") + first->second +
                           Cz(" jen velikostí písmen a v galerii by měly jeden soubor; galerie má ") +
                           first->second});
            left_out_names.insert(name);
            continue;
        }
        const std::size_t i = plan.photos.size();
        if (plan.PageOfPhoto(i) + 1 > plan.pages.size()) {
            const std::string page = PageName(plan.PageOfPhoto(i));
            plan.pages.push_back({page, plan.target / page});
        }
        photo.page = plan.pages.size() - 1;
        const auto caption = caption_of_name.find(name);
        photo.caption =
            caption != caption_of_name.end() ? std::string(caption->second) : WithoutControlBytes(name);
        photo.label = ThumbnailLabel(photo.caption, plan.derivation.thumbnail_side);
        plan.photos.push_back(std::move(photo));
    }

    // A list of photos none of which can be in the gallery would write an empty gallery over the target's.
    // (An album without photos of its own lists its albums.)
    if (album_path == nullptr && plan.photos.empty() && !plan.left_out.empty())
        throw Failure(LeftOutWarning(plan.left_out) +
                      Cz("\nGalerie by byla prázdná, proto nebyla vytvořena."));
    // So would an empty folder, or one whose photos all have names the gallery cannot hold.
    if (album_path == nullptr && plan.photos.empty() && TargetHoldsGallery(plan.target))
        throw Failure(EmptyGalleryMessage(plan.target));
    for (const PlannedPage& page : plan.pages) CheckGalleryFile(page.path);

    // popisky.txt pairs its line k with photo k, so the rows of photos left out go with them. Two spellings
    // of one name on disk have two rows of that name: the later one goes, as its photo did.
    std::vector<CaptionRow> rows = captions.Rows();
    std::vector<bool> kept(rows.size(), true);
    for (std::size_t k = rows.size(); k-- > 0;) {
        if (const auto it = left_out_names.find(rows[k].name); it != left_out_names.end()) {
            left_out_names.erase(it);
            kept[k] = false;
        }
    }
    plan.caption_rows.reserve(rows.size());
    for (std::size_t k = 0; k < rows.size(); ++k)
        if (kept[k]) plan.caption_rows.push_back(std::move(rows[k]));
    if (plan.caption_rows.empty()) plan.caption_rows.emplace_back();
    return plan;
}

std::string LeftOutWarning(const std::vector<LeftOutPhoto>& left_out) {
    std::string photos;
    std::string folders;
    for (const auto& entry : left_out) {
        std::string name = entry.real_name.empty() ? entry.name : NameForMessage(entry.real_name);
        // A line break in the name itself would make the list unreadable.
        std::replace_if(
            name.begin(), name.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
        (entry.folder ? folders : photos) += "\n" + name + ": " + entry.reason;
    }
    std::string text;
    if (!photos.empty()) text = Cz("Tyto fotografie v galerii nebudou:") + photos;
    if (!folders.empty())
        text += (text.empty() ? "" : "\n\n") + Cz("Tyto složky v galerii nebudou:") + folders;
    return text;
}

}  // namespace lumadrin
