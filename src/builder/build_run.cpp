#include "builder/build_run.h"

#include <optional>
#include <string_view>
#include <unordered_map>

#include "builder/build_record.h"
#include "builder/page_writer.h"
#include "builder/source_list.h"
#include "builder/style_sheet.h"
#include "php/caption_data_file.h"
#include "php/discussion_store.h"
#include "platform/cp1250.h"
#include "platform/error.h"
#include "platform/folder_lock.h"
#include "platform/text_file.h"
#include "settings/settings_file.h"

namespace lumadrin {
namespace {

void CreateFolderUnlessPresent(const std::filesystem::path& folder) {
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) return;
    if (!std::filesystem::create_directory(folder, ec) && ec)
        throw Failure("Unable to create folder " + PathForMessage(folder) + ": " + ec.message());
}

// The lines of popisky.txt: each row with the EXIF line of its photo, read on the workers as the photos were
// made. A row naming no photo of the gallery (a caption list may hold such rows) has its file read here.
std::vector<CaptionDataLine> CaptionDataLines(const GalleryPlan& plan,
                                              const std::vector<std::string>& exif_lines,
                                              const BuildEnvironment& environment) {
    std::unordered_map<std::string_view, std::size_t> photo_of_name;
    for (std::size_t i = 0; i < plan.photos.size(); ++i) photo_of_name.emplace(plan.photos[i].name, i);
    std::vector<CaptionDataLine> lines;
    lines.reserve(plan.caption_rows.size());
    for (const CaptionRow& row : plan.caption_rows) {
        CaptionDataLine line{row.name, row.caption, {}};
        if (plan.exif_lines && environment.exif_line) {
            if (auto photo = photo_of_name.find(row.name); photo != photo_of_name.end()) {
                line.exif = exif_lines[photo->second];
            } else if (!row.name.empty()) {
                line.exif = environment.exif_line(plan.settings, PathOfName(plan.source, row.name));
            }
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

class GalleryWriter {
  public:
    GalleryWriter(const GalleryPlan& plan, BuildRunView& view, const BuildEnvironment& environment)
        : plan_(plan),
          view_(view),
          environment_(environment),
          context_{environment.vocabulary_path, environment.date, plan.photos.size()},
          fingerprint_(DerivationFingerprint(plan.derivation, plan.turn_photos)),
          old_record_(fingerprint_),
          record_(fingerprint_) {}

    // Writes the gallery, then the record of its images (also after a cancel or a failure, for the photos
    // done by then).
    BuildOutcome Write();
    std::size_t PhotosMade() const { return made_; }
    std::size_t PhotosReused() const { return reused_; }

  private:
    BuildOutcome WriteGallery();
    // Which photos keep their images from the earlier build: those the old record holds with the same
    // source and the same two files, unless another photo of the run has the same derived name.
    void FindKeptImages();
    void OpenPage(std::size_t page);
    void WritePhoto(std::size_t i, PreparedPhoto photo);
    // A derived image written whole under a scratch name and renamed; its identity as written.
    std::optional<FileIdentity> WriteImage(const std::filesystem::path& path, const std::string& bytes);
    // The record of this run's photos; photos not reached keep what the old record said of them.
    void SaveRecord();

    const GalleryPlan& plan_;
    BuildRunView& view_;
    const BuildEnvironment& environment_;
    const PageContext context_;
    std::optional<TextFileWriter> page_;
    std::size_t page_index_ = 0;
    std::vector<std::string> exif_lines_;  // of each photo, for popisky.txt
    std::size_t made_ = 0;
    std::size_t reused_ = 0;
    const std::string fingerprint_;
    BuildRecord old_record_;
    BuildRecord record_;
    std::vector<const RecordedPhoto*> kept_;  // of each photo: its entry in old_record_, when kept
    std::size_t reached_ = 0;                 // photos written or kept so far
};

void GalleryWriter::OpenPage(std::size_t page) {
    page_.emplace(plan_.pages[page].path);
    page_index_ = page;
    WritePageHeader(*page_, plan_.settings, context_);
}

BuildOutcome GalleryWriter::Write() {
    BuildOutcome outcome;
    try {
        outcome = WriteGallery();
    } catch (...) {
        SaveRecord();
        throw;
    }
    SaveRecord();
    return outcome;
}

void GalleryWriter::FindKeptImages() {
    kept_.assign(plan_.photos.size(), nullptr);
    if (!environment_.reuse_images) return;
    old_record_ = BuildRecord::Read(plan_.target, fingerprint_);
    if (old_record_.size() == 0) return;
    std::unordered_map<std::string_view, int> photos_of_derived_name;
    for (const PlannedPhoto& photo : plan_.photos) ++photos_of_derived_name[photo.derived_name];
    for (std::size_t i = 0; i < plan_.photos.size(); ++i) {
        const PlannedPhoto& photo = plan_.photos[i];
        // Two photos writing the same files: the last one's images win, so both are made.
        if (photos_of_derived_name[photo.derived_name] > 1) continue;
        const RecordedPhoto* recorded = old_record_.Find(photo.derived_name);
        if (recorded != nullptr && IdentityOfFile(photo.source) == recorded->source &&
            IdentityOfFile(plan_.LargeImagePath(photo)) == recorded->large &&
            IdentityOfFile(plan_.ThumbnailPath(photo)) == recorded->thumbnail) {
            kept_[i] = recorded;
        }
    }
}

BuildOutcome GalleryWriter::WriteGallery() {
    const GallerySettings& settings = plan_.settings;
    CreateFolderUnlessPresent(plan_.target / "nahled");
    CreateFolderUnlessPresent(plan_.target / "original");
    if (settings.diskuse) CreateFolderUnlessPresent(plan_.target / "diskuse");
    RemoveScratchFiles(plan_.target);  // left by a run that was killed
    FindKeptImages();

    PhotoReaders readers;
    if (plan_.exif_lines && environment_.exif_line) {
        readers.exif_line = [this](const std::filesystem::path& photo) {
            return environment_.exif_line(plan_.settings, photo);
        };
    }
    if (plan_.turn_photos) readers.orientation = environment_.orientation;
    PhotoPipeline photos(
        plan_.photos.size(),
        [this](std::size_t i) -> const std::filesystem::path& { return plan_.photos[i].source; },
        environment_.workers, std::move(readers), [this](std::size_t i) { return kept_[i] == nullptr; });
    exif_lines_.reserve(plan_.photos.size());

    OpenPage(0);
    view_.SetProgressRange(static_cast<int>(plan_.photos.size()));
    photos.Start(plan_.derivation);
    for (std::size_t i = 0; i < plan_.photos.size(); ++i) {
        if (view_.CancelRequested()) {
            view_.ClearCancelRequest();
            view_.SetRunState(RunState::Idle);
            view_.SetProgressPosition(0);
            page_.reset();  // closes the page with what it holds
            view_.SetStatusText("");
            return BuildOutcome::Cancelled;
        }
        const PlannedPhoto& photo = plan_.photos[i];
        if (photo.page != page_index_) {
            WritePageFooter(*page_, settings, context_, plan_.FooterNumber(page_index_));
            page_->Close();
            page_.reset();
            OpenPage(photo.page);
        }
        view_.SetProgressPosition(static_cast<int>(i));
        view_.SetStatusText(photo.name);
        WritePhoto(i, photos.Take(i, [this] { view_.KeepResponsive(); }));
        view_.ProcessPendingEvents();
    }

    WritePageFooter(*page_, settings, context_, plan_.FooterNumber(page_index_));
    page_->Close();
    page_.reset();
    WriteStyleSheet(plan_.target, settings);
    WriteCaptionDataFile(plan_.target, CaptionDataLines(plan_, exif_lines_, environment_));
    SaveSettings(plan_.target / "nastaveni.ini", settings);
    if (settings.php && environment_.write_php_scripts)
        environment_.write_php_scripts(plan_.target, settings);
    return BuildOutcome::Finished;
}

std::optional<FileIdentity> GalleryWriter::WriteImage(const std::filesystem::path& path,
                                                      const std::string& bytes) {
    ReplaceFile(path, bytes, plan_.target);
    return IdentityOfFile(path);
}

void GalleryWriter::SaveRecord() {
    for (std::size_t i = reached_; i < plan_.photos.size(); ++i) {
        const std::string& name = plan_.photos[i].derived_name;
        if (const RecordedPhoto* recorded = old_record_.Find(name)) record_.Set(name, *recorded);
    }
    try {
        // The images must be on the disk before a record that vouches for them.
        if (made_ > 0) FlushFileSystem(plan_.target);
        record_.Write(plan_.target);
    } catch (const std::exception&) {
        // The gallery stands without it: the next run makes every photo whose images it cannot vouch for.
    }
}

void GalleryWriter::WritePhoto(std::size_t i, PreparedPhoto prepared) {
    const PlannedPhoto& photo = plan_.photos[i];
    RecordedPhoto recorded;
    std::optional<FileIdentity> large, thumbnail;
    if (prepared.derived) {
        large = WriteImage(plan_.LargeImagePath(photo), prepared.images.large_jpeg);
        prepared.images.large_jpeg = {};
    } else {
        recorded = *kept_[i];
        prepared.images.large_size = recorded.large_size;
    }
    if (plan_.discussion_files) CreateDiscussionFile(plan_.target, photo.name);
    const std::string link_exif =
        plan_.exif_in_links && environment_.exif_line ? ";" + prepared.exif_line : std::string();
    WriteCellOpening(*page_, plan_.settings, i, photo.name, photo.caption, prepared.images.large_size,
                     plan_.pages[photo.page].name, link_exif);
    if (prepared.derived) thumbnail = WriteImage(plan_.ThumbnailPath(photo), prepared.images.thumbnail_jpeg);
    WriteCellClosing(*page_, plan_.settings, photo.name, photo.caption, photo.label,
                     plan_.derivation.thumbnail_side);
    exif_lines_.push_back(std::move(prepared.exif_line));
    reached_ = i + 1;
    if (!prepared.derived) {
        ++reused_;
        record_.Set(photo.derived_name, recorded);
        return;
    }
    ++made_;
    const auto& source = prepared.images.source;
    if (source && IsSettled(*source, prepared.images.source_seen_ns, environment_.source_settle_ns) && large &&
        thumbnail) {
        record_.Set(photo.derived_name, {*source, prepared.images.large_size, *large, *thumbnail});
    }
}

}  // namespace

std::string TargetLockedMessage(const std::filesystem::path& target) {
    return Cz("Do cílové složky ") + PathForMessage(target) +
           Cz(" právě zapisuje jiné vytváření galerie. Zkuste to znovu, až skončí.");
}

BuildOutcome BuildGallery(const GallerySettings& settings, const SourceImageList& images,
                          const CaptionTable& captions, BuildRunView& view,
                          const BuildEnvironment& environment) {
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
        const GalleryPlan plan = PlanGallery(settings, images, captions);
        summary.target = plan.target;
        // Locking the folder itself puts no file of ours among the gallery's.
        const std::optional<FolderLock> lock = FolderLock::TryLock(plan.target);
        if (!lock) throw Failure(TargetLockedMessage(plan.target));
        if (!plan.left_out.empty()) view.ShowNotice(LeftOutWarning(plan.left_out));

        GalleryWriter writer(plan, view, environment);
        const BuildOutcome outcome = writer.Write();
        summary.photos_made = writer.PhotosMade();
        summary.photos_reused = writer.PhotosReused();
        if (outcome != BuildOutcome::Finished) return tell(outcome);
        end_run();
        if (settings.otevrit) view.OpenInBrowser(plan.target / "index.html");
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

}  // namespace lumadrin
