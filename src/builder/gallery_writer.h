#pragma once
// One gallery's part of a run: it reads what the earlier build of its folder left, takes its photos as they
// are made (their images go into place at once), and makes every other file of the gallery in memory; those
// whose bytes the gallery does not hold yet go into a scratch folder of its own, the stage. The run moves the
// stages of all its galleries into place together, once every gallery has been staged, so that a run that
// fails or is cancelled leaves every earlier page, data file and script as it was.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "builder/build_record.h"
#include "builder/build_run.h"
#include "builder/gallery_plan.h"
#include "builder/page_writer.h"

namespace lumadrin {

// "<album>/<name>" for what a run tells of a photo of an album below the top.
std::string InAlbum(const std::string& album_path, const std::string& text);

// A gallery written into its stage, waiting for the run to commit it.
struct StagedGallery {
    std::filesystem::path target;
    std::string album_path;
    // The scratch folder in `target`; empty when the gallery held every file already, and once committed or
    // discarded.
    std::filesystem::path stage;
    std::vector<std::string> pages;  // the gallery's pages in order (index.html first)
    std::vector<std::pair<std::string, std::string>> carried_discussions;  // earlier name, new name
    // Files the earlier builds wrote that the gallery no longer has: subfolder ("" for the root) and name.
    std::vector<std::pair<std::string, std::string>> stale;
    bool remove_look_folders = false;  // the gallery is not in the modern look: its folders go once empty
    bool remove_admin_page = false;    // an album below the top: the top's moderation page covers it
    bool unfinished_record = false;    // the stage holds the record to keep should the run not finish
};

// Moves the files of a stage into the gallery, the later pages first and index.html last, so the way in leads
// only to pages already there. A file whose bytes are already there stays as it is. The record stays staged.
void CommitStagedFiles(const StagedGallery& staged);
// Removes what `staged.stale` names, and the look's folders left empty.
void RemoveStaleFiles(const StagedGallery& staged);
// Moves the staged record into place and removes the stage.
void CommitStagedRecord(StagedGallery& staged);
// A run that did not finish: the record of the photos made by then goes into place (when any were), the rest
// of the stage is removed. False when that record could not be put in place.
bool DiscardStaged(StagedGallery& staged);

class GalleryWriter {
  public:
    GalleryWriter(const GalleryPlan& plan, BuildRunView& view, const BuildEnvironment& environment);

    // Reads the record of the earlier build and finds the images it keeps, and checks that the run would
    // replace only files of ours (throws Failure). `journal_photos`: images a killed run was making here.
    // Writes nothing.
    void Inspect(const std::set<std::string>& journal_photos);
    // The derived names of the photos it will make (for the journal of the run).
    std::vector<std::string> PhotosToMake() const;
    // Makes the folders of the images and removes what a killed run left in the gallery's folders (in those
    // of the images only `after_killed_run`, when a journal was found).
    void Prepare(bool after_killed_run);

    // The photos, as the run's photo maker takes them.
    std::size_t PhotoCount() const { return plan_.photos.size(); }
    const PlannedPhoto& Photo(std::size_t i) const { return plan_.photos[i]; }
    bool Derives(std::size_t i) const { return kept_[i] == nullptr; }
    const GalleryPlan& plan() const { return plan_; }
    void StorePhoto(std::size_t i, PreparedPhoto photo);
    // Photo i could not be read: the run ends, or (vynechat) the gallery leaves it out.
    void LeaveOutDamaged(std::size_t i, std::string reason);

    // Makes every file of the gallery but the images, with the record of what was written, and writes those
    // the gallery does not hold yet into its stage.
    StagedGallery Stage();
    // The record of a run that did not finish, for the photos made by then (a staged gallery has its own in
    // the stage); the caller has made sure the images are on the disk. False when it could not be written.
    bool SaveUnfinished();

    std::size_t PhotosMade() const { return made_; }
    std::size_t PhotosReused() const { return reused_; }
    const std::vector<LeftOutPhoto>& Damaged() const { return damaged_; }
    const std::vector<std::string>& Warnings() const { return warnings_; }
    const std::vector<std::string>& SharedDiscussions() const { return shared_discussions_; }
    // The record found was no record of ours: its path (nothing was removed on its word).
    std::optional<std::filesystem::path> ForeignRecord() const;
    // The photos in the gallery (indices into the plan), in order, once they are made.
    const std::vector<std::size_t>& InGallery() const { return gallery_; }
    std::int32_t Thumbnail2xSide(std::size_t i) const { return made_photos_[i].thumbnail_2x_side; }
    FittedSize LargeSize(std::size_t i) const { return made_photos_[i].large_size; }
    FittedSize Large2xSize(std::size_t i) const { return made_photos_[i].large_2x_size; }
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

    void FindKeptImages();
    void WriteFiles(const std::filesystem::path& stage);
    void WritePages(const std::filesystem::path& stage);
    void WritePhpScriptsOfGallery(const std::filesystem::path& stage);
    // The files of the earlier naming that no photo takes over go private too, each listed for the owner.
    void HideEarlierDiscussions(
        const std::unordered_map<std::string, std::vector<std::string>>& photos_of_earlier_name);
    void PrepareDiscussionFiles(const std::filesystem::path& stage);
    void WriteLookFiles(const std::filesystem::path& stage);
    void WriteSettingsCopy(const std::filesystem::path& stage);
    // What the earlier builds (and a killed run) wrote that the gallery no longer has.
    void FindStaleFiles(StagedGallery& staged) const;
    // The record of a run that does not finish: what it made, and what the old record said of the rest.
    BuildRecord UnfinishedRecord() const;
    // What the pages are counted by: the photos, or the albums of an album page that lists more of them.
    std::size_t PageItems() const;
    std::vector<std::string> PagesOfGallery() const;
    // The pages and, in the modern look, its own files: what the record names besides the images.
    std::vector<std::string> RecordedFiles() const;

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
    std::set<std::string> journal_photos_;
    std::vector<const RecordedPhoto*> kept_;  // of each photo: its entry in old_record_, when kept
    std::optional<AlbumNavigation> album_;
    std::vector<ModeratedAlbum> moderated_albums_;
    bool prepared_ = false;
    bool staged_ = false;
};

}  // namespace lumadrin
