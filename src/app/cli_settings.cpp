// lumadrin-cli settings: show the effective settings, optionally saved to a file.
#include <ostream>

#include "app/cli.h"
#include "app/cli_commands.h"
#include "app/cli_common.h"
#include "settings/settings_file.h"

namespace lumadrin::cli {

int SettingsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream&) {
    SettingsOptions options;
    std::optional<std::filesystem::path> save_to;
    // The loop has no increment of its own, so Take must move i past what it used whenever it
    // returns true. Any argument that neither Take nor --save accepts ends the command with a
    // usage error.
    for (std::size_t i = 0; i < args.size();) {
        if (options.Take(args, i)) continue;
        if (args[i] == "--save") {
            save_to = OptionValue(args, i);
            ++i;
            continue;
        }
        throw UsageError("unknown argument '" + args[i] + "'");
    }
    GallerySettings settings = options.Load();
    std::string section;
    for (const auto& entry : StoredSettingsEntries(settings)) {
        // A header is printed only when the section differs from the last one printed, so entries
        // of one section are expected to arrive together. The assignment inside the output records
        // the new section as it prints it.
        if (entry.section != section) out << "[" << (section = entry.section) << "]\n";
        out << entry.key << "=" << ToTerminal(entry.value) << "\n";
    }
    // The file is written only after every entry has been printed.
    if (save_to) SaveSettings(*save_to, settings);
    return kExitOk;
}

}  // namespace lumadrin::cli
