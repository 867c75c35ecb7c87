/*
 * Drives cli::Run in-process, with string streams, to check the settings command and the --set,
 * --settings and --save options that build and exif share. Each fixture points LUMADRIN_HOME at an
 * empty scratch folder, so only files that a test writes there or names are read. Expected output
 * is kDefaultOutput with single lines swapped by DefaultOutputWith. Parameterised suites hold
 * accepted values, refused values and other usage errors; each refusal is checked for exit 2,
 * empty stdout and no file written. Further tests cover lenient file reading, save round trips,
 * checks on named files and how NUL bytes show in messages.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <sstream>

#include "app/cli.h"
#include "platform/cp1250.h"
#include "support/test_support.h"

namespace lumadrin {
namespace {

using test::ReadFile;
using test::ScopedEnv;
using test::ScratchFolder;
using test::WriteFile;

// What settings prints when nothing is set: two sections, one key per line, LF endings, in this
// fixed order.
const std::string kDefaultOutput =
    "[hlavni]\n"
    "nazev=Moje fotogalerie\n"
    "sirkastranky=720\n"
    "sloupce=3\n"
    "radky=3\n"
    "pozadistranky=8388608\n"
    "barvatextu=16777215\n"
    "vicestranek=1\n"
    "nazvy=1\n"
    "otevrit=0\n"
    "velikostobrazku=600\n"
    "velikostnahledu=160\n"
    "pozadinahledu=8404992\n"
    "ramecek=1\n"
    "kompreseobrazek=75\n"
    "kompresenahled=85\n"
    "[php]\n"
    "php=0\n"
    "dalsi=0\n"
    "nazevgalerie=1\n"
    "nazevobrazku=1\n"
    "diskuse=1\n"
    "exif=0\n"
    "kamera=1\n"
    "rozliseni=1\n"
    "velikost=1\n"
    "cas=1\n"
    "clona=1\n"
    "iso=1\n"
    "blesk=1\n"
    "email=@\n"
    "nahledypruchozi=0\n";

// The exit code and everything cli::Run wrote to each stream during one call.
struct Result {
    int code;
    std::string out;
    std::string err;
};

// `text` (by default the default output) with the line of `key` replaced by `line`.
std::string DefaultOutputWith(const std::string& key, const std::string& line,
                              std::string text = kDefaultOutput) {
    // Searching for a newline, the key and "=" anchors the match at the start of a line, so a key
    // never matches the tail of a longer key; the +1 steps past that newline.
    auto at = text.find("\n" + key + "=") + 1;
    // Replaces text only up to the next newline, which stays: with key "radky" and line "radky=1",
    // the line "radky=3" becomes "radky=1" and every other line is untouched.
    text.replace(at, text.find('\n', at) - at, line);
    return text;
}

class CliSettingsTest : public ::testing::Test {
  protected:
    Result Run(std::vector<std::string> args) {
        std::ostringstream out, err;
        int code = cli::Run(args, out, err);
        return {code, out.str(), err.str()};
    }

    // The user's settings folder, empty unless a test puts a lumadrin.ini there.
    ScratchFolder home_;
    // Declared after home_, so it is built once the folder exists, and it is destroyed first,
    // restoring the variable before the folder goes.
    ScopedEnv home_env_{"LUMADRIN_HOME", home_.path().string()};
    // A separate scratch folder for files that tests name explicitly, so checks that home_ stays
    // empty remain meaningful.
    ScratchFolder folder_;
};

TEST_F(CliSettingsTest, WithoutAnySettingsFilePrintsTheDefaults) {
    auto r = Run({"settings"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, kDefaultOutput);
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(home_.Names().empty());  // printing writes nothing
}

TEST_F(CliSettingsTest, PrintsTheExtensionsSectionOnlyWhenItIsWritten) {
    auto r = Run({"settings", "--set", "otocit=1"});
    EXPECT_EQ(r.code, 0) << r.err;
    // Writing one extension key adds the whole [rozsireni] section, with its other keys at their
    // defaults.
    EXPECT_EQ(r.out, kDefaultOutput + "[rozsireni]\notocit=1\nvynechat=0\nspravaheslo=\nvzhled=klasicky\nalba=0\n");
    // Writing otocit back to its default of 0 prints no section, so naming one of its keys with
    // --set does not by itself bring the section in.
    EXPECT_EQ(Run({"settings", "--set", "otocit=0"}).out, kDefaultOutput);
    // A switch refuses any word but 0 or 1, and the refusal is a usage error.
    r = Run({"settings", "--set", "otocit=ano"});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("--set otocit=ano: otocit takes 0 or 1"), std::string::npos) << r.err;
}

TEST_F(CliSettingsTest, ReadsTheUsersFileOrTheNamedOneAsUtf8) {
    // The file has CRLF line endings and Windows-1250 bytes; the expectation below has them
    // printed as UTF-8 with LF endings.
    WriteFile(home_ / "lumadrin.ini", "[hlavni]\r\nnazev=\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2\r\n");
    // The spaces around the value and its single quotes are stripped on reading.
    WriteFile(folder_ / "other.ini", "[php]\nemail=  'n\xE1vrat@p\xF8\xEDklad.cz'  \n");
    EXPECT_EQ(Run({"settings"}).out, DefaultOutputWith("nazev", "nazev=Žluťoučký kůň"));
    // With --settings the home file is not read: only email differs from the defaults, and nazev
    // keeps its default.
    EXPECT_EQ(Run({"settings", "--settings", (folder_ / "other.ini").string()}).out,
              DefaultOutputWith("email", "email=návrat@příklad.cz"));
}

struct SetCase {
    const char* name;
    const char* assignment;
    const char* key;
    const char* line;

    // Lets gtest name a failing case by its name instead of dumping the struct's bytes.
    friend void PrintTo(const SetCase& c, std::ostream* os) { *os << c.name; }
};

class CliSetTest : public CliSettingsTest, public ::testing::WithParamInterface<SetCase> {};

TEST_P(CliSetTest, AppliesTheValueAsAFileLine) {
    const auto& c = GetParam();
    auto r = Run({"settings", "--set", c.assignment});
    EXPECT_EQ(r.code, 0) << r.err;
    // The output is the defaults with only the line of c.key replaced, so the value is normalised
    // and no other key changes.
    EXPECT_EQ(r.out, DefaultOutputWith(c.key, c.line));
}

// Cases named after their name field, which gtest needs to be letters, digits or underscores. 0x0A
// is read as hex 10 and $0000FF as 255; keys match in any letter case; quotes and outer spaces go;
// size values are kept as typed text; and the value runs from the first "=".
INSTANTIATE_TEST_SUITE_P(
    Cases, CliSetTest,
    ::testing::Values(
        SetCase{"KeyWithoutCase", "SLOUPCE=0x0A", "sloupce", "sloupce=10"},
        SetCase{"LowestInRange", "radky=1", "radky", "radky=1"},
        SetCase{"HighestInRange", "sloupce=20", "sloupce", "sloupce=20"},
        SetCase{"QualityZero", "kompresenahled=0", "kompresenahled", "kompresenahled=0"},
        SetCase{"Switch", "Php=1", "php", "php=1"},
        SetCase{"SwitchQuoted", "vicestranek='0'", "vicestranek", "vicestranek=0"},
        SetCase{"ColourHex", "pozadistranky=$0000FF", "pozadistranky", "pozadistranky=255"},
        SetCase{"SystemColour", "barvatextu=-2147483643", "barvatextu", "barvatextu=-2147483643"},
        SetCase{"SizeIsTextAsTyped", "velikostobrazku=abc", "velikostobrazku", "velikostobrazku=abc"},
        SetCase{"TextTrimmedAndUnquoted", "nazev= \"Na horách\" ", "nazev", "nazev=Na horách"},
        SetCase{"EmptyValue", "email=", "email", "email="},
        SetCase{"ValueWithEquals", "nazev=a=b", "nazev", "nazev=a=b"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// A typed value that its key cannot take is refused, where the same value in a file reads leniently.
struct RefusedCase {
    const char* name;
    const char* assignment;
    // Expected right after the program name on stderr; it names the value as typed but the key in
    // lower case, as in SwitchTwo.
    const char* message;

    friend void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }
};

class CliSetRefusedTest : public CliSettingsTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(CliSetRefusedTest, IsAUsageErrorNamingWhatTheKeyTakes) {
    const auto& c = GetParam();
    // --save is added so that an empty folder_ afterwards proves the refusal came before any
    // write.
    auto r = Run({"settings", "--set", c.assignment, "--save", (folder_ / "never.ini").string()});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    // The message is followed by a blank line and then the usage text.
    EXPECT_TRUE(r.err.starts_with("lumadrin-cli: " + std::string(c.message) + "\n\nUsage: lumadrin-cli"))
        << r.err;
    EXPECT_TRUE(folder_.Names().empty());
}

// $FFFFFFFF comes out negative and so below 0. 99999999999 gets the same range message as any
// other out-of-range number. The colour messages give the key's default in hex: 16777215 is
// 0xFFFFFF and 8404992 is 0x804000.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliSetRefusedTest,
    ::testing::Values(
        RefusedCase{"SwitchWord", "php=yes", "--set php=yes: php takes 0 or 1"},
        RefusedCase{"SwitchTwo", "Php=2", "--set Php=2: php takes 0 or 1"},
        RefusedCase{"SwitchEmpty", "ramecek=", "--set ramecek=: ramecek takes 0 or 1"},
        RefusedCase{"NumberWord", "sloupce=abc",
                    "--set sloupce=abc: sloupce takes a whole number from 1 to 20"},
        RefusedCase{"NumberTooLong", "sloupce=99999999999",
                    "--set sloupce=99999999999: sloupce takes a whole number from 1 to 20"},
        RefusedCase{"NumberBelowRange", "radky=0", "--set radky=0: radky takes a whole number from 1 to 100"},
        RefusedCase{"NumberAboveRange", "sirkastranky=1601",
                    "--set sirkastranky=1601: sirkastranky takes a whole number from 100 to 1600"},
        RefusedCase{"NegativeHexBelowRange", "kompreseobrazek=$FFFFFFFF",
                    "--set kompreseobrazek=$FFFFFFFF: kompreseobrazek takes a whole number from 0 to 100"},
        RefusedCase{"NumberWithFraction", "kompresenahled=85.5",
                    "--set kompresenahled=85.5: kompresenahled takes a whole number from 0 to 100"},
        RefusedCase{"NumberInCzech", "sloupce=třicet",
                    "--set sloupce=třicet: sloupce takes a whole number from 1 to 20"},
        RefusedCase{"ColourWord", "barvatextu=white",
                    "--set barvatextu=white: barvatextu takes a whole number (a colour as 0xBBGGRR, e.g. "
                    "0xFFFFFF)"},
        RefusedCase{
            "ColourTooLong", "pozadinahledu=0x1FFFFFFFF",
            "--set pozadinahledu=0x1FFFFFFFF: pozadinahledu takes a whole number (a colour as 0xBBGGRR, "
            "e.g. 0x804000)"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// Every command that takes --set refuses the same way, before it reads or writes anything.
TEST_F(CliSettingsTest, BuildAndExifRefuseTheSameValues) {
    ScratchFolder target;
    // Both commands get the same bad switch; build is given an existing source and a fresh target.
    for (auto args : {std::vector<std::string>{"build", "--set", "php=yes", folder_.path().string(),
                                               target.path().string()},
                      std::vector<std::string>{"exif", "--line", "--set", "php=yes", "photo.jpg"}}) {
        auto r = Run(args);
        EXPECT_EQ(r.code, 2) << args[0];
        EXPECT_TRUE(r.err.starts_with("lumadrin-cli: --set php=yes: php takes 0 or 1\n\n")) << r.err;
        EXPECT_EQ(r.out, "");
    }
    // The build target stays empty, so nothing was made before the refusal.
    EXPECT_TRUE(target.Names().empty());
}

TEST_F(CliSettingsTest, TheSameValuesInAFileReadAsBefore) {
    // Values of the kinds --set refuses, here read from a file.
    WriteFile(folder_ / "s.ini",
              "[hlavni]\nsloupce=99999999999\nradky=0\nbarvatextu=white\nramecek=2\n[php]\nphp=yes\n");
    auto r = Run({"settings", "--settings", (folder_ / "s.ini").string()});
    // Reading the file does not fail on them: only radky changes, its 0 coming out as 1, the
    // bottom of its 1 to 100 range.
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, DefaultOutputWith("radky", "radky=1"));  // the others give their defaults
}

TEST_F(CliSettingsTest, SetsApplyInOrderAfterTheFile) {
    WriteFile(folder_ / "s.ini", "[hlavni]\nsloupce=7\nradky=8\n");
    // sloupce ends at 6: the last --set outranks both the earlier --set of 5 and the file's 7,
    // while the file's radky=8 stands.
    auto r = Run(
        {"settings", "--set", "sloupce=5", "--settings", (folder_ / "s.ini").string(), "--set", "sloupce=6"});
    // The nested calls replace two lines of the default text.
    EXPECT_EQ(r.out, DefaultOutputWith("radky", "radky=8", DefaultOutputWith("sloupce", "sloupce=6")));
}

TEST_F(CliSettingsTest, SaveWritesWhatItPrintsAndReadsBack) {
    const auto saved = folder_ / "saved.ini";
    // A single run both prints and saves, so the saved file can be compared with what was printed.
    auto first = Run({"settings", "--set", "nazev=Černá hora", "--set", "exif=1", "--save", saved.string()});
    ASSERT_EQ(first.code, 0) << first.err;
    const std::string file = ReadFile(saved);
    EXPECT_NE(file.find(Cz("[hlavni]\r\nnazev=Černá hora\r\n")),
              std::string::npos);  // Windows-1250
    // Keys from the second section are written too, also with CRLF endings.
    EXPECT_NE(file.find("\r\nexif=1\r\n"), std::string::npos);

    auto second = Run({"settings", "--settings", saved.string()});
    // Reading the saved file back prints exactly the first output, so saving loses nothing that
    // the print shows.
    EXPECT_EQ(second.out, first.out);
    EXPECT_NE(second.out.find("nazev=Černá hora\n"), std::string::npos);
}

TEST_F(CliSettingsTest, FailedSaveExitsWithTheMessage) {
    // A regular file named plain makes any path below it impossible to create.
    WriteFile(folder_ / "plain", "");
    const auto target = folder_ / "plain" / "s.ini";
    auto r = Run({"settings", "--save", target.string()});
    // A failed write is a runtime failure: exit 1 and the message alone, with no usage text.
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "lumadrin-cli: Unable to write to " + target.string() + "\n");
}

struct UsageCase {
    const char* name;
    std::vector<std::string> args;
    const char* message;  // expected in stderr

    friend void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }
};

class CliUsageErrorTest : public CliSettingsTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(CliUsageErrorTest, PrintsUsageToStderrAndExits2) {
    const auto& c = GetParam();
    // Every case gets --save appended, so an empty folder_ afterwards shows that no case wrote a
    // file before failing.
    auto args = c.args;
    args.push_back("--save");
    args.push_back((folder_ / "never.ini").string());
    auto r = Run(args);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Usage: lumadrin-cli"), std::string::npos);
    EXPECT_TRUE(folder_.Names().empty());
}

// zdrojcesta is refused as unknown even though it is a settings field. A character Windows-1250
// lacks is named by its code point. A line break is refused because the saved file is line based.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliUsageErrorTest,
    ::testing::Values(
        UsageCase{"UnknownKey", {"settings", "--set", "sloupec=3"}, "unknown settings key 'sloupec'"},
        UsageCase{
            "FolderIsNoKey", {"settings", "--set", "zdrojcesta=/x"}, "unknown settings key 'zdrojcesta'"},
        UsageCase{"NoEquals", {"settings", "--set", "sloupce"}, "--set needs KEY=VALUE"},
        UsageCase{"UnmappableCharacter", {"settings", "--set", "nazev=Hory 中国"}, "U+4E2D '中'"},
        UsageCase{"LineBreakInValue", {"settings", "--set", "nazev=a\n[php]\nphp=1"}, "line break"},
        UsageCase{"UnknownArgument", {"settings", "--bogus"}, "unknown argument '--bogus'"},
        UsageCase{"UnknownCommand", {"publish"}, "unknown command 'publish'"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(CliSettingsTest, MissingOptionValueIsAUsageError) {
    // --set as the last argument has no value.
    auto r = Run({"settings", "--set"});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("--set needs a value"), std::string::npos) << r.err;
    // No arguments at all is also a usage error.
    EXPECT_EQ(Run({}).code, 2);
}

TEST_F(CliSettingsTest, HelpPrintsUsageToStdout) {
    // Help for the whole program and help for one command both go to stdout with exit 0, unlike
    // usage errors.
    for (auto args : {std::vector<std::string>{"--help"}, std::vector<std::string>{"settings", "--help"}}) {
        auto r = Run(args);
        EXPECT_EQ(r.code, 0);
        EXPECT_NE(r.out.find("  settings [--settings FILE] [--set KEY=VALUE]... [--admin-password-file FILE] "
                             "[--save FILE]"),
                  std::string::npos);
        EXPECT_EQ(r.err, "");
    }
}

// A file named on the command line must be there: a mistyped name would otherwise give a gallery of defaults
// (or pages without their words) and exit 0. A folder or a pipe is refused without being opened.
TEST_F(CliSettingsTest, NamedFilesThatAreMissingOrNoRegularFilesAreUsageErrors) {
    // A named pipe; ASSERT ends the test if it cannot be made, since one case depends on it.
    ASSERT_EQ(mkfifo((folder_ / "pipe").c_str(), 0600), 0);
    const std::string fine = (folder_ / "fine.ini").string();
    WriteFile(fine, "");
    // target is never created; the final check shows that no build got far enough to make it.
    const std::string source = folder_.path().string(), target = (folder_ / "target").string();
    const struct {
        std::string file;
        std::string problem;
    } files[] = {
        {(folder_ / "my.inii").string(), "no such file"},
        {"/nonexistent/x.ini", "no such file"},
        {folder_.path().string(), "a folder, not a file"},
        {(folder_ / "pipe").string(), "not a regular file (a pipe, socket or device)"},
    };
    for (const auto& f : files) {
        // Each bad file is tried under every option that takes a file. For --vocabulary and
        // --captions a valid empty settings file comes first, so the option under test is the one
        // that fails.
        for (const std::vector<std::string>& args : std::initializer_list<std::vector<std::string>>{
                 {"settings", "--settings", f.file},
                 {"exif", "--settings", f.file, "photo.jpg"},
                 {"build", "--settings", f.file, source, target},
                 {"build", "--settings", fine, "--vocabulary", f.file, source, target},
                 {"build", "--settings", fine, "--captions", f.file, source, target},
             }) {
            // The option is the argument just before the file, so the message prefix names the
            // option that took it.
            const std::string option = *(std::find(args.begin(), args.end(), f.file) - 1);
            SCOPED_TRACE(args[0] + " " + option + " " + f.file);
            auto r = Run(args);
            EXPECT_EQ(r.code, 2);
            EXPECT_TRUE(
                r.err.starts_with("lumadrin-cli: " + option + " " + f.file + ": " + f.problem + "\n\n"))
                << r.err;
            EXPECT_EQ(r.out, "");
        }
    }
    EXPECT_FALSE(std::filesystem::exists(target));
}

// Only the program's own lumadrin.ini may be missing; a named file larger than any settings file is refused.
TEST_F(CliSettingsTest, ASettingsFileLargerThanAnyIsRefusedByName) {
    const auto huge = folder_ / "huge.ini";
    // About 2 MiB of newlines after a valid section push the file past the 1 MiB limit that the
    // message names.
    WriteFile(huge, "[hlavni]\r\nsloupce=5\r\n" + std::string(2 * 1024 * 1024, '\n'));
    auto r = Run({"settings", "--settings", huge.string()});
    // Exit 1 and the message alone: a file that is too large is a runtime failure, not a usage
    // error.
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "lumadrin-cli: Soubor " + huge.string() +
                         " je příliš velký (víc než 1 MiB) a nebude načten.\n");
    EXPECT_EQ(r.out, "");
}

// An editor's UTF-8 file holding bytes that are no UTF-8: saved into itself, it stays byte for byte.
TEST_F(CliSettingsTest, SavingAFileIntoItselfKeepsItByteForByte) {
    const auto file = folder_ / "s.ini";
    // The bytes mix an encoding signature, a comment line, a nazev in single-byte text, a spaced
    // key with a hex value and a quoted UTF-8 email.
    const std::string bytes =
        "\xEF\xBB\xBF; moje\n[hlavni]\nnazev=\xC8"
        "ern\xE1 hora\nsloupce = 0x05\n[php]\nemail=\"j\xC3\xA1@example.cz\"\n";
    WriteFile(file, bytes);
    // The same file is both read and saved.
    auto r = Run({"settings", "--settings", file.string(), "--save", file.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    // The keys the file lacks are added; every line it had stays as it was.
    const std::string saved = ReadFile(file);
    EXPECT_TRUE(
        saved.starts_with("\xEF\xBB\xBF; moje\n[hlavni]\nnazev=\xC8"
                          "ern\xE1 hora\nsloupce = 0x05\n"))
        << saved;
    EXPECT_NE(saved.find("\n[php]\nemail=\"j\xC3\xA1@example.cz\"\n"), std::string::npos) << saved;
    // The printed output shows both values in UTF-8, whatever encoding their bytes were in.
    EXPECT_NE(r.out.find("nazev=Černá hora\n"), std::string::npos);
    EXPECT_NE(r.out.find("email=já@example.cz\n"), std::string::npos);

    // A second save of the saved file changes neither the file nor the output.
    auto again = Run({"settings", "--settings", file.string(), "--save", file.string()});
    EXPECT_EQ(again.out, r.out);
    EXPECT_EQ(ReadFile(file), saved);
}

// A NUL in a value, typed or read from a file, is shown where the message names the value, not cut there.
TEST_F(CliSettingsTest, ANulOfAValueShowsInTheMessage) {
    using namespace std::string_literals;
    const std::string source = folder_.path().string(), target = folder_.path().string();
    // The s suffix keeps the NUL inside the std::string. The literal is split so that "\0" is one
    // NUL followed by the characters 00, not the octal escape \000. The bytes 5, NUL, 0, 0 then
    // show in the message as 5\000.
    auto r = Run({"build", "--set",
                  "velikostobrazku=5\0"
                  "00"s,
                  source, target});
    // velikostobrazku passes --set as text, so the bad number only fails when the build reads it:
    // exit 1, not a usage error.
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "lumadrin-cli: '5\\000' is not a valid integer value\n");

    WriteFile(folder_ / "s.ini",
              "[hlavni]\r\nvelikostobrazku=5\0"
              "00\r\n"s);
    // The same bytes read from a file give the same message.
    r = Run({"build", "--settings", (folder_ / "s.ini").string(), source, target});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "lumadrin-cli: '5\\000' is not a valid integer value\n");

    // A trailing NUL makes a switch value other than 0 or 1, a usage error whose message shows the
    // NUL as \0.
    r = Run({"settings", "--set", "php=1\0"s});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.starts_with("lumadrin-cli: --set php=1\\0: php takes 0 or 1\n")) << r.err;
}

}  // namespace
}  // namespace lumadrin
