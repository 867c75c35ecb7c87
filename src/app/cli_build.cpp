// lumadrin-cli build: one build run from the terminal.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ostream>

#include "app/cli.h"
#include "app/cli_commands.h"
#include "app/cli_common.h"
#include "app/terminal_view.h"
#include "builder/album_tree.h"
#include "builder/build_run.h"
#include "builder/caption_table.h"
#include "builder/source_list.h"
#include "platform/cp1250.h"
#include "platform/error.h"
#include "platform/regional.h"
#include "platform/settings_folder.h"
#include "settings/page_vocabulary.h"

namespace lumadrin::cli {
namespace {

// A run cancelled by a signal exits as shells report a program that signal ended: 128 + its number.
constexpr int kExitSignalBase = 128;
// 128 + SIGINT, that is 130, the code Ctrl-C gives; used when the view does not know which signal
// cancelled the run.
constexpr int kExitCancelled = kExitSignalBase + SIGINT;  // when the signal is not known

}  // namespace

int BuildCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    SettingsOptions options;
    std::optional<std::filesystem::path> captions_file, vocabulary_file;
    bool quiet = false;
    bool full = false;
    std::vector<std::string> positional;
    // i is not advanced in the loop header: Take moves it past what it took itself, OptionValue
    // moves it onto the value, and the ++i below then steps past that value or the single word.
    for (std::size_t i = 0; i < args.size();) {
        if (options.Take(args, i)) continue;
        if (args[i] == "--captions") {
            captions_file = OptionValue(args, i);
        } else if (args[i] == "--vocabulary") {
            vocabulary_file = OptionValue(args, i);
        } else if (args[i] == "--quiet") {
            quiet = true;
        } else if (args[i] == "--full") {
            full = true;
        } else if (args[i].starts_with("--")) {
            throw UsageError("unknown option '" + args[i] + "'");
        } else {
            positional.push_back(args[i]);
        }
        ++i;
    }
    // Checked after all options, so 'build --full SRC DST' and 'build SRC --full DST' are the
    // same.
    if (positional.size() != 2) throw UsageError("build needs SOURCE and TARGET");

    GallerySettings settings = options.Load();
    // The settings get Windows-1250 paths for the core, and a SOURCE or TARGET holding a character
    // Windows-1250 lacks is a usage error; the folders themselves are read through the unconverted
    // words.
    settings.zdrojcesta = FromTerminal(positional[0], "SOURCE");
    settings.cilcesta = FromTerminal(positional[1], "TARGET");
    const RegionalSettings regional = RegionalSettingsFromEnvironment();

    SourceImageList images;
    // Read in both modes, since the caption table below is seeded from it before the mode is
    // looked at.
    images.Read(positional[0], FileNameCollator(regional.collation_locale));
    // Only in single-folder mode: a missing SOURCE or one that is no folder is not reported here
    // and the run goes on to BuildGallery, while any other read error ends it with exit 1 before
    // captions or vocabulary are loaded.
    if (!settings.alba) {
        // The tree's own reading tells of these for every album, the top one included.
        if (images.error() != 0 && images.error() != ENOENT && images.error() != ENOTDIR) {
            err << "lumadrin-cli: " << ToTerminal(UnreadableFolderMessage(positional[0], images.error()))
                << "\n";
            return kExitFailed;
        }
        // Skipped names are printed as they are, since they could not be converted to
        // Windows-1250; the unreachable reasons are core text and are converted.
        for (const auto& skipped : images.skipped())
            err << "lumadrin-cli: " << skipped
                << " left out: its name has characters a Windows-1250 text cannot hold\n";
        for (const auto& unreachable : images.unreachable())
            err << "lumadrin-cli: " << unreachable.name << " left out: " << ToTerminal(unreachable.reason)
                << "\n";
    }

    CaptionTable captions;
    SeedCaptionTable(captions, images);
    if (captions_file) {
        // This load runs in album mode too, so a caption list in a bad format ends any run with
        // exit 1 before anything is built; a list that matches no photo is only a warning, printed
        // without the program-name prefix.
        switch (LoadCaptionList(*captions_file, captions)) {
            case CaptionListLoad::BadFormat:
                err << "lumadrin-cli: " << ToTerminal(CaptionListFormatMessage()) << "\n";
                return kExitFailed;
            case CaptionListLoad::NoMatch:
                err << ToTerminal(CaptionListNoMatchMessage()) << "\n";
                break;
            case CaptionListLoad::Matched:
                break;
        }
    }

    std::filesystem::path vocabulary_path;
    if (vocabulary_file) {
        vocabulary_path = *vocabulary_file;
    } else {
        vocabulary_path = ProgramSettingsFolder() / kPageVocabularyFileName;
        // Failing to make the default words file is reported, and the build still runs with that
        // path.
        try {
            EnsurePageVocabulary(ProgramSettingsFolder());
        } catch (const Failure& e) {
            err << "lumadrin-cli: " << ToTerminal(e.what()) << "\n";
        }
    }
    BuildEnvironment environment = StandardBuildEnvironment(vocabulary_path, regional);
    // --full turns reuse off, so every photo is made again even when the record in TARGET says it
    // is unchanged.
    environment.reuse_images = !full;

    std::error_code ec;
    // Worked out before the build, only to print the index page's path on success.
    const auto index_page = std::filesystem::absolute(positional[1], ec) / "index.html";
    // Progress is drawn only without --quiet and when stderr is a terminal, so redirected output
    // gets no progress lines.
    TerminalRunView view(err, !quiet && isatty(STDERR_FILENO));
    BuildOutcome outcome;
    if (settings.alba) {
        // Every folder below SOURCE with photos is an album; --captions gives the top album's captions.
        AlbumTree tree;
        try {
            tree = ReadAlbumTree(std::filesystem::absolute(positional[0], ec),
                                 std::filesystem::absolute(positional[1], ec),
                                 FileNameCollator(regional.collation_locale));
        } catch (const Failure& e) {
            err << "lumadrin-cli: " << ToTerminal(e.what()) << "\n";
            return kExitFailed;
        }
        // The list goes into the tree's first album; its result is not looked at, since a bad
        // format already ended the run at the load above.
        if (captions_file && !tree.albums.empty())
            LoadCaptionList(*captions_file, tree.albums.front().captions);
        outcome = BuildGallery(settings, tree, view, environment);
    } else {
        outcome = BuildGallery(settings, images, captions, view, environment);
    }
    switch (outcome) {
        case BuildOutcome::Finished:
            if (!quiet) {
                // Flushed before the summary so the path on stdout comes before the line on stderr
                // when both go to one terminal.
                out << index_page.string() << "\n" << std::flush;
                err << "Photos: " << view.summary().photos_made << " made, " << view.summary().photos_reused
                    << " reused";
                if (view.summary().albums > 0) err << ", in " << view.summary().albums << " albums";
                if (!view.summary().damaged.empty())
                    err << ", " << view.summary().damaged.size() << " left out";
                err << ".\n";
            }
            // Damaged photos left out give exit 4 even with --quiet, which prints no summary.
            return view.summary().damaged.empty() ? kExitOk : kExitPhotosLeftOut;
        case BuildOutcome::TargetUnusable:
            return kExitTargetUnusable;
        case BuildOutcome::Cancelled:
            // Example: SIGTERM (15) gives 143 and SIGHUP (1) gives 129; a cancel with no known
            // signal gives 130.
            return view.CancelSignal() != 0 ? kExitSignalBase + view.CancelSignal() : kExitCancelled;
        // Failed leaves the switch and ends in exit code 1 below.
        case BuildOutcome::Failed:
            break;
    }
    return kExitFailed;
}

}  // namespace lumadrin::cli
