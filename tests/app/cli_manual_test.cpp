// The manual page and "lumadrin-cli --help" describe the same program: the same commands with the same
// synopses and options, the same exit codes; and the manual lists exactly the settings keys the program
// knows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "app/cli.h"
#include "settings/settings_file.h"

namespace lumadrin::cli {
namespace {

// A roff line as it reads: no font changes, escaped characters as themselves.
std::string Plain(std::string line) {
    // Removes the font escapes \fB, \fI, \fR and \fP, then turns \- into a hyphen, \(lq and \(rq
    // into a double quote, and \(aq into an apostrophe.
    line = std::regex_replace(line, std::regex(R"(\\f[BIRP])"), "");
    line = std::regex_replace(line, std::regex(R"(\\-)"), "-");
    line = std::regex_replace(line, std::regex(R"(\\\((lq|rq))"), "\"");
    return std::regex_replace(line, std::regex(R"(\\\(aq)"), "'");
}

// Turns each whitespace run, newlines included, into one space, then drops a leading and a
// trailing space; for example "  a\n  b " becomes " a b " and then "a b".
std::string Collapsed(const std::string& text) {
    std::string out = std::regex_replace(text, std::regex(R"(\s+)"), " ");
    return std::regex_replace(out, std::regex(R"(^ | $)"), "");
}

// Gives the distinct texts of the chosen capture group, so the comparisons below ignore order and
// how often something occurs.
std::set<std::string> Matches(const std::string& text, const std::string& pattern, int group = 0) {
    std::set<std::string> found;
    const std::regex re(pattern);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
        found.insert((*it)[group]);
    return found;
}

// The manual's raw lines per section (".SH NAME"), and per command (".SS name" under COMMANDS).
struct Manual {
    // Lines before the first .SH are kept under the empty name. The .SH and .SS header lines are
    // not stored, but other requests such as .TP are kept raw.
    std::map<std::string, std::vector<std::string>> sections;
    std::map<std::string, std::vector<std::string>> commands;

    // Leaves out roff request lines, those starting with a dot, and converts the rest to their
    // plain reading.
    std::string PlainText(const std::vector<std::string>& lines) const {
        std::string text;
        for (const auto& line : lines)
            if (!line.starts_with(".")) text += Plain(line) + "\n";
        return text;
    }
};

Manual ReadManual() {
    // The manual is read from the source tree named by LUMADRIN_SOURCE_DIR, not from the build
    // tree; if the variable is missing or the file can't be opened, the exception fails the
    // calling test.
    const char* source = std::getenv("LUMADRIN_SOURCE_DIR");
    if (!source) throw std::runtime_error("LUMADRIN_SOURCE_DIR is not set");
    std::ifstream in(std::string(source) + "/src/app/lumadrin-cli.1");
    if (!in) throw std::runtime_error("src/app/lumadrin-cli.1 cannot be read");
    Manual manual;
    std::string line, section, command;
    while (std::getline(in, line)) {
        if (line.starts_with(".SH ")) {
            section = line.substr(4);
            // Clearing the command here keeps lines of sections after COMMANDS from being added to
            // the last command.
            command.clear();
        } else if (line.starts_with(".SS ") && section == "COMMANDS") {
            command = line.substr(4);
        } else {
            manual.sections[section].push_back(line);
            if (!command.empty()) manual.commands[command].push_back(line);
        }
    }
    return manual;
}

// The help's commands: the synopsis (the command's line and its continuation lines) and the whole block.
struct HelpCommand {
    std::string synopsis;
    std::string block;
};

std::string HelpText() {
    std::ostringstream out, err;
    // This check does not stop the test, so a wrong exit code is reported while the output is
    // still checked.
    EXPECT_EQ(Run({"--help"}, out, err), kExitOk);
    return out.str();
}

std::map<std::string, HelpCommand> HelpCommands(const std::string& help) {
    std::map<std::string, HelpCommand> commands;
    std::istringstream in(help);
    std::string line;
    HelpCommand* current = nullptr;
    bool in_synopsis = false;
    while (std::getline(in, line)) {
        std::smatch m;
        // A command line is exactly two spaces, a lowercase name, and optionally a space and
        // arguments; "  --help" does not match because of the dash.
        if (std::regex_match(line, m, std::regex(R"(  ([a-z]+)( .*)?)"))) {
            current = &commands[m[1]];
            current->synopsis = line;
            in_synopsis = true;
        } else if (current && line.starts_with("        ") && in_synopsis) {
            current->synopsis += line;
        } else if (current && line.starts_with("      ")) {
            in_synopsis = false;
        } else {
            // Any other line, such as a blank line or a top-level "  --option", ends the current
            // command.
            current = nullptr;
        }
        if (current) current->block += line + "\n";
    }
    return commands;
}

TEST(CliManualTest, CommandsSynopsesAndOptionsAreThoseOfTheHelp) {
    const Manual manual = ReadManual();
    const auto help = HelpCommands(HelpText());
    ASSERT_FALSE(help.empty());

    std::set<std::string> help_names, manual_names;
    for (const auto& [name, command] : help) help_names.insert(name);
    for (const auto& [name, lines] : manual.commands) manual_names.insert(name);
    EXPECT_EQ(help_names, manual_names);

    const std::string synopsis = Collapsed(manual.PlainText(manual.sections.at("SYNOPSIS")));
    for (const auto& [name, command] : help) {
        SCOPED_TRACE(name);
        // Help lines "  export DIR" and "        [--force]" join into "export DIR [--force]",
        // which must appear as "lumadrin-cli export DIR [--force]" in the collapsed SYNOPSIS.
        EXPECT_NE(synopsis.find("lumadrin-cli " + Collapsed(command.synopsis)), std::string::npos)
            << "the help's synopsis: " << Collapsed(command.synopsis) << "\nthe manual's: " << synopsis;
        // A missing command was already reported by the name comparison, and at() would throw.
        if (!manual.commands.contains(name)) continue;
        std::string described;
        for (const auto& line : manual.commands.at(name)) described += Plain(line) + "\n";
        EXPECT_EQ(Matches(command.block, "--[a-z]+"), Matches(described, "--[a-z]+"));
    }
}

TEST(CliManualTest, ProgramOptionsAndExitCodesAreThoseOfTheHelp) {
    const Manual manual = ReadManual();
    const std::string help = HelpText();

    // The options outside the commands: the help's lines "  --name".
    std::string options;
    for (const auto& line : manual.sections.at("OPTIONS")) options += Plain(line) + "\n";
    // The help must be searched for "\n" as well as "^", because ^ matches only at the start of
    // the text here. Requiring exactly two spaces before "--" leaves out the more deeply indented
    // options of the commands.
    EXPECT_EQ(Matches(help, R"((^|\n)  (--[a-z]+))", 2), Matches(options, "--[a-z]+"));

    // Every number of the help's "Exit codes: ..." sentence, and no other, in EXIT STATUS.
    std::smatch exit_codes;
    // The lazy match stops at the first ")." after "Exit codes:". [\s\S] is used so the match can
    // cross newlines.
    ASSERT_TRUE(std::regex_search(help, exit_codes, std::regex(R"(Exit codes:[\s\S]*?\)\.)")));
    std::string status;
    for (const auto& line : manual.sections.at("EXIT STATUS")) status += Plain(line) + "\n";
    EXPECT_EQ(Matches(exit_codes.str(), R"(\b[0-9]+\b)"), Matches(status, R"(\b[0-9]+\b)"));
}

TEST(CliManualTest, SettingsKeysAreTheStoredOnesInTheirSections) {
    const Manual manual = ReadManual();
    std::set<std::string> documented;
    std::string section;
    const auto& lines = manual.sections.at("SETTINGS");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::smatch m;
        const std::string line = Plain(lines[i]);
        // A line holding only "[name]" starts a section. Keys that come before any such line get
        // an empty section prefix.
        if (std::regex_match(line, m, std::regex(R"(\[([a-z]+)\])"))) section = m[1];
        // The raw line is checked against ".TP", and the line after it is taken as the key.
        if (lines[i] == ".TP" && i + 1 < lines.size()) documented.insert(section + "/" + Plain(lines[i + 1]));
    }

    GallerySettings settings;
    settings.otocit = true;  // the extension section is listed only when it differs from its defaults
    std::set<std::string> stored;
    for (const auto& entry : StoredSettingsEntries(settings)) stored.insert(entry.section + "/" + entry.key);
    EXPECT_EQ(documented, stored);
}

}  // namespace
}  // namespace lumadrin::cli
