// lumadrin-cli exif: what the EXIF reader finds in image files, and the gallery's EXIF line for them.
#include <sys/stat.h>

#include <cerrno>
#include <ostream>

#include "app/cli.h"
#include "app/cli_commands.h"
#include "app/cli_common.h"
#include "exif/exif_summary.h"
#include "exif/image_metadata.h"
#include "platform/regional.h"
#include "platform/regular_file.h"
#include "settings/text_helpers.h"

namespace lumadrin::cli {
namespace {

struct ExifOptions {
    bool status = false;
    bool tags = false;
    bool line = false;
    bool link = false;
    SettingsOptions settings;
    std::vector<std::string> files;
};

// The summary's CR LF lines as terminal lines.
void PrintSummary(const std::string& summary, std::ostream& out) {
    std::string_view rest = summary;
    while (!rest.empty()) {
        auto end = rest.find("\r\n");
        out << ToTerminal(std::string(rest.substr(0, end))) << "\n";
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 2);
    }
}

// Why `path` cannot be read, or nothing when it can. Only a regular file is opened: opening a pipe for
// reading would release, or wait for, whoever writes to it.
std::optional<std::string> WhyUnreadable(const std::filesystem::path& path) {
    int error = 0;
    switch (KindOfFile(path)) {
        case FileKind::Missing: {
            struct stat status {};
            error = stat(path.c_str(), &status) != 0 ? errno : ENOENT;
            break;
        }
        case FileKind::Folder:
            error = EISDIR;
            break;
        case FileKind::Other:
            error = ENODEV;
            break;
        case FileKind::Regular:
            if (OpenRegularFileForReading(path, error)) return std::nullopt;
            break;
    }
    return OpenErrorText(error);
}

}  // namespace

int ExifCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    ExifOptions options;
    for (std::size_t i = 0; i < args.size();) {
        if (options.settings.Take(args, i)) continue;
        const std::string& a = args[i++];
        if (a == "--status")
            options.status = true;
        else if (a == "--tags")
            options.tags = true;
        else if (a == "--line")
            options.line = true;
        else if (a == "--link")
            options.link = true;
        else if (a.starts_with("--"))
            throw UsageError("unknown argument '" + a + "'");
        else
            options.files.push_back(a);
    }
    if (options.files.empty()) throw UsageError("exif needs at least one FILE");

    const RegionalSettings regional = RegionalSettingsFromEnvironment();
    const bool summary = !(options.status || options.tags || options.line || options.link);
    std::optional<GallerySettings> settings;
    if (options.line || options.link) settings = options.settings.Load();

    int exit_code = kExitOk;
    for (const auto& file : options.files) {
        // A file that cannot be read is named on stderr and left out; the others are still shown.
        if (auto reason = WhyUnreadable(file)) {
            err << "lumadrin-cli: " << file << ": " << ToTerminal(*reason) << "\n";
            exit_code = kExitFailed;
            continue;
        }
        if (options.files.size() > 1) out << "== " << file << "\n";
        ImageMetadata reader(kDetailTagList, regional);
        const bool loaded = reader.LoadFromFile(std::filesystem::path(file));
        const ExifData* info = loaded && reader.ExifFound() ? reader.ExifInfo.get() : nullptr;
        if (summary && reader.ExifInfo) PrintSummary(reader.ExifInfo->SummaryText(), out);
        if (options.status)
            out << "load=" << loaded << " exif=" << reader.ExifFound()
                << " status=" << ToTerminal(reader.StatusText) << "\n";
        if (options.tags && info)
            for (const auto& entry : info->Tags)
                out << ToTerminal(entry.TagName) << "\t" << ToTerminal(entry.ValueText) << "\n";
        if (options.line) out << ToTerminal(GalleryExifText(*settings, file, false, regional)) << "\n";
        if (options.link) out << ToTerminal(GalleryExifText(*settings, file, true, regional)) << "\n";
    }
    return exit_code;
}

}  // namespace lumadrin::cli
