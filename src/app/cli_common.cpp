#include "app/cli_common.h"

#include "platform/cp1250.h"
#include "platform/settings_folder.h"
#include "settings/settings_file.h"

namespace lumadrin::cli {

const std::string& OptionValue(const std::vector<std::string>& args, std::size_t& i) {
    if (i + 1 >= args.size()) throw UsageError("option " + args[i] + " needs a value");
    return args[++i];
}

bool SettingsOptions::Take(const std::vector<std::string>& args, std::size_t& i) {
    if (args[i] == "--settings") {
        file = OptionValue(args, i);
    } else if (args[i] == "--set") {
        const auto& assignment = OptionValue(args, i);
        auto eq = assignment.find('=');
        if (eq == std::string::npos) throw UsageError("--set needs KEY=VALUE, got '" + assignment + "'");
        const std::string key = assignment.substr(0, eq);
        std::string requirement;
        const TypedValueCheck check = CheckTypedSettingsValue(key, assignment.substr(eq + 1), requirement);
        if (check == TypedValueCheck::UnknownKey) throw UsageError("unknown settings key '" + key + "'");
        // A line break would end the settings line early and smuggle the rest into the file as lines of its
        // own.
        if (assignment.find_first_of("\r\n") != std::string::npos)
            throw UsageError("the value of " + key + " holds a line break");
        if (check == TypedValueCheck::Refused) throw UsageError("--set " + assignment + ": " + requirement);
        assignments.push_back(assignment);
    } else {
        return false;
    }
    ++i;
    return true;
}

GallerySettings SettingsOptions::Load() const {
    GallerySettings settings;
    LoadSettings(file ? *file : ProgramSettingsFolder() / "lumadrin.ini", settings);
    for (const auto& assignment : assignments) {
        auto eq = assignment.find('=');
        ApplySettingsValue(
            settings, assignment.substr(0, eq),
            FromTerminal(assignment.substr(eq + 1), "the value of " + assignment.substr(0, eq)));
    }
    return settings;
}

std::string FromTerminal(const std::string& utf8, const std::string& what) {
    Unmappable bad{};
    auto converted = Utf8ToCp1250(utf8, &bad);
    if (!converted)
        throw UsageError(what + " holds " + DescribeCharacter(bad.character) +
                         ", which a Windows-1250 text cannot hold");
    return *converted;
}

std::string ToTerminal(const std::string& cp1250) {
    return Cp1250ToUtf8(cp1250);
}

}  // namespace lumadrin::cli
