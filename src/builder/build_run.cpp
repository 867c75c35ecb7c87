#include "builder/build_run.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "builder/caption_table.h"
#include "builder/image_derivation.h"
#include "builder/page_writer.h"
#include "builder/source_list.h"
#include "builder/style_sheet.h"
#include "php/discussion_store.h"
#include "platform/ascii.h"
#include "platform/cp1250.h"
#include "platform/error.h"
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

// A size setting converted at its use; zero or less would make images of no pixels.
std::int32_t PositiveSize(const std::string& text, const char* czech_message) {
    std::int32_t value = ToInteger(text);
    if (value <= 0) throw Failure(Cz(czech_message));
    return value;
}

std::int32_t ThumbnailSide(const TGallerySettings& settings) {
    return PositiveSize(settings.velikostnahledu, "Velikost náhledu musí být kladné celé číslo.");
}

std::int32_t LargeSide(const TGallerySettings& settings) {
    return PositiveSize(settings.velikostobrazku, "Velikost obrázku musí být kladné celé číslo.");
}

std::string PageName(std::size_t number) {
    return number == 0 ? "index.html" : "strana" + std::to_string(number) + ".html";
}

}  // namespace

std::string ThumbnailLabel(const std::string& caption, std::int32_t thumbnail_side) {
    const std::int32_t length = thumbnail_side / 5 - 3;
    std::string label = length > 0 ? caption.substr(0, static_cast<std::size_t>(length)) : std::string();
    if (caption.size() - label.size() > 3) label += "...";
    return label;
}

BuildOutcome BuildGallery(const TGallerySettings& settings, const TSourceImageList& images,
                          const TCaptionTable& captions, TBuildRunView& view,
                          const BuildEnvironment& environment) {
    view.SetRunState(RunState::Running);

    // Relative folder texts are taken against the folder current when the run starts, before it moves into
    // the target.
    std::error_code ec;
    const std::filesystem::path source = std::filesystem::absolute(PathOfText(settings.zdrojcesta), ec);
    std::filesystem::path target;
    if (!settings.cilcesta.empty()) target = std::filesystem::absolute(PathOfText(settings.cilcesta), ec);
    if (settings.cilcesta.empty() || ec || chdir(target.c_str()) != 0) {
        view.ShowWarning(Cz("Cesta není platná."));
        view.SetRunState(RunState::Idle);
        return BuildOutcome::TargetUnusable;
    }

    std::optional<TextFileWriter> page;
    auto end_run = [&]() {
        page.reset();  // closes the page with what it holds
        view.SetProgressPosition(0);
        view.SetStatusText("");
        view.SetRunState(RunState::Idle);
    };

    try {
        // Derived files are written over same-named files there: the photos themselves must not live there.
        for (const char* folder : {"original", "nahled"}) {
            std::error_code same_ec;
            if (std::filesystem::equivalent(source, target / folder, same_ec))
                throw Failure(Cz("Zdrojová složka nesmí být složkou original ani nahled cílové galerie."));
        }
        CreateFolderUnlessPresent(target / "nahled");
        CreateFolderUnlessPresent(target / "original");
        if (settings.diskuse) CreateFolderUnlessPresent(target / "diskuse");

        const std::size_t n = images.size();
        std::vector<std::filesystem::path> sources;
        for (const auto& name : images.names()) sources.push_back(PathOfName(source, name));
        PhotoPipeline photos(std::move(sources), environment.workers);
        const PageContext context{environment.jazykcesta, environment.date, n};
        page.emplace(target / "index.html");
        std::string page_name = PageName(0);
        WritePageHeader(*page, settings, context);
        view.SetProgressRange(static_cast<int>(n));

        const auto per_page =
            static_cast<std::size_t>(settings.radky) * static_cast<std::size_t>(settings.sloupce);
        for (std::size_t i = 0; i < n; ++i) {
            if (view.CancelRequested()) {
                view.ClearCancelRequest();
                view.SetRunState(RunState::Idle);
                view.SetProgressPosition(0);
                page.reset();
                view.SetStatusText("");
                return BuildOutcome::Cancelled;
            }
            if (settings.vicestranek && i > 0 && i % per_page == 0) {
                WritePageFooter(*page, settings, context, static_cast<int>(i / per_page));
                page->Close();
                page.reset();
                page_name = PageName(i / per_page);
                page.emplace(target / page_name);
                WritePageHeader(*page, settings, context);
            }

            const std::string& name = images[i];
            const std::string caption = captions.CaptionForImage(name);
            const std::int32_t thumbnail_side = ThumbnailSide(settings);
            const std::string label = ThumbnailLabel(caption, thumbnail_side);
            view.SetProgressPosition(static_cast<int>(i));
            view.SetStatusText(name);

            DerivationParams params;
            params.large_side = LargeSide(settings);
            params.thumbnail_side = thumbnail_side;
            params.large_quality = settings.kompreseobrazek;
            params.thumbnail_quality = settings.kompresenahled;
            params.canvas_color = settings.pozadinahledu;
            photos.Start(params);
            DerivedPhoto photo = photos.Take(i, [&view] { view.KeepResponsive(); });
            const std::string derived_name = AsciiLowerCase(name);
            WriteBinaryFile(PathOfName(target / "original", derived_name), photo.large_jpeg);

            std::string exif_line;
            if (settings.php && settings.exif && environment.exif_line)
                exif_line = environment.exif_line(settings, name, true);
            if (settings.php && settings.diskuse) CreateDiscussionFile(target, name);
            WriteCellOpening(*page, settings, i, name, caption, photo.large_size, page_name, exif_line);

            WriteBinaryFile(PathOfName(target / "nahled", derived_name), photo.thumbnail_jpeg);
            WriteCellClosing(*page, settings, name, caption, label, thumbnail_side);
            photo = {};
            view.ProcessPendingEvents();
        }

        WritePageFooter(*page, settings, context, n == 0 ? 1 : static_cast<int>((n - 1) / per_page + 1));
        page->Close();
        page.reset();
        WriteStyleSheet(target, settings);
        WriteCaptionDataFile(target, settings, captions.Rows(), environment.exif_line);
        SaveSettings(target / "nastaveni.ini", settings);
        if (settings.php && environment.write_php_scripts) environment.write_php_scripts(target, settings);
    } catch (const std::exception& e) {
        view.ShowError(e.what());
        end_run();
        return BuildOutcome::Failed;
    }
    end_run();
    if (settings.otevrit) view.OpenInBrowser(target / "index.html");
    return BuildOutcome::Finished;
}

}  // namespace lumadrin
