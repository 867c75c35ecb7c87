#include "builder/build_run.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "builder/album_navigation.h"
#include "builder/album_record.h"
#include "builder/album_tree.h"
#include "builder/build_record.h"
#include "builder/gallery_writer.h"
#include "builder/jpeg_codec.h"
#include "builder/page_writer.h"
#include "builder/run_journal.h"
#include "builder/source_list.h"
#include "builder/style_sheet.h"
#include "builder/target_locked.h"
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
    if (!summary.foreign_files.empty()) {
        if (!text.empty()) text += "\n\n";
        text +=
            Cz("Tyto soubory nezapsal tento program nebo jsou poškozené; podle nich se nic nesmazalo a "
               "fotografie jejich galerií byly vytvořeny znovu:");
        for (const std::filesystem::path& file : summary.foreign_files) text += "\n" + PathForMessage(file);
    }
    if (!summary.shared_discussions.empty()) {
        if (!text.empty()) text += "\n\n";
        text +=
            Cz("Tyto soubory diskuse z dřívější verze programu nepatří jediné fotografii galerie (v závorce "
               "fotografie, které soubor sdílely a jejichž diskuse začíná znovu). Aby je webový server nikomu "
               "nevydal, jsou s celým obsahem uloženy pod novým jménem. Hodnocení z nich můžete ručně přenést "
               "do souboru diskuse fotografie, nebo soubor smazat; na serveru skripty galerie naloží se "
               "starými soubory stejně:");
        for (const std::string& file : summary.shared_discussions) text += "\n" + file;
    }
    return text;
}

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

// The plans of a run, the top gallery first, and the photos and folders they leave out.
struct RunPlans {
    std::vector<GalleryPlan> plans;
    std::vector<LeftOutPhoto> left_out;
};

// A whole run. Before anything is written: every gallery planned, the target locked, every record read and
// every file the run would replace shown to be ours. Then the journal names what the run is about to make,
// the photos of all galleries are made on one pool (their images go into place as they come) and each gallery
// is staged as soon as its photos are in (the deepest albums first, the top last) and let go. Only when every
// gallery is staged: one flush to the disk, then the stages are moved into place in that order (a page never
// links to a page that is not there yet), what the galleries no longer have is removed, the records and the
// album list are written and the journal goes. A run that fails or is cancelled moves no stage into place.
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
        // Locking the folders themselves puts no file of ours among the gallery's.
        HeldFolder held;
        const std::optional<FolderLock> lock = FolderLock::TryLock(top.target, &held);
        if (!lock) throw Failure(TargetLockedMessage(top.target, held));

        const std::size_t count = planned.plans.size();
        const bool albums_listed = tree != nullptr && count > 1;
        std::vector<std::unique_ptr<GalleryWriter>> writers;
        for (const GalleryPlan& plan : planned.plans)
            writers.push_back(std::make_unique<GalleryWriter>(plan, view, environment));

        // What earlier runs left: a journal of a run that was killed, and the albums of the last tree build.
        const RunJournal journal = RunJournal::Read(top.target);
        const AlbumList album_list = ReadAlbumList(top.target);
        if (journal.foreign()) summary.foreign_files.push_back(top.target / RunJournal::kFileName);
        if (album_list.foreign) summary.foreign_files.push_back(top.target / kAlbumListFile);
        for (const auto& writer : writers) {
            writer->Inspect(journal.PhotosOf(writer->plan().album_path));
            if (auto foreign = writer->ForeignRecord()) summary.foreign_files.push_back(*foreign);
        }
        if (!planned.left_out.empty()) view.ShowNotice(LeftOutWarning(planned.left_out));

        // Written to the disk before the first image or album folder, so that a run killed at any point
        // leaves nothing the next run does not know of.
        RunJournal next = journal;
        bool journal_grows = false;
        bool adds_albums = false;
        for (const auto& writer : writers) {
            const GalleryPlan& plan = writer->plan();
            if (!plan.album_path.empty() && KindOfEntry(plan.target) == EntryKind::Missing) {
                next.AddAlbum(plan.album_path);
                journal_grows = adds_albums = true;
            }
            for (const std::string& name : writer->PhotosToMake()) {
                next.AddPhoto(plan.album_path, name);
                journal_grows = true;
            }
        }
        if (journal_grows) next.Write(top.target);

        // The albums are made the last first, so that an album's albums are staged before it (its pages list
        // their covers and counts) and the top comes last; each is staged and let go as soon as its photos
        // are in, so the run holds the images' state of one album at a time.
        std::unordered_map<const GalleryWriter*, std::size_t> index_of;
        std::vector<GalleryWriter*> order;
        for (std::size_t i = 0; i < count; ++i) index_of[writers[i].get()] = i;
        for (auto writer = writers.rbegin(); writer != writers.rend(); ++writer)
            order.push_back(writer->get());
        std::vector<AlbumSummary> summaries(count);
        std::vector<StagedGallery> staged;
        std::size_t made = 0;
        const auto add_counts = [&summary, &made](const GalleryWriter& writer) {
            summary.photos_made += writer.PhotosMade();
            summary.photos_reused += writer.PhotosReused();
            made += writer.PhotosMade();
        };
        const auto stage = [&](GalleryWriter& writer) {
            const std::size_t i = index_of.at(&writer);
            if (albums_listed) {
                std::vector<GalleryPhotoOfAlbum> photos;
                for (std::size_t photo : writer.InGallery())
                    photos.push_back({&writer.Photo(photo).name, &writer.Photo(photo).derived_name,
                                      writer.Thumbnail2xSide(photo), writer.LargeSize(photo),
                                      writer.Large2xSize(photo)});
                summaries[i] = SummaryOf(*tree, i, photos, summaries);
                writer.SetAlbumNavigation(NavigationOf(*tree, i, summaries));
                if (i == 0) {
                    std::vector<ModeratedAlbum> moderated;
                    for (const Album& album : tree->albums) moderated.push_back({album.path, album.title});
                    writer.SetModeratedAlbums(std::move(moderated));
                }
            }
            staged.push_back(writer.Stage());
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
        // Nothing staged goes into place; what was made is recorded for the next run. The journal goes once
        // the records name all of it (an album folder made is named by no record: the journal keeps it).
        const auto unfinished = [&] {
            for (const auto& writer : writers)
                if (writer) add_counts(*writer);
            // The images must be on the disk before a record that vouches for them.
            if (made > 0) FlushFileSystem(top.target);
            bool recorded = true;
            for (const auto& writer : writers)
                if (writer && !writer->SaveUnfinished()) recorded = false;
            for (StagedGallery& gallery : staged)
                if (!DiscardStaged(gallery)) recorded = false;
            if (recorded && !adds_albums && journal.empty() && !journal.foreign())
                RunJournal::Remove(top.target);
        };
        BuildOutcome outcome = BuildOutcome::Finished;
        try {
            const bool after_killed_run = !journal.empty() || journal.foreign();
            for (const auto& writer : writers) writer->Prepare(after_killed_run);
            outcome = MakePhotos(order, view, environment, stage);
        } catch (...) {
            unfinished();
            throw;
        }
        if (outcome != BuildOutcome::Finished) {
            unfinished();
            return tell(outcome);
        }

        // The one point where the run waits for the disk: every image made is there before a record that
        // vouches for it (a run that made none has nothing new to vouch for).
        if (made > 0) FlushFileSystem(top.target);
        try {
            for (const StagedGallery& gallery : staged) CommitStagedFiles(gallery);
        } catch (...) {
            for (StagedGallery& gallery : staged) DiscardStaged(gallery);
            throw;
        }
        for (const StagedGallery& gallery : staged) RemoveStaleFiles(gallery);

        // Albums of the earlier build (or of a killed run) that the tree no longer has: what was written of
        // them goes, the deepest first, so that a folder left empty goes too.
        std::vector<std::string> albums;
        for (const GalleryPlan& plan : planned.plans)
            if (!plan.album_path.empty()) albums.push_back(plan.album_path);
        const std::unordered_set<std::string> in_tree(albums.begin(), albums.end());
        std::set<std::string> earlier(album_list.paths.begin(), album_list.paths.end());
        for (const std::string& album : journal.Albums()) earlier.insert(album);
        std::vector<std::string> gone;
        for (const std::string& album : earlier)
            if (!in_tree.contains(album)) gone.push_back(album);
        std::stable_sort(gone.begin(), gone.end(), [](const std::string& a, const std::string& b) {
            return AlbumDepth(a) > AlbumDepth(b);
        });
        for (const std::string& album : gone) RemoveAlbumFiles(top.target, album, journal.PhotosOf(album));

        for (StagedGallery& gallery : staged) CommitStagedRecord(gallery);
        try {
            WriteAlbumList(top.target, albums);
            RunJournal::Remove(top.target);
        } catch (const std::exception&) {
            // The galleries stand without it; the journal still names the albums for a later removal.
        }

        end_run();
        if (tree) summary.albums = planned.plans.size();
        if (!summary.damaged.empty() || !summary.warnings.empty() || !summary.shared_discussions.empty() ||
            !summary.foreign_files.empty())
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
                for (LeftOutPhoto photo : planned.plans.back().left_out) {
                    photo.name = InAlbum(album.path, photo.name);
                    if (!photo.real_name.empty())
                        photo.real_name = Cp1250ToUtf8(InAlbum(album.path, "")) + photo.real_name;
                    planned.left_out.push_back(std::move(photo));
                }
            }
            if (planned.plans.empty()) planned.plans.push_back(PlanGallery(settings, {}, {}));
            return planned;
        },
        &tree, view, environment);
}

}  // namespace lumadrin
