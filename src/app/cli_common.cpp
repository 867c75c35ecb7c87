/*
 * Parses the options several commands share and converts text between the terminal's UTF-8 and the
 * core's Windows-1250. OptionValue hands a command the word after an option and, for options
 * naming an input file, checks that it is a regular file. SettingsOptions::Take collects
 * --settings, --set and --admin-password-file while a command walks its arguments, and Load later
 * applies them over the settings file in that order. Every bad word surfaces as UsageError, which
 * Run prints with the usage and exit code 2.
 */
#include "app/cli_common.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

#include "platform/cp1250.h"
#include "platform/password_hash.h"
#include "platform/regular_file.h"
#include "platform/settings_folder.h"
#include "platform/text_file.h"
#include "settings/settings_file.h"

namespace lumadrin::cli {
namespace {

// A file that the user names must be there: read as missing, a mistyped name would give a gallery of
// defaults (or pages without their words) and exit 0.
constexpr std::string_view kInputFileOptions[] = {"--settings", "--captions", "--vocabulary",
                                                  "--admin-password-file"};

void CheckInputFile(const std::string& option, const std::string& file) {
    std::string problem;
    switch (KindOfFile(file)) {
        case FileKind::Regular:
            return;
        case FileKind::Folder:
            problem = "a folder, not a file";
            break;
        case FileKind::Other:
            problem = "not a regular file (a pipe, socket or device)";
            break;
        case FileKind::Missing: {
            struct stat status {};
            // stat's errno separates a truly absent file from one that cannot be looked at: EACCES
            // on a parent folder, for example, gives 'cannot be read: ...' rather than 'no such
            // file'; if stat succeeds after all, ENOENT is assumed.
            const int error = stat(file.c_str(), &status) != 0 ? errno : ENOENT;
            problem =
                error == ENOENT ? "no such file" : "cannot be read: " + ToTerminal(SystemErrorText(error));
            break;
        }
    }
    throw UsageError(option + " " + file + ": " + problem);
}

}  // namespace

const std::string& OptionValue(const std::vector<std::string>& args, std::size_t& i) {
    // Example: args {"--captions"} with i = 0 has no value word, so it is a usage error; otherwise
    // i is left on the value and the caller steps past it.
    if (i + 1 >= args.size()) throw UsageError("option " + args[i] + " needs a value");
    const std::string& option = args[i];
    const std::string& value = args[++i];
    // Only the options in kInputFileOptions are checked this way; a --set value is not.
    if (std::ranges::find(kInputFileOptions, option) != std::end(kInputFileOptions))
        CheckInputFile(option, value);
    return value;
}

bool SettingsOptions::Take(const std::vector<std::string>& args, std::size_t& i) {
    if (args[i] == "--settings") {
        file = OptionValue(args, i);
    } else if (args[i] == "--admin-password-file") {
        // The first line of the file; only its hash goes on, into the settings and the gallery.
        const std::string& name = OptionValue(args, i);
        std::string text;
        if (!ReadWholeFile(name, text))
            throw UsageError("--admin-password-file " + name + ": cannot be read");
        // Without a line break find_first_of gives npos, so the whole text is the password.
        std::string password = text.substr(0, text.find_first_of("\r\n"));
        if (password.empty()) throw UsageError("--admin-password-file " + name + ": its first line is empty");
        // The login form is a windows-1250 page: a browser sends the password in Windows-1250.
        if (IsValidUtf8(password)) password = FromTerminal(password, "the password");
        admin_password_hash = HashAdminPassword(password);
        // Both copies are overwritten once hashed, so only admin_password_hash keeps anything of
        // the password.
        std::fill(password.begin(), password.end(), '\0');
        std::fill(text.begin(), text.end(), '\0');
    } else if (args[i] == "--set") {
        const auto& assignment = OptionValue(args, i);
        auto eq = assignment.find('=');
        if (eq == std::string::npos) throw UsageError("--set needs KEY=VALUE, got '" + assignment + "'");
        const std::string key = assignment.substr(0, eq);
        std::string requirement;
        // The key and value are checked before the line-break test, so an unknown key is reported
        // first.
        const TypedValueCheck check = CheckTypedSettingsValue(key, assignment.substr(eq + 1), requirement);
        if (check == TypedValueCheck::UnknownKey) throw UsageError("unknown settings key '" + key + "'");
        // A line break would end the settings line early and smuggle the rest into the file as lines of its
        // own.
        if (assignment.find_first_of("\r\n") != std::string::npos)
            throw UsageError("the value of " + key + " holds a line break");
        if (check == TypedValueCheck::Refused) throw UsageError("--set " + assignment + ": " + requirement);
        // Kept as UTF-8 terminal text; the conversion to Windows-1250 happens in Load.
        assignments.push_back(assignment);
    } else {
        return false;
    }
    // Steps past the option's value, on which OptionValue left i.
    ++i;
    return true;
}

GallerySettings SettingsOptions::Load() const {
    GallerySettings settings;
    if (file)
        LoadNamedSettings(*file, settings);
    else
        LoadSettings(ProgramSettingsFolder() / "lumadrin.ini", settings);
    for (const auto& assignment : assignments) {
        // Take only kept assignments that contain '=', so eq is always found here.
        auto eq = assignment.find('=');
        // A value that Windows-1250 cannot hold is refused only here, at Load time, as a usage
        // error.
        ApplySettingsValue(
            settings, assignment.substr(0, eq),
            FromTerminal(assignment.substr(eq + 1), "the value of " + assignment.substr(0, eq)));
    }
    // Set after every --set, so the hash replaces whatever the file or a --set gave spravaheslo.
    if (admin_password_hash) settings.spravaheslo = *admin_password_hash;
    return settings;
}

std::string FromTerminal(const std::string& utf8, const std::string& what) {
    Unmappable bad{};
    auto converted = Utf8ToCp1250(utf8, &bad);
    // bad tells which character could not be converted, so the message can name it.
    if (!converted)
        throw UsageError(what + " holds " + DescribeCharacter(bad.character) +
                         ", which a Windows-1250 text cannot hold");
    return *converted;
}

std::string ToTerminal(const std::string& cp1250) {
    return Cp1250ToUtf8(cp1250);
}

}  // namespace lumadrin::cli
