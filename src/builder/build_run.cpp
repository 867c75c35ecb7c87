#include "builder/build_run.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "builder/album_record.h"
#include "builder/album_tree.h"
#include "builder/build_record.h"
#include "builder/jpeg_codec.h"
#include "builder/page_writer.h"
#include "builder/source_list.h"
#include "builder/style_sheet.h"
#include "looks/look_files.h"
#include "php/caption_data_file.h"
#include "php/discussion_store.h"
#include "platform/ascii.h"
#include "platform/cp1250.h"
#include "platform/error.h"
#include "platform/folder_lock.h"
#include "platform/password_hash.h"
#include "platform/regular_file.h"
#include "platform/text_file.h"
#include "settings/settings_file.h"

namespace lumadrin {
namespace {

void CreateFolderUnlessPresent(const std::filesystem::path& folder) {
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) return;
    if (!std::filesystem::create_directory(folder, ec) && ec)
        throw Failure(Cz("Nelze vytvořit složku ") + PathForMessage(folder) + ": " +
                      OpenErrorText(ec.value()));
}

// "<album>/<name>" for what a run tells of a photo of an album below the top.
std::string InAlbum(const std::string& album_path, const std::string& text) {
    return album_path.empty() ? text : album_path + "/" + text;
}

// "<name>: <reason>" of a failure becomes the reason alone, as the list of photos left out shows it.
std::string ReasonOfFailure(const std::string& message, const std::string& name) {
    const std::string prefix = name + ": ";
    return message.starts_with(prefix) ? message.substr(prefix.size()) : message;
}

// The notice at the end of a finished run: photos left out as damaged, photos libjpeg warned of, and
// discussion files of an earlier version left as they were.
std::string EndOfRunNotice(const RunSummary& summary) {
    const std::vector<LeftOutPhoto>& damaged = summary.damaged;
    const std::vector<std::string>& warnings = summary.warnings;
    std::string text;
    if (!damaged.empty()) {
        text = Cz("Tyto poškozené fotografie v galerii nejsou:");
        for (const LeftOutPhoto& photo : damaged) text += "\n" + photo.name + ": " + photo.reason;
    }
    if (!warnings.empty()) {
        if (!text.empty()) text += "\n\n";
        text += Cz(
            "U těchto fotografií hlásila knihovna JPEG drobné vady; v galerii jsou tak, jak jdou přečíst:");
        for (const std::string& warning : warnings) text += "\n" + warning;
    }
    if (!summary.shared_discussions.empty()) {
        if (!text.empty()) text += "\n\n";
        text +=
            Cz("Tyto soubory diskuse patří podle dřívějšího pojmenování více fotografiím, proto zůstaly, jak "
               "byly, a diskuse těchto fotografií začíná znovu:");
        for (const std::string& file : summary.shared_discussions) text += "\n" + file;
    }
    return text;
}

class GalleryWriter {
  public:
    GalleryWriter(const GalleryPlan& plan, BuildRunView& view, const BuildEnvironment& environment)
        : plan_(plan),
          view_(view),
          environment_(environment),
          fingerprint_(
              DerivationFingerprint(plan.derivation, plan.turn_photos, environment.derivation_version)),
          old_record_(fingerprint_),
          record_(fingerprint_) {}

    // Makes the folders of the images, reads the record of the earlier build and finds the images it keeps.
    void Prepare();
    // The photos, as the run's photo maker takes them (in order, all galleries of the run on one pool).
    std::size_t PhotoCount() const { return plan_.photos.size(); }
    const PlannedPhoto& Photo(std::size_t i) const { return plan_.photos[i]; }
    bool Derives(std::size_t i) const { return kept_[i] == nullptr; }
    const GalleryPlan& plan() const { return plan_; }
    void StorePhoto(std::size_t i, PreparedPhoto photo);
    // Photo i could not be read: the run ends, or (vynechat) the gallery leaves it out.
    void LeaveOutDamaged(std::size_t i, std::string reason);
    // Writes and commits the other files of the gallery and the record of what was written.
    void Finish();
    // The record after a cancel or a failure, for the photos done by then (a finished gallery keeps its own,
    // one not yet prepared has nothing to add).
    void SaveUnfinished() {
        if (prepared_ && !finished_) SaveRecord(false);
    }
    std::size_t PhotosMade() const { return made_; }
    std::size_t PhotosReused() const { return reused_; }
    const std::vector<LeftOutPhoto>& Damaged() const { return damaged_; }
    const std::vector<std::string>& Warnings() const { return warnings_; }
    const std::vector<std::string>& SharedDiscussions() const { return shared_discussions_; }
    // The photos in the gallery (indices into the plan), in order, once they are made.
    const std::vector<std::size_t>& InGallery() const { return gallery_; }
    std::int32_t Thumbnail2xSide(std::size_t i) const { return made_photos_[i].thumbnail_2x_side; }
    // An album of a tree: its pages lead back to the top and list the albums below it.
    void SetAlbumNavigation(AlbumNavigation navigation) { album_ = std::move(navigation); }
    // The top of a tree: its moderation page covers these albums.
    void SetModeratedAlbums(std::vector<ModeratedAlbum> albums) { moderated_albums_ = std::move(albums); }

  private:
    // What the pages need of a photo once it is made.
    struct MadePhoto {
        bool in_gallery = false;
        FittedSize large_size{};
        FittedSize large_2x_size{};          // {0, 0}: none
        std::int32_t thumbnail_2x_side = 0;  // 0: none
        std::string exif_line;               // caption-file form
    };

    // Which photos keep their images from the earlier build: those the old record holds with the same
    // source and the same two files, unless another photo of the run has the same derived name.
    void FindKeptImages();
    // Every file of the gallery but the images, into the scratch folder `stage` (laid out as the target).
    void WriteFiles(const std::filesystem::path& stage);
    void WritePages(const std::filesystem::path& stage);
    void WritePhpScriptsOfGallery(const std::filesystem::path& stage);
    // A discussion file for every photo of the gallery that has none: carried over from the name an earlier
    // version gave it when that file is this photo's alone, else new (into `stage`). Existing files stay.
    void PrepareDiscussionFiles(const std::filesystem::path& stage);
    // Moves the files of `stage` into the target, the first page last.
    void Commit(const std::filesystem::path& stage);
    // Images of photos no longer in the gallery and pages past its end, as far as the old record names them.
    void RemoveStaleFiles();
    // The record of this run's photos. A finished run records its gallery; any other run keeps what the old
    // record said of everything it did not make, so that nothing it names is forgotten.
    void SaveRecord(bool finished);
    std::vector<std::string> PagesOfGallery() const;
    // The pages and, in the modern look, its own files: what the record names besides the images.
    std::vector<std::string> RecordedFiles() const;
    // The modern look's list of photos for its viewer, and its own files into vzhled/.
    void WriteLookFiles(const std::filesystem::path& stage);

    const GalleryPlan& plan_;
    BuildRunView& view_;
    const BuildEnvironment& environment_;
    std::vector<MadePhoto> made_photos_;  // of each planned photo
    std::vector<std::size_t> gallery_;    // the planned photos that are in the gallery, in order
    std::vector<LeftOutPhoto> damaged_;
    std::vector<std::string> warnings_;
    std::vector<std::string> shared_discussions_;
    std::vector<std::pair<std::string, std::string>> carried_discussions_;  // earlier name, new name
    std::size_t made_ = 0;
    std::size_t reused_ = 0;
    const std::string fingerprint_;
    BuildRecord old_record_;
    BuildRecord record_;
    std::vector<const RecordedPhoto*> kept_;  // of each photo: its entry in old_record_, when kept
    std::optional<AlbumNavigation> album_;
    std::vector<ModeratedAlbum> moderated_albums_;
    bool prepared_ = false;
    bool finished_ = false;
};

void GalleryWriter::Prepare() {
    const GallerySettings& settings = plan_.settings;
    if (!plan_.album_path.empty()) CreateFolderUnlessPresent(plan_.target);
    CreateFolderUnlessPresent(plan_.target / "nahled");
    CreateFolderUnlessPresent(plan_.target / "original");
    if (settings.diskuse) CreateFolderUnlessPresent(plan_.target / "diskuse");
    if (plan_.modern)
        for (const char* folder : {kLargeImage2xFolder, kThumbnail2xFolder, kLookFolder})
            CreateFolderUnlessPresent(plan_.target / folder);
    // Left by a run that was killed.
    for (const char* folder :
         {"", "original", "nahled", "diskuse", kLargeImage2xFolder, kThumbnail2xFolder, kLookFolder})
        RemoveScratchFiles(plan_.target / folder);
    old_record_ = BuildRecord::Read(plan_.target, fingerprint_);
    FindKeptImages();
    prepared_ = true;
}

void GalleryWriter::LeaveOutDamaged(std::size_t i, std::string reason) {
    const PlannedPhoto& photo = plan_.photos[i];
    if (!plan_.skip_damaged)
        throw Failure(Cz("Fotografie ") + InAlbum(plan_.album_path, photo.name) +
                      Cz(" je poškozená a nejde přečíst: ") + reason);
    damaged_.push_back({photo.name, std::move(reason)});
}

void GalleryWriter::Finish() {
    // Every photo of the list was damaged: the gallery would be empty (an album lists its albums).
    if (gallery_.empty() && !plan_.photos.empty() && TargetHoldsGallery(plan_.target) &&
        !(album_ && !album_->albums.empty()))
        throw Failure(LeftOutWarning(damaged_) + "\n" + EmptyGalleryMessage(plan_.target));
    {
        const std::filesystem::path stage = CreateScratchFolder(plan_.target);
        struct StageRemover {
            std::filesystem::path folder;
            ~StageRemover() {
                std::error_code ec;
                std::filesystem::remove_all(folder, ec);
            }
        } remover{stage};
        WriteFiles(stage);
        Commit(stage);
    }
    RemoveStaleFiles();
    // The moderation page an earlier build gave an album below the top: the top's page covers it now.
    if (!plan_.album_path.empty() && environment_.write_tree_admin_script)
        RemoveWrittenFile(plan_.target / "sprava.php");
    SaveRecord(true);
    finished_ = true;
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

// Makes the photos of every gallery of the run on one pool of workers, in order, and hands each to its
// writer; the view shows one progress over all of them. Cancelled when the view asks.
// Makes the photos of every gallery of the run on one pool of workers, in the order of `writers`, and hands
// each to its writer; `done` hears of each writer once its last photo is in (it may then finish and free it).
// The view shows one progress over all of them. Cancelled when the view asks.
BuildOutcome MakePhotos(const std::vector<GalleryWriter*>& writers, BuildRunView& view,
                        const BuildEnvironment& environment,
                        const std::function<void(GalleryWriter&)>& done = {}) {
    struct RunPhoto {
        GalleryWriter* writer;
        std::size_t photo;
    };
    std::vector<RunPhoto> photos;
    for (GalleryWriter* writer : writers)
        for (std::size_t i = 0; i < writer->PhotoCount(); ++i) photos.push_back({writer, i});
    if (writers.empty()) return BuildOutcome::Finished;
    // The settings and the image parameters of all, kept here: a writer may be gone before the run ends.
    const GalleryPlan& first = writers.front()->plan();
    const GallerySettings settings = first.settings;
    const DerivationParams derivation = first.derivation;
    PhotoReaders readers;
    if (first.exif_lines && environment.exif_line) {
        readers.exif_line = [&settings, &environment](const std::filesystem::path& photo) {
            return environment.exif_line(settings, photo);
        };
    }
    if (first.turn_photos) readers.orientation = environment.orientation;
    PhotoPipeline pipeline(
        photos.size(),
        [&photos](std::size_t k) -> std::filesystem::path {
            return photos[k].writer->Photo(photos[k].photo).source;
        },
        environment.workers, std::move(readers),
        [&photos](std::size_t k) { return photos[k].writer->Derives(photos[k].photo); });

    const auto cancel = [&view] {
        view.ClearCancelRequest();
        view.SetRunState(RunState::Idle);
        view.SetProgressPosition(0);
        view.SetStatusText("");
        return BuildOutcome::Cancelled;
    };
    view.SetProgressRange(static_cast<int>(photos.size()));
    pipeline.Start(derivation);
    std::size_t k = 0;
    for (GalleryWriter* writer : writers) {
        for (std::size_t i = 0; i < writer->PhotoCount(); ++i, ++k) {
            if (view.CancelRequested()) return cancel();
            const PlannedPhoto& photo = writer->Photo(i);
            view.SetProgressPosition(static_cast<int>(k));
            view.SetStatusText(InAlbum(writer->plan().album_path, photo.name));
            PreparedPhoto prepared;
            try {
                prepared = pipeline.Take(
                    k, [&view] { view.KeepResponsive(); }, [&view] { return view.CancelRequested(); });
            } catch (const DecodeStopped&) {
                return cancel();
            } catch (const DamagedPhoto& e) {
                // libjpeg's reason stays as it tells it: it has no Czech.
                writer->LeaveOutDamaged(
                    i, ReasonOfFailure(e.what(),
                                       PathForMessage(std::filesystem::path(photo.source).filename())));
                view.ProcessPendingEvents();
                continue;
            }
            writer->StorePhoto(i, std::move(prepared));
            view.ProcessPendingEvents();
        }
        if (done) done(*writer);
    }
    return BuildOutcome::Finished;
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

std::vector<std::string> GalleryWriter::PagesOfGallery() const {
    std::vector<std::string> names;
    for (const PlannedPage& page : plan_.Pages(gallery_.size())) names.push_back(page.name);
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
                         PageContext{environment_.vocabulary_path, environment_.date, gallery_.size()},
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
        for (; k < gallery_.size() && plan_.PageOfPhoto(k) == page; ++k) {
            const PlannedPhoto& photo = plan_.photos[gallery_[k]];
            const MadePhoto& made = made_photos_[gallery_[k]];
            PageCell cell;
            cell.index = k;
            cell.file_name = photo.name;
            cell.caption = photo.caption;
            cell.label = photo.label;
            cell.large = made.large_size;
            cell.thumbnail_side = plan_.derivation.thumbnail_side;
            cell.thumbnail_2x_side = made.thumbnail_2x_side;
            cell.page_name = pages[page];
            if (plan_.exif_in_links && environment_.exif_line) cell.exif_line = ";" + made.exif_line;
            WriteCell(file, settings, cell);
        }
        WritePageFooter(file, settings, context, plan_.FooterNumber(page, gallery_.size()),
                        static_cast<int>(page));
        file.Close();
    }
}

// The lines of popisky.txt, one per photo of the gallery in gallery order, so that line k is photo k for the
// PHP viewer: its name, the caption its rows in the table give (that of the last row with a caption; empty
// when none has one) and its EXIF line, read on the workers as the photos were made.
std::vector<CaptionDataLine> CaptionDataLines(const GalleryPlan& plan,
                                              const std::vector<std::size_t>& gallery,
                                              const std::vector<std::string>& exif_lines) {
    std::unordered_map<std::string_view, std::string_view> caption_of_name;
    for (const CaptionRow& row : plan.caption_rows)
        if (!row.caption.empty()) caption_of_name[row.name] = row.caption;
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
    // The settings copy keeps what else the earlier one held (comments, keys of newer versions).
    std::string earlier_settings;
    if (KindOfEntry(plan_.target / "nastaveni.ini") == EntryKind::Regular &&
        ReadWholeFile(plan_.target / "nastaveni.ini", earlier_settings)) {
        WriteBinaryFile(stage / "nastaveni.ini", earlier_settings);
    }
    // The copy is served with the gallery: it keeps neither the owner's address nor the moderation hash.
    GallerySettings published = settings;
    published.email = GallerySettings().email;
    published.spravaheslo.clear();
    SaveSettings(stage / "nastaveni.ini", published);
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
    std::unordered_set<std::string> told;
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
            if (told.insert(earlier).second) {
                std::string line = "diskuse/" + earlier + ":";
                for (std::size_t k = 0; k < sharing.size(); ++k) line += (k == 0 ? " " : ", ") + sharing[k];
                shared_discussions_.push_back(std::move(line));
            }
        }
        CreateDiscussionFile(stage, name);
    }
}

void GalleryWriter::Commit(const std::filesystem::path& stage) {
    auto move_into_target = [this, &stage](const std::filesystem::path& relative) {
        const std::filesystem::path to = plan_.target / relative;
        if (::rename((stage / relative).c_str(), to.c_str()) != 0)
            throw Failure(Cz("Nelze zapsat do souboru ") + PathForMessage(to) + ": " + OpenErrorText(errno));
    };
    // A discussion carried over keeps its views and ratings byte for byte under the new name, which the first
    // line makes private; the earlier file goes once the new one is whole.
    for (const auto& [earlier, file] : carried_discussions_) {
        const std::filesystem::path from = PathOfName(plan_.target / "diskuse", earlier);
        std::string content;
        if (!ReadWholeFile(from, content))
            throw Failure(Cz("Nelze číst soubor ") + PathForMessage(from) + ": " + OpenErrorText(errno));
        ReplaceFile(PathOfName(plan_.target / "diskuse", file), CarriedOverDiscussion(content));
        std::error_code removed;
        std::filesystem::remove(from, removed);
    }
    std::error_code ec;
    for (const char* folder : {"diskuse", kLookFolder}) {
        for (std::filesystem::directory_iterator entry(stage / folder, ec), end; !ec && entry != end;
             entry.increment(ec)) {
            move_into_target(std::filesystem::path(folder) / entry->path().filename());
        }
        ec.clear();
    }
    const std::vector<std::string> pages = PagesOfGallery();
    std::unordered_set<std::string> page_names(pages.begin(), pages.end());
    for (std::filesystem::directory_iterator entry(stage, ec), end; !ec && entry != end;
         entry.increment(ec)) {
        const std::string name = entry->path().filename().string();
        if (entry->is_regular_file() && !page_names.contains(name)) move_into_target(name);
    }
    // Later pages first, so that index.html, the way in, leads only to pages already there.
    for (auto page = pages.rbegin(); page != pages.rend(); ++page) move_into_target(*page);
}

void GalleryWriter::RemoveStaleFiles() {
    std::unordered_set<std::string_view> in_gallery;
    for (std::size_t i : gallery_) in_gallery.insert(plan_.photos[i].derived_name);
    for (const auto& [name, recorded] : old_record_.photos()) {
        // The high-density images go with their photo, and all of them when the gallery leaves the modern
        // look.
        if (recorded.HasHighDensityImages() && (!plan_.modern || !in_gallery.contains(name))) {
            RemoveWrittenFile(PathOfName(plan_.target / kLargeImage2xFolder, name));
            RemoveWrittenFile(PathOfName(plan_.target / kThumbnail2xFolder, name));
        }
        if (in_gallery.contains(name)) continue;
        RemoveWrittenFile(PathOfName(plan_.target / "original", name));
        RemoveWrittenFile(PathOfName(plan_.target / "nahled", name));
    }
    const std::vector<std::string> files = RecordedFiles();
    const std::unordered_set<std::string> current(files.begin(), files.end());
    for (const std::string& file : old_record_.pages())
        if (!current.contains(file) && IsRemovableFileName(file)) RemoveWrittenFile(plan_.target / file);
    // Folders of the modern look that its files have left empty.
    if (!plan_.modern) {
        for (const char* folder : {kLargeImage2xFolder, kThumbnail2xFolder, kLookFolder})
            RemoveEmptyFolder(plan_.target / folder);
    }
}

void GalleryWriter::SaveRecord(bool finished) {
    if (finished) {
        record_.SetPages(RecordedFiles());
    } else {
        for (const auto& [name, recorded] : old_record_.photos())
            if (record_.Find(name) == nullptr)
                record_.Set(name, old_record_.vouches() ? recorded : RecordedPhoto{});
        record_.SetPages(old_record_.pages());
    }
    try {
        // The images must be on the disk before a record that vouches for them.
        if (made_ > 0) FlushFileSystem(plan_.target);
        record_.Write(plan_.target);
    } catch (const std::exception&) {
        // The gallery stands without it: the next run makes every photo whose images it cannot vouch for.
    }
}

}  // namespace

std::string TargetLockedMessage(const std::filesystem::path& target) {
    return Cz("Do cílové složky ") + PathForMessage(target) +
           Cz(" právě zapisuje jiné vytváření galerie. Zkuste to znovu, až skončí.");
}

namespace {

// The plans of a run, the top gallery first, and the photos and folders they leave out.
struct RunPlans {
    std::vector<GalleryPlan> plans;
    std::vector<LeftOutPhoto> left_out;
};

std::size_t Depth(const std::string& path) {
    return path.empty() ? 0 : static_cast<std::size_t>(std::count(path.begin(), path.end(), '/')) + 1;
}

// The folders of `path` below the album at `from` (an album above it, or itself).
std::vector<std::string> FoldersBelow(const std::string& from, const std::string& path) {
    std::vector<std::string> folders;
    std::string rest = from.empty() ? path : path.substr(std::min(path.size(), from.size() + 1));
    for (std::size_t start = 0; start < rest.size();) {
        const std::size_t end = std::min(rest.find('/', start), rest.size());
        folders.push_back(rest.substr(start, end - start));
        start = end + 1;
    }
    return folders;
}

// What the album pages need of an album once its photos are made: its cover (the photo its caption file
// names, else its first photo, else the cover of its first album) and the photos in it and below it.
struct AlbumSummary {
    std::size_t cover_album = kNoAlbum;
    std::string cover_name;  // derived
    std::int32_t cover_2x_side = 0;
    std::size_t below = 0;
};

AlbumSummary SummaryOf(const AlbumTree& tree, std::size_t i, const GalleryWriter& writer,
                       const std::vector<AlbumSummary>& summaries) {
    const Album& album = tree.albums[i];
    AlbumSummary summary;
    const std::vector<std::size_t>& in = writer.InGallery();
    summary.below = in.size();
    for (std::size_t child : album.children) summary.below += summaries[child].below;
    if (!in.empty()) {
        std::size_t cover = in.front();
        for (std::size_t photo : in)
            if (!album.cover.empty() && EqualIgnoringAsciiCase(writer.Photo(photo).name, album.cover))
                cover = photo;
        summary.cover_album = i;
        summary.cover_name = writer.Photo(cover).derived_name;
        summary.cover_2x_side = writer.Thumbnail2xSide(cover);
        return summary;
    }
    for (std::size_t child : album.children) {
        if (summaries[child].cover_album == kNoAlbum) continue;
        summary.cover_album = summaries[child].cover_album;
        summary.cover_name = summaries[child].cover_name;
        summary.cover_2x_side = summaries[child].cover_2x_side;
        break;
    }
    return summary;
}

// The album pages' part of album i: the way back to the top, and its albums (made before it) with their
// covers and counts.
AlbumNavigation NavigationOf(const AlbumTree& tree, std::size_t i,
                             const std::vector<AlbumSummary>& summaries) {
    const Album& album = tree.albums[i];
    AlbumNavigation navigation;
    navigation.title = album.title;
    const std::size_t depth = Depth(album.path);
    for (std::size_t above = album.parent; above != kNoAlbum; above = tree.albums[above].parent) {
        AlbumLink link;
        link.title = tree.albums[above].title;
        link.up = static_cast<int>(depth - Depth(tree.albums[above].path));
        navigation.path.insert(navigation.path.begin(), std::move(link));
    }
    for (std::size_t child : album.children) {
        const AlbumSummary& summary = summaries[child];
        AlbumLink link;
        link.title = tree.albums[child].title;
        link.down = FoldersBelow(album.path, tree.albums[child].path);
        link.photos = summary.below;
        if (summary.cover_album != kNoAlbum) {
            link.cover_down = FoldersBelow(album.path, tree.albums[summary.cover_album].path);
            link.cover_name = summary.cover_name;
            link.cover_2x_side = summary.cover_2x_side;
        }
        navigation.albums.push_back(std::move(link));
    }
    return navigation;
}

// A whole run: plans every gallery before anything is written, locks the target, makes the photos of all of
// them on one pool, then writes each gallery (the top one last) and removes the albums of an earlier tree
// build that are no longer in the tree.
BuildOutcome RunGalleries(const GallerySettings& settings, const std::function<RunPlans()>& plan_all,
                          const AlbumTree* tree, BuildRunView& view, const BuildEnvironment& environment) {
    view.SetRunState(RunState::Running);
    RunSummary summary;
    auto end_run = [&view] {
        view.SetProgressPosition(0);
        view.SetStatusText("");
        view.SetRunState(RunState::Idle);
    };
    auto tell = [&view, &summary](BuildOutcome outcome) {
        summary.outcome = outcome;
        view.RunEnded(summary);
        return outcome;
    };
    try {
        RunPlans planned = plan_all();
        const GalleryPlan& top = planned.plans.front();
        summary.target = top.target;
        for (const GalleryPlan& plan : planned.plans) summary.photos_planned += plan.photos.size();
        // Locking the folder itself puts no file of ours among the gallery's.
        const std::optional<FolderLock> lock = FolderLock::TryLock(top.target);
        if (!lock) throw Failure(TargetLockedMessage(top.target));
        if (!planned.left_out.empty()) view.ShowNotice(LeftOutWarning(planned.left_out));

        // The albums are made the last first, so that an album's albums are finished before it (its pages
        // list their covers and counts) and the top's pages come last; each is finished and let go as soon as
        // its photos are in, so the run holds the images' state of one album at a time.
        const std::size_t count = planned.plans.size();
        const bool albums_listed = tree != nullptr && count > 1;
        std::vector<std::unique_ptr<GalleryWriter>> writers;
        std::unordered_map<const GalleryWriter*, std::size_t> index_of;
        std::vector<GalleryWriter*> order;
        for (const GalleryPlan& plan : planned.plans) {
            writers.push_back(std::make_unique<GalleryWriter>(plan, view, environment));
            index_of[writers.back().get()] = writers.size() - 1;
        }
        for (auto writer = writers.rbegin(); writer != writers.rend(); ++writer)
            order.push_back(writer->get());
        std::vector<AlbumSummary> summaries(count);
        const auto add_counts = [&summary](const GalleryWriter& writer) {
            summary.photos_made += writer.PhotosMade();
            summary.photos_reused += writer.PhotosReused();
        };
        const auto finish = [&](GalleryWriter& writer) {
            const std::size_t i = index_of.at(&writer);
            if (albums_listed) {
                summaries[i] = SummaryOf(*tree, i, writer, summaries);
                writer.SetAlbumNavigation(NavigationOf(*tree, i, summaries));
                if (i == 0) {
                    std::vector<ModeratedAlbum> moderated;
                    for (const Album& album : tree->albums) moderated.push_back({album.path, album.title});
                    writer.SetModeratedAlbums(std::move(moderated));
                }
            }
            writer.Finish();
            add_counts(writer);
            const std::string& album = writer.plan().album_path;
            for (const LeftOutPhoto& photo : writer.Damaged())
                summary.damaged.push_back({InAlbum(album, photo.name), photo.reason});
            for (const std::string& warning : writer.Warnings())
                summary.warnings.push_back(InAlbum(album, warning));
            for (const std::string& shared : writer.SharedDiscussions())
                summary.shared_discussions.push_back(InAlbum(album, shared));
            writers[i].reset();
            // Its photos' part of the plan too: the next albums need room, not them.
            std::vector<PlannedPhoto>().swap(planned.plans[i].photos);
            std::vector<CaptionRow>().swap(planned.plans[i].caption_rows);
        };
        const auto unfinished = [&] {
            for (const auto& writer : writers) {
                if (!writer) continue;
                writer->SaveUnfinished();
                add_counts(*writer);
            }
        };
        BuildOutcome outcome = BuildOutcome::Finished;
        try {
            for (const auto& writer : writers) writer->Prepare();
            outcome = MakePhotos(order, view, environment, finish);
        } catch (...) {
            unfinished();
            throw;
        }
        if (outcome != BuildOutcome::Finished) {
            unfinished();
            return tell(outcome);
        }

        // Albums of the earlier build that the tree no longer has: what was written of them goes, the deepest
        // first, so that a folder left empty goes too.
        std::vector<std::string> albums;
        for (const GalleryPlan& plan : planned.plans)
            if (!plan.album_path.empty()) albums.push_back(plan.album_path);
        std::vector<std::string> gone;
        for (const std::string& earlier : ReadAlbumList(top.target))
            if (std::find(albums.begin(), albums.end(), earlier) == albums.end()) gone.push_back(earlier);
        std::sort(gone.begin(), gone.end(), [](const std::string& a, const std::string& b) {
            return Depth(a) != Depth(b) ? Depth(a) > Depth(b) : a < b;
        });
        for (const std::string& album : gone) RemoveAlbumFiles(top.target, album);
        try {
            WriteAlbumList(top.target, albums);
        } catch (const std::exception&) {
            // The galleries stand without it; only a later removal of an album would miss it.
        }

        end_run();
        if (tree) summary.albums = planned.plans.size();
        if (!summary.damaged.empty() || !summary.warnings.empty() || !summary.shared_discussions.empty())
            view.ShowNotice(EndOfRunNotice(summary));
        if (settings.otevrit) view.OpenInBrowser(top.target / "index.html");
        return tell(BuildOutcome::Finished);
    } catch (const TargetUnusable& e) {
        view.ShowWarning(e.what());
        view.SetRunState(RunState::Idle);
        summary.message = e.what();
        return tell(BuildOutcome::TargetUnusable);
    } catch (const std::exception& e) {
        view.ShowError(e.what());
        end_run();
        summary.message = e.what();
        return tell(BuildOutcome::Failed);
    }
}

}  // namespace

BuildOutcome BuildGallery(const GallerySettings& settings, const SourceImageList& images,
                          const CaptionTable& captions, BuildRunView& view,
                          const BuildEnvironment& environment) {
    return RunGalleries(
        settings,
        [&] {
            RunPlans planned;
            planned.plans.push_back(PlanGallery(settings, images, captions));
            planned.left_out = planned.plans.front().left_out;
            return planned;
        },
        nullptr, view, environment);
}

BuildOutcome BuildGallery(const GallerySettings& settings, const AlbumTree& tree, BuildRunView& view,
                          const BuildEnvironment& environment) {
    return RunGalleries(
        settings,
        [&] {
            RunPlans planned;
            planned.left_out = tree.left_out;
            // A tree of one album is the gallery of one folder, page for page.
            const bool albums = tree.albums.size() > 1;
            for (const Album& album : tree.albums) {
                GallerySettings album_settings = settings;
                if (!album.path.empty()) {
                    album_settings.zdrojcesta += "/" + album.path;
                    album_settings.cilcesta += "/" + album.path;
                }
                planned.plans.push_back(PlanGallery(album_settings, album.photos, album.captions,
                                                    albums ? &album.path : nullptr));
                for (const LeftOutPhoto& photo : planned.plans.back().left_out)
                    planned.left_out.push_back({InAlbum(album.path, photo.name), photo.reason});
            }
            if (planned.plans.empty()) planned.plans.push_back(PlanGallery(settings, {}, {}));
            return planned;
        },
        &tree, view, environment);
}

}  // namespace lumadrin
