/*
 * Dispatches the first command-line word to the help text, the version line or one of three
 * command functions, and turns what they throw into an exit code. Run looks for help flags first,
 * then searches kCommands by name, passes the remaining words to the chosen function and catches
 * its UsageError (message plus usage on err, exit 2) and Failure (message converted from
 * Windows-1250, exit 1). Help goes to `out` with exit 0, while a usage problem goes to `err`, so a
 * script can tell the two apart by stream and by code.
 */
#include "app/cli.h"

#include <ostream>

#include "app/cli_commands.h"
#include "app/cli_common.h"
#include "platform/error.h"
#include "platform/version.h"

namespace lumadrin::cli {
namespace {

// Written whole to `out` on a help request and to `err` after each usage error; the exit codes it
// lists under build are the ones BuildCommand returns.
constexpr const char* kUsage =
    "Usage: lumadrin-cli COMMAND [OPTIONS]\n"
    "\n"
    "Commands:\n"
    "  settings [--settings FILE] [--set KEY=VALUE]... [--admin-password-file FILE] [--save FILE]\n"
    "      Print the gallery settings (FILE, default lumadrin.ini in the settings folder, then each --set)\n"
    "      in the form of a settings file; --save writes them to a file. A --set value must be one its key\n"
    "      takes: a switch 0 or 1, a number a whole number in its range, a colour a whole number.\n"
    "      --admin-password-file sets the password of a PHP gallery's moderation page to the first line of\n"
    "      FILE; only its hash is kept (spravaheslo), never the password.\n"
    "\n"
    "  build [--settings FILE] [--set KEY=VALUE]... [--admin-password-file FILE] [--captions FILE]\n"
    "        [--vocabulary FILE] [--full] [--quiet] SOURCE TARGET\n"
    "      Build a gallery of the photos in SOURCE into TARGET. --captions loads a caption list file\n"
    "      (lines NAME~CAPTION); --vocabulary names the page words file (default jazyk.ini in the settings\n"
    "      folder). --set otocit=1 turns each photo upright by its EXIF orientation; --set vzhled=moderni\n"
    "      writes the modern look (UTF-8 pages for phones and wide screens, an in-page viewer with a link\n"
    "      to every photo) in place of the classic one. A photo whose source,\n"
    "      image settings and images in TARGET are unchanged since the last build keeps its images (the\n"
    "      record of them is TARGET/.lumadrin-zaznam.php); --full makes every photo again. The last line "
    "says\n"
    "      how many photos were made and how many reused (stderr, after the index page's path on stdout);\n"
    "      --quiet prints nothing on success. Ctrl-C, SIGTERM or SIGHUP cancels the run, even in the middle\n"
    "      of a photo; the pages of an earlier gallery in TARGET then stay as they were. A damaged photo\n"
    "      ends the run, unless --set vynechat=1 leaves it out of the gallery and lists it at the end.\n"
    "      Exit codes: 0 finished, 1 failed (or refused: the target is then left as it was), 2 usage,\n"
    "      3 target unusable, 4 finished with damaged photos left out, 128 + the signal when cancelled\n"
    "      (130 Ctrl-C, 143 SIGTERM, 129 SIGHUP).\n"
    "\n"
    "  exif [--status] [--tags] [--line] [--link] [--settings FILE] [--set KEY=VALUE]... FILE...\n"
    "      What the EXIF reader finds in each FILE (a line \"== FILE\" before each when several are given):\n"
    "      by default the summary, one line per item; --status the load result and status text; --tags\n"
    "      every tag in walk order, name TAB value; --line the gallery's EXIF line in caption-file form and\n"
    "      --link in link form, with the items switched on in the settings (as for 'settings').\n"
    "      Decimal separator and short date follow the locale. A FILE that is missing or cannot be read\n"
    "      is named on stderr and the exit code is 1; the other files are still shown.\n"
    "\n"
    "  --help       Show this text.\n"
    "  --version    Print the program's name and version.\n";

// A name and the function that runs it; each command function takes the words after its name and
// the two streams, and its return value is the exit code.
struct Command {
    const char* name;
    int (*run)(const std::vector<std::string>&, std::ostream&, std::ostream&);
};

// Searched in order by exact name, so the words are case-sensitive: 'Build' is an unknown command.
constexpr Command kCommands[] = {
    {"settings", SettingsCommand},
    {"build", BuildCommand},
    {"exif", ExifCommand},
};

}  // namespace

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // No words at all is a usage error: the text goes to stderr and the exit code is 2, not 0 as
    // for --help.
    if (args.empty()) {
        err << kUsage;
        return kExitUsage;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        out << kUsage;
        return kExitOk;
    }
    if (args[0] == "--version") {
        out << "lumadrin-cli " << kProgramVersion << "\n";
        return kExitOk;
    }
    for (const auto& command : kCommands) {
        if (args[0] != command.name) continue;
        std::vector<std::string> rest(args.begin() + 1, args.end());
        // A --help or -h anywhere after the command name wins before the command parses anything,
        // even where it would be an option's value, as in 'build --captions --help'.
        for (const auto& a : rest)
            if (a == "--help" || a == "-h") {
                out << kUsage;
                return kExitOk;
            }
        try {
            // Exceptions other than the two caught below are not handled here and leave Run.
            return command.run(rest, out, err);
        } catch (const UsageError& e) {
            err << "lumadrin-cli: " << e.what() << "\n\n" << kUsage;
            return kExitUsage;
        } catch (const Failure& e) {
            // Failure messages come from the core in Windows-1250 and are converted for the
            // terminal; UsageError messages are built from the command line's own words and go out
            // as they are.
            err << "lumadrin-cli: " << ToTerminal(e.what()) << "\n";
            return kExitFailed;
        }
    }
    // Only reached when no table entry matched args[0].
    err << "lumadrin-cli: unknown command '" << args[0] << "'\n\n" << kUsage;
    return kExitUsage;
}

}  // namespace lumadrin::cli
