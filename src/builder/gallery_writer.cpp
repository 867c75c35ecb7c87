#include "builder/gallery_writer.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <map>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

#include "builder/caption_table.h"
#include "builder/earlier_discussions.h"
#include "builder/jpeg_codec.h"
#include "builder/output_guard.h"
#include "builder/source_list.h"
#include "builder/style_sheet.h"
#include "looks/look_files.h"
#include "php/caption_data_file.h"
#include "php/discussion_store.h"
#include "platform/bounded_read.h"
#include "platform/cp1250.h"
#include "platform/error.h"
#include "platform/ini_file.h"
#include "platform/memory_folder.h"
#include "platform/password_hash.h"
#include "platform/regular_file.h"
#include "platform/text_file.h"
#include "settings/settings_file.h"

namespace lumadrin {
namespace {

void CreateFolderUnlessPresent(const std::filesystem::path& folder) {
    if (MemoryFolder* memory = MemoryFolder::Holding(folder)) {
        memory->MakeFolder(memory->RelativeOf(folder));
        return;
    }
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) return;
    if (!std::filesystem::create_directory(folder, ec) && ec)
        throw Failure(Cz("Nelze vytvořit složku ") + PathForMessage(folder) + ": " +
                      OpenErrorText(ec.value()));
}

// The staged record of a run that does not finish, beside the one of a finished run.
constexpr const char* kUnfinishedRecord = "zaznam-nedokonceny";

// What a gallery's files are written into first: a folder in memory, never on the disk.
std::filesystem::path MemoryStagePath(const std::filesystem::path& target) {
    return target / ".lumadrin-stage.tmp";
}

// Moves `relative` from the stage into the gallery; one dropped as unchanged is there already.
void MoveIntoTarget(const StagedGallery& staged, const std::filesystem::path& relative,
                    const std::filesystem::path& to_relative) {
    const std::filesystem::path from = staged.stage / relative;
    const std::filesystem::path to = staged.target / to_relative;
    if (KindOfEntry(from) == EntryKind::Missing) return;
    if (::rename(from.c_str(), to.c_str()) != 0)
        throw Failure(Cz("Nelze zapsat do souboru ") + PathForMessage(to) + ": " + OpenErrorText(errno));
}

void RemoveStage(StagedGallery& staged) {
    if (staged.stage.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(staged.stage, ec);
    staged.stage.clear();
}

}  // namespace

std::string InAlbum(const std::string& album_path, const std::string& text) {
    return album_path.empty() ? text : album_path + "/" + text;
}

void CommitStagedFiles(const StagedGallery& staged) {
    // A discussion carried over keeps its views and ratings byte for byte under the new name, which the first
    // line makes private; the earlier file goes once the new one is whole.
    const std::filesystem::path discussions = staged.target / "diskuse";
    for (const auto& [earlier, file] : staged.carried_discussions) {
        const std::filesystem::path from = PathOfName(discussions, earlier);
        std::string content;
        if (!ReadWholeFile(from, content))
            throw Failure(Cz("Nelze číst soubor ") + PathForMessage(from) + ": " + OpenErrorText(errno));
        ReplaceFile(PathOfName(discussions, file), CarriedOverDiscussion(content));
        RemoveWrittenFile(from);
    }
    if (staged.stage.empty()) return;  // the gallery held every file already
    std::error_code ec;
    for (const char* folder : {"diskuse", kLookFolder}) {
        for (std::filesystem::directory_iterator entry(staged.stage / folder, ec), end; !ec && entry != end;
             entry.increment(ec)) {
            const std::filesystem::path relative = std::filesystem::path(folder) / entry->path().filename();
            MoveIntoTarget(staged, relative, relative);
        }
        ec.clear();
    }
    const std::unordered_set<std::string> page_names(staged.pages.begin(), staged.pages.end());
    for (std::filesystem::directory_iterator entry(staged.stage, ec), end; !ec && entry != end;
         entry.increment(ec)) {
        const std::string name = entry->path().filename().string();
        if (entry->is_regular_file() && !page_names.contains(name) && name != BuildRecord::kFileName &&
            name != kUnfinishedRecord)
            MoveIntoTarget(staged, name, name);
    }
    // Later pages first, so that index.html, the way in, leads only to pages already there.
    for (auto page = staged.pages.rbegin(); page != staged.pages.rend(); ++page)
        MoveIntoTarget(staged, *page, *page);
}

void RemoveStaleFiles(const StagedGallery& staged) {
    for (const auto& [folder, name] : staged.stale) RemoveFileOfFolder(staged.target, folder, name);
    if (staged.remove_admin_page) RemoveFileOfFolder(staged.target, "", "sprava.php");
    if (staged.remove_look_folders)
        for (const char* folder : {kLargeImage2xFolder, kThumbnail2xFolder, kLookFolder})
            RemoveEmptyFolder(staged.target / folder);
}

void CommitStagedRecord(StagedGallery& staged) {
    if (staged.stage.empty()) return;
    MoveIntoTarget(staged, BuildRecord::kFileName, BuildRecord::kFileName);
    RemoveWrittenFile(staged.target / BuildRecord::kEarlierFileName);
    RemoveStage(staged);
}

bool DiscardStaged(StagedGallery& staged) {
    if (staged.stage.empty()) return true;
    bool recorded = true;
    if (staged.unfinished_record) {
        try {
            MoveIntoTarget(staged, kUnfinishedRecord, BuildRecord::kFileName);
        } catch (const std::exception&) {
            // The gallery stands without it: the journal still names the images made.
            recorded = false;
        }
    }
    RemoveStage(staged);
    return recorded;
}

GalleryWriter::GalleryWriter(const GalleryPlan& plan, BuildRunView& view, const BuildEnvironment& environment)
    : plan_(plan),
      view_(view),
      environment_(environment),
      fingerprint_(DerivationFingerprint(plan.derivation, plan.turn_photos, environment.derivation_version)),
      old_record_(fingerprint_),
      record_(fingerprint_) {}

void GalleryWriter::Inspect(const std::set<std::string>& journal_photos) {
    journal_photos_ = journal_photos;
    if (KindOfEntry(plan_.target) == EntryKind::Folder)
        old_record_ = BuildRecord::Read(plan_.target, fingerprint_);
    CheckOnlyOurFilesAreReplaced(plan_, old_record_, journal_photos_);
    FindKeptImages();
}

std::vector<std::string> GalleryWriter::PhotosToMake() const {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < plan_.photos.size(); ++i)
        if (Derives(i)) names.push_back(plan_.photos[i].derived_name);
    return names;
}

void GalleryWriter::Prepare(bool after_killed_run) {
    const GallerySettings& settings = plan_.settings;
    if (!plan_.album_path.empty()) CreateFolderUnlessPresent(plan_.target);
    CreateFolderUnlessPresent(plan_.target / "nahled");
    CreateFolderUnlessPresent(plan_.target / "original");
    if (settings.diskuse) CreateFolderUnlessPresent(plan_.target / "diskuse");
    if (plan_.modern)
        for (const char* folder : {kLargeImage2xFolder, kThumbnail2xFolder, kLookFolder})
            CreateFolderUnlessPresent(plan_.target / folder);
    // Left by a run that was killed.
    RemoveScratchFilesOfGallery(plan_.target, after_killed_run);
    prepared_ = true;
}

std::optional<std::filesystem::path> GalleryWriter::ForeignRecord() const {
    if (old_record_.state() != RecordState::kForeign) return std::nullopt;
    return old_record_.path();
}

StagedGallery GalleryWriter::Stage() {
    // Every photo of the list was damaged: the gallery would be empty (an album lists its albums).
    if (gallery_.empty() && !plan_.photos.empty() && TargetHoldsGallery(plan_.target) &&
        !(album_ && !album_->albums.empty()))
        throw Failure(LeftOutWarning(damaged_) + "\n" + EmptyGalleryMessage(plan_.target));
    StagedGallery staged;
    staged.target = plan_.target;
    staged.album_path = plan_.album_path;
    std::map<std::string, std::string> files;
    {
        // Every file is made in memory first; only those whose bytes the gallery does not hold yet reach the
        // disk, so a rebuild that changed nothing creates, renames, flushes and removes nothing.
        MemoryFolder stage(MemoryStagePath(plan_.target));
        WriteFiles(stage.path());
        staged.pages = PagesOfGallery();
        staged.carried_discussions = carried_discussions_;
        FindStaleFiles(staged);
        staged.remove_look_folders = !plan_.modern;
        staged.remove_admin_page =
            !plan_.album_path.empty() && environment_.write_tree_admin_script != nullptr;
        record_.SetPages(RecordedFiles());
        ReplaceFile(stage.path() / BuildRecord::kFileName,
                    std::string(kPrivateFirstLine) + record_.Serialize());
        if (made_ > 0) {
            ReplaceFile(stage.path() / kUnfinishedRecord,
                        std::string(kPrivateFirstLine) + UnfinishedRecord().Serialize());
            staged.unfinished_record = true;
        }
        files = std::move(stage.files());
    }
    std::erase_if(files, [&](const auto& file) {
        return file.first != kUnfinishedRecord && HoldsBytes(plan_.target / file.first, file.second);
    });
    if (files.empty()) {
        staged_ = true;
        return staged;
    }
    staged.stage = CreateScratchFolder(plan_.target);
    try {
        for (const auto& [relative, bytes] : files) {
            const std::filesystem::path path = staged.stage / relative;
            if (relative.find('/') != std::string::npos) CreateFolderUnlessPresent(path.parent_path());
            WriteBinaryFile(path, bytes);
        }
    } catch (...) {
        RemoveStage(staged);
        throw;
    }
    staged_ = true;
    return staged;
}

void GalleryWriter::FindStaleFiles(StagedGallery& staged) const {
    std::unordered_set<std::string_view> in_gallery;
    for (std::size_t i : gallery_) in_gallery.insert(plan_.photos[i].derived_name);
    const auto stale_images = [&](const std::string& name, bool high_density) {
        // The high-density images go with their photo, and all of them when the gallery leaves the modern
        // look.
        if (high_density && (!plan_.modern || !in_gallery.contains(name))) {
            staged.stale.emplace_back(kLargeImage2xFolder, name);
            staged.stale.emplace_back(kThumbnail2xFolder, name);
        }
        if (in_gallery.contains(name)) return;
        staged.stale.emplace_back("original", name);
        staged.stale.emplace_back("nahled", name);
    };
    for (const auto& [name, recorded] : old_record_.photos())
        if (!journal_photos_.contains(name)) stale_images(name, recorded.HasHighDensityImages());
    // A killed run may have made any of a photo's images.
    for (const std::string& name : journal_photos_) stale_images(name, true);
    const std::vector<std::string> files = RecordedFiles();
    const std::unordered_set<std::string> current(files.begin(), files.end());
    for (const std::string& file : old_record_.pages())
        if (!current.contains(file)) staged.stale.emplace_back("", file);
}

BuildRecord GalleryWriter::UnfinishedRecord() const {
    BuildRecord record = record_;
    for (const auto& [name, recorded] : old_record_.photos())
        if (record.Find(name) == nullptr)
            record.Set(name, old_record_.vouches() ? recorded : RecordedPhoto{});
    record.SetPages(old_record_.pages());
    return record;
}

bool GalleryWriter::SaveUnfinished() {
    if (!prepared_ || staged_) return true;
    try {
        UnfinishedRecord().Write(plan_.target);
        return true;
    } catch (const std::exception&) {
        // The gallery stands without it: the journal still names the images made.
        return false;
    }
}

void GalleryWriter::WriteSettingsCopy(const std::filesystem::path& stage) {
    // The settings copy keeps what else the earlier one held (comments, keys of newer versions); one too
    // large to be a settings file of ours is replaced.
    const std::filesystem::path earlier = plan_.target / "nastaveni.ini";
    if (KindOfEntry(earlier) == EntryKind::Regular) {
        const BoundedRead read = ReadBoundedFile(earlier, IniFile::kMaxFileSize);
        if (read.outcome == BoundedReadOutcome::Read) WriteBinaryFile(stage / "nastaveni.ini", read.data);
    }
    // The copy is served with the gallery: it keeps neither the owner's address nor the moderation hash.
    GallerySettings published = plan_.settings;
    published.email = GallerySettings().email;
    published.spravaheslo.clear();
    // Written into the stage: the run's one flush puts it on the disk with the rest.
    SaveSettings(stage / "nastaveni.ini", published, /*durable=*/false);
}

void GalleryWriter::LeaveOutDamaged(std::size_t i, std::string reason) {
    const PlannedPhoto& photo = plan_.photos[i];
    if (!plan_.skip_damaged)
        throw Failure(Cz("Fotografie ") + InAlbum(plan_.album_path, photo.name) +
                      Cz(" je poškozená a nejde přečíst: ") + reason);
    damaged_.push_back({photo.name, std::move(reason)});
}

void GalleryWriter::FindKeptImages() {
    kept_.assign(plan_.photos.size(), nullptr);
    if (!environment_.reuse_images || !old_record_.vouches() || old_record_.size() == 0) return;
    for (std::size_t i = 0; i < plan_.photos.size(); ++i) {
        const PlannedPhoto& photo = plan_.photos[i];
        const RecordedPhoto* recorded = old_record_.Find(photo.derived_name);
        if (recorded == nullptr || IdentityOfFile(photo.source) != recorded->source ||
            IdentityOfFile(plan_.LargeImagePath(photo)) != recorded->large ||
            IdentityOfFile(plan_.ThumbnailPath(photo)) != recorded->thumbnail) {
            continue;
        }
        // The sizes go into the pages: a record that says other sizes than the image itself is not believed.
        const FittedSize size = recorded->large_size;
        const auto frame = ReadJpegFrameSize(plan_.LargeImagePath(photo));
        if (size.width < 1 || size.width > kLargestJpegSide || size.height < 1 ||
            size.height > kLargestJpegSide || !frame || frame->width != size.width ||
            frame->height != size.height) {
            continue;
        }
        if (recorded->large_2x_size.width > 0 &&
            IdentityOfFile(plan_.LargeImage2xPath(photo)) != recorded->large_2x)
            continue;
        if (recorded->thumbnail_2x_side > 0 &&
            IdentityOfFile(plan_.Thumbnail2xPath(photo)) != recorded->thumbnail_2x)
            continue;
        kept_[i] = recorded;
    }
}

void GalleryWriter::StorePhoto(std::size_t i, PreparedPhoto prepared) {
    // Taken when the gallery's photos come in, not for all galleries of a run at its start.
    if (made_photos_.empty()) made_photos_.resize(plan_.photos.size());
    const PlannedPhoto& photo = plan_.photos[i];
    MadePhoto& made = made_photos_[i];
    made.in_gallery = true;
    made.exif_line = std::move(prepared.exif_line);
    gallery_.push_back(i);
    if (!prepared.derived) {
        const RecordedPhoto& recorded = *kept_[i];
        made.large_size = recorded.large_size;
        made.large_2x_size = recorded.large_2x_size;
        made.thumbnail_2x_side = recorded.thumbnail_2x_side;
        record_.Set(photo.derived_name, recorded);
        ++reused_;
        return;
    }
    made.large_size = prepared.images.large_size;
    if (!prepared.images.warning.empty()) warnings_.push_back(std::move(prepared.images.warning));
    ReplaceFile(plan_.LargeImagePath(photo), prepared.images.large_jpeg);
    prepared.images.large_jpeg = {};
    ReplaceFile(plan_.ThumbnailPath(photo), prepared.images.thumbnail_jpeg);
    ++made_;
    const auto& source = prepared.images.source;
    // A source that had not settled is recorded with no identity: its images are ours, but not vouched for.
    const bool settled =
        source && IsSettled(*source, prepared.images.source_seen_ns, environment_.source_settle_ns);
    RecordedPhoto recorded;
    recorded.source = settled ? *source : FileIdentity{};
    recorded.large_size = prepared.images.large_size;
    recorded.large = IdentityOfFile(plan_.LargeImagePath(photo)).value_or(FileIdentity{});
    recorded.thumbnail = IdentityOfFile(plan_.ThumbnailPath(photo)).value_or(FileIdentity{});
    if (plan_.modern) {
        // A photo too small for a high-density image has none; one left from an earlier source goes.
        made.large_2x_size = prepared.images.large_2x_size;
        made.thumbnail_2x_side = prepared.images.thumbnail_2x_side;
        const auto write_or_remove = [](const std::filesystem::path& path, const std::string& bytes) {
            if (bytes.empty()) {
                RemoveWrittenFile(path);
                return FileIdentity{};
            }
            ReplaceFile(path, bytes);
            return IdentityOfFile(path).value_or(FileIdentity{});
        };
        recorded.large_2x_size = made.large_2x_size;
        recorded.large_2x = write_or_remove(plan_.LargeImage2xPath(photo), prepared.images.large_2x_jpeg);
        recorded.thumbnail_2x_side = made.thumbnail_2x_side;
        recorded.thumbnail_2x =
            write_or_remove(plan_.Thumbnail2xPath(photo), prepared.images.thumbnail_2x_jpeg);
    }
    record_.Set(photo.derived_name, recorded);
}

std::size_t GalleryWriter::PageItems() const {
    return std::max(gallery_.size(), album_ ? album_->albums.size() : std::size_t{0});
}

std::vector<std::string> GalleryWriter::PagesOfGallery() const {
    std::vector<std::string> names;
    for (const PlannedPage& page : plan_.Pages(PageItems())) names.push_back(page.name);
    return names;
}

std::vector<std::string> GalleryWriter::RecordedFiles() const {
    std::vector<std::string> names = PagesOfGallery();
    // The moderation page goes when the gallery no longer has one (its password cleared, PHP switched off):
    // a page left behind would still take the old password.
    if (plan_.settings.php && environment_.write_php_scripts && plan_.album_path.empty() &&
        IsAdminPasswordHash(plan_.settings.spravaheslo))
        names.emplace_back("sprava.php");
    if (plan_.modern) {
        names.emplace_back(kPhotoListScript);
        if (plan_.settings.php && plan_.settings.diskuse && environment_.write_php_scripts)
            names.emplace_back(kViewerDataScript);
        for (const LookFile& file : ModernLookFiles())
            names.push_back(std::string(kLookFolder) + "/" + std::string(file.name));
    }
    return names;
}

void GalleryWriter::WriteLookFiles(const std::filesystem::path& stage) {
    std::vector<ViewerPhoto> photos;
    photos.reserve(gallery_.size());
    for (std::size_t i : gallery_) {
        const PlannedPhoto& photo = plan_.photos[i];
        const MadePhoto& made = made_photos_[i];
        photos.push_back({photo.name, photo.caption, plan_.exif_lines ? made.exif_line : std::string(),
                          made.large_size, made.large_2x_size});
    }
    WritePhotoListScript(stage / kPhotoListScript, plan_.settings,
                         PageContext{environment_.vocabulary_path, environment_.date, gallery_.size(),
                                     album_ ? &*album_ : nullptr},
                         photos);
    CreateFolderUnlessPresent(stage / kLookFolder);
    for (const LookFile& file : ModernLookFiles())
        WriteBinaryFile(stage / kLookFolder / std::string(file.name), file.bytes);
}

void GalleryWriter::WritePages(const std::filesystem::path& stage) {
    const GallerySettings& settings = plan_.settings;
    const PageContext context{environment_.vocabulary_path, environment_.date, gallery_.size(),
                              album_ ? &*album_ : nullptr};
    const std::vector<std::string> pages = PagesOfGallery();
    std::size_t k = 0;
    for (std::size_t page = 0; page < pages.size(); ++page) {
        TextFileWriter file(stage / pages[page], PageEncoding(settings));
        WritePageHeader(file, settings, context, static_cast<int>(page));
        for (const std::size_t first = k; k < gallery_.size() && plan_.PageOfPhoto(k) == page; ++k) {
            const PlannedPhoto& photo = plan_.photos[gallery_[k]];
            const MadePhoto& made = made_photos_[gallery_[k]];
            PageCell cell;
            cell.index = k;
            cell.place_on_page = k - first;
            cell.file_name = photo.name;
            cell.caption = photo.caption;
            cell.label = photo.label;
            cell.large = made.large_size;
            cell.large_2x = made.large_2x_size;
            cell.thumbnail_side = plan_.derivation.thumbnail_side;
            cell.thumbnail_2x_side = made.thumbnail_2x_side;
            cell.page_name = pages[page];
            if (plan_.exif_in_links && environment_.exif_line) cell.exif_line = ";" + made.exif_line;
            WriteCell(file, settings, cell);
        }
        WritePageFooter(file, settings, context, plan_.FooterNumber(page, PageItems()),
                        static_cast<int>(page));
        file.Close();
    }
}

namespace {

// The lines of popisky.txt, one per photo of the gallery in gallery order, so that line k is photo k for the
// PHP viewer: its name, the caption its rows in the table give (that of the last row with a caption; empty
// when none has one) and its EXIF line, read on the workers as the photos were made.
std::vector<CaptionDataLine> CaptionDataLines(const GalleryPlan& plan,
                                              const std::vector<std::size_t>& gallery,
                                              const std::vector<std::string>& exif_lines) {
    const auto caption_of_name = CaptionsOfNames(plan.caption_rows);
    std::vector<CaptionDataLine> lines;
    lines.reserve(gallery.size());
    for (std::size_t i : gallery) {
        const PlannedPhoto& photo = plan.photos[i];
        const auto caption = caption_of_name.find(photo.name);
        lines.push_back({photo.name,
                         caption == caption_of_name.end() ? std::string() : std::string(caption->second),
                         plan.exif_lines ? exif_lines[i] : std::string()});
    }
    if (lines.empty()) lines.emplace_back();
    return lines;
}

}  // namespace

void GalleryWriter::WriteFiles(const std::filesystem::path& stage) {
    const GallerySettings& settings = plan_.settings;
    WritePages(stage);
    if (settings.diskuse) CreateFolderUnlessPresent(stage / "diskuse");
    if (plan_.discussion_files) {
        PrepareDiscussionFiles(stage);
        if (KindOfEntry(plan_.target / "diskuse" / "klic.php") == EntryKind::Missing) CreateFormSecret(stage);
    }
    WriteStyleSheet(stage, settings);
    if (plan_.modern) WriteLookFiles(stage);
    std::vector<std::string> exif_lines(plan_.photos.size());
    for (std::size_t i : gallery_) exif_lines[i] = std::move(made_photos_[i].exif_line);
    WriteCaptionDataFile(stage, CaptionDataLines(plan_, gallery_, exif_lines), plan_.modern);
    WriteSettingsCopy(stage);
    if (settings.php && environment_.write_php_scripts) WritePhpScriptsOfGallery(stage);
}

void GalleryWriter::WritePhpScriptsOfGallery(const std::filesystem::path& stage) {
    // In a tree the top's moderation page covers every album, and no album has one of its own.
    const bool in_tree = !plan_.album_path.empty() || !moderated_albums_.empty();
    if (!in_tree || !environment_.write_tree_admin_script) {
        environment_.write_php_scripts(stage, plan_.settings);
        return;
    }
    GallerySettings without_moderation = plan_.settings;
    without_moderation.spravaheslo.clear();
    environment_.write_php_scripts(stage, without_moderation);
    if (!moderated_albums_.empty())
        environment_.write_tree_admin_script(stage, plan_.settings, moderated_albums_);
}

void GalleryWriter::PrepareDiscussionFiles(const std::filesystem::path& stage) {
    const std::filesystem::path folder = plan_.target / "diskuse";
    std::unordered_map<std::string, std::vector<std::string>> photos_of_earlier_name;
    for (std::size_t i : gallery_)
        photos_of_earlier_name[EarlierDiscussionFileName(plan_.photos[i].name)].push_back(
            plan_.photos[i].name);
    for (std::size_t i : gallery_) {
        const std::string& name = plan_.photos[i].name;
        const std::string file = DiscussionFileName(name);
        // A file of ours is kept; a link standing at its name is replaced, never followed.
        const EntryKind kind = KindOfEntry(PathOfName(folder, file));
        if (kind != EntryKind::Missing && kind != EntryKind::Link) continue;
        // An earlier name has no "." and so is never a new name (those end in ".php").
        const std::string earlier = EarlierDiscussionFileName(name);
        if (!earlier.empty() && KindOfEntry(PathOfName(folder, earlier)) == EntryKind::Regular) {
            const std::vector<std::string>& sharing = photos_of_earlier_name[earlier];
            if (sharing.size() == 1) {
                carried_discussions_.emplace_back(earlier, file);
                continue;
            }
        }
        CreateDiscussionFile(stage, name);
    }
    HideEarlierDiscussions(photos_of_earlier_name);
}

void GalleryWriter::HideEarlierDiscussions(
    const std::unordered_map<std::string, std::vector<std::string>>& photos_of_earlier_name) {
    std::unordered_set<std::string> carried;
    for (const auto& [earlier, file] : carried_discussions_) carried.insert(earlier);
    for (const EarlierDiscussion& hidden : EarlierDiscussionsToHide(plan_.target / "diskuse", carried)) {
        carried_discussions_.emplace_back(hidden.earlier, hidden.private_name);
        std::string line = "diskuse/" + hidden.earlier + " -> diskuse/" + hidden.private_name;
        const auto sharing = photos_of_earlier_name.find(hidden.earlier);
        if (sharing != photos_of_earlier_name.end()) {
            for (std::size_t k = 0; k < sharing->second.size(); ++k)
                line += (k == 0 ? " (" : ", ") + sharing->second[k];
            line += ")";
        }
        shared_discussions_.push_back(std::move(line));
    }
}

}  // namespace lumadrin
