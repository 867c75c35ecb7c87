/*
 * Tests how gallery settings are saved to and loaded from an INI-style file. It covers the exact
 * bytes written for the defaults, round trips of every stored key, and how each form of a value is
 * read: hex, clamping, switches, quotes, letter case, encodings and section placement. It also
 * covers how a save merges into an existing file, when the [rozsireni] section appears, and how
 * failed reads and writes are reported. Most tests write a file into a ScratchFolder, call
 * LoadSettings or SaveSettings, and compare either the loaded GallerySettings or the bytes read
 * back with ReadFile.
 */
#include "settings/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/cp1250.h"
#include "platform/error.h"
#include "platform/ini_file.h"
#include "support/test_support.h"

namespace lumadrin {
namespace {

using test::ReadFile;
using test::ScratchFolder;
using test::WriteFile;

// What the writer makes of the defaults: every key, in order, in its section.
const std::string kDefaultFile =
    "[hlavni]\r\n"
    "nazev=Moje fotogalerie\r\n"
    "sirkastranky=720\r\n"
    "sloupce=3\r\n"
    "radky=3\r\n"
    "pozadistranky=8388608\r\n"
    "barvatextu=16777215\r\n"
    "vicestranek=1\r\n"
    "nazvy=1\r\n"
    "otevrit=0\r\n"
    "velikostobrazku=600\r\n"
    "velikostnahledu=160\r\n"
    "pozadinahledu=8404992\r\n"
    "ramecek=1\r\n"
    "kompreseobrazek=75\r\n"
    "kompresenahled=85\r\n"
    "[php]\r\n"
    "php=0\r\n"
    "dalsi=0\r\n"
    "nazevgalerie=1\r\n"
    "nazevobrazku=1\r\n"
    "diskuse=1\r\n"
    "exif=0\r\n"
    "kamera=1\r\n"
    "rozliseni=1\r\n"
    "velikost=1\r\n"
    "cas=1\r\n"
    "clona=1\r\n"
    "iso=1\r\n"
    "blesk=1\r\n"
    "email=@\r\n"
    "nahledypruchozi=0\r\n";

// Every stored key away from its default.
const std::string kEveryKeyChanged =
    "[hlavni]\nnazev=\x8Elu\x9Dou\xE8k\xFD\nsirkastranky=1000\nsloupce=5\nradky=7\npozadistranky=255\n"
    "barvatextu=0\nvicestranek=0\nnazvy=0\notevrit=1\nvelikostobrazku=800\nvelikostnahledu=$A0\n"
    "pozadinahledu=-1\nramecek=0\nkompreseobrazek=50\nkompresenahled=60\n"
    "[php]\nphp=1\ndalsi=1\nnazevgalerie=0\nnazevobrazku=0\ndiskuse=0\nexif=1\nkamera=0\nrozliseni=0\n"
    "velikost=0\ncas=0\nclona=0\niso=0\nblesk=0\nemail=a@b.cz\nnahledypruchozi=1\n";

// Saves into out.ini of a new ScratchFolder and returns the bytes written, so a test can compare a
// whole file against kDefaultFile rather than single fields.
std::string Saved(const GallerySettings& settings) {
    ScratchFolder folder;
    SaveSettings(folder / "out.ini", settings);
    return ReadFile(folder / "out.ini");
}

// The writer ends lines with CRLF and writes the [hlavni] keys, then the [php] keys, in a fixed
// order; no [rozsireni] section appears while its options keep their defaults.
TEST(SettingsFileTest, SavingDefaultsWritesEveryKeyInOrder) {
    EXPECT_EQ(Saved(GallerySettings{}), kDefaultFile);
}

// The first load moves every key away from its default, and the ASSERT checks that it did, so the
// second load must actively reset each field rather than merely leave it alone.
TEST(SettingsFileTest, LoadingAMissingFileGivesEveryDefaultAndKeepsTheFolders) {
    ScratchFolder folder;
    WriteFile(folder / "changed.ini", kEveryKeyChanged);
    GallerySettings settings;
    settings.zdrojcesta = "/photos";
    settings.cilcesta = "/gallery";
    LoadSettings(folder / "changed.ini", settings);
    ASSERT_NE(Saved(settings), kDefaultFile);

    // A missing file resets every stored key, but zdrojcesta and cilcesta are not stored keys and
    // keep what the caller set.
    LoadSettings(folder / "missing.ini", settings);
    EXPECT_EQ(Saved(settings), kDefaultFile);
    EXPECT_TRUE(settings.ramecek && settings.diskuse && settings.blesk);
    EXPECT_FALSE(settings.php || settings.otevrit || settings.exif);
    EXPECT_EQ(settings.zdrojcesta, "/photos");
    EXPECT_EQ(settings.cilcesta, "/gallery");
}

// Loads the file with every key changed, saves it to a new file and loads that again; the two
// GallerySettings must compare equal, so no key is lost or altered by the writer.
TEST(SettingsFileTest, EveryKeyRoundTrips) {
    ScratchFolder folder;
    WriteFile(folder / "changed.ini", kEveryKeyChanged);
    GallerySettings loaded;
    LoadSettings(folder / "changed.ini", loaded);
    // The title's bytes come back exactly as they stood in a file without a byte-order mark.
    EXPECT_EQ(loaded.nazev, "\x8Elu\x9Dou\xE8k\xFD");
    EXPECT_EQ(loaded.velikostnahledu, "$A0");  // a text: kept as typed
    // A colour is not clamped, so -1 survives as read.
    EXPECT_EQ(loaded.pozadinahledu, -1);

    SaveSettings(folder / "again.ini", loaded);
    GallerySettings reloaded;
    LoadSettings(folder / "again.ini", reloaded);
    EXPECT_EQ(reloaded, loaded);
}

// One line of a file and the value the key then has, in the form the writer writes.
struct ReadForm {
    // name labels the case in gtest output and in its test name; file is the whole file content;
    // key and value are the key to look up after loading and the text the writer should give for
    // it.
    const char* name;
    std::string file;
    const char* key;
    std::string value;

    // Prints only the label, so a failure shows the case name instead of the raw file bytes.
    friend void PrintTo(const ReadForm& c, std::ostream* os) { *os << c.name; }
};

class SettingsReadFormTest : public ::testing::TestWithParam<ReadForm> {};

// Finds key among the entries the writer would store for these settings and returns their text. An
// unknown key records a failure and returns an empty string, so a misspelt key fails instead of
// matching an empty expectation.
std::string WrittenValue(const GallerySettings& settings, const std::string& key) {
    for (const auto& entry : StoredSettingsEntries(settings))
        if (entry.key == key) return entry.value;
    ADD_FAILURE() << "no key " << key;
    return {};
}

// Loads the case's file into default settings; keys the file does not name stay at their defaults,
// which several cases expect.
TEST_P(SettingsReadFormTest, ReadsAsStored) {
    const auto& c = GetParam();
    ScratchFolder folder;
    WriteFile(folder / "s.ini", c.file);
    GallerySettings settings;
    LoadSettings(folder / "s.ini", settings);
    EXPECT_EQ(WrittenValue(settings, c.key), c.value);
}

// Examples: 0x0A and $0C read as hex, giving 10 and 12; a word or an empty value gives the default
// 3; sloupce is clamped to 1..20, radky to 1..100, sirkastranky to 100..1600 and the qualities to
// 0..100; $FFFFFFFF ends at the width's lower bound; colours are not clamped; 2 and -1 turn a
// switch on, and a word keeps its default; text is trimmed unless quoted; section and key names
// ignore case; a key under the other section is ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsReadFormTest,
    ::testing::Values(
        ReadForm{"HexColumns", "[hlavni]\nsloupce=0x0A\n", "sloupce", "10"},
        ReadForm{"DollarHex", "[hlavni]\nsloupce=$0C\n", "sloupce", "12"},
        ReadForm{"WordGivesDefault", "[hlavni]\nsloupce=ten\n", "sloupce", "3"},
        ReadForm{"EmptyGivesDefault", "[hlavni]\nsloupce=\n", "sloupce", "3"},
        ReadForm{"ColumnsClampedUp", "[hlavni]\nsloupce=0\n", "sloupce", "1"},
        ReadForm{"ColumnsClampedDown", "[hlavni]\nsloupce=21\n", "sloupce", "20"},
        ReadForm{"RowsClampedUp", "[hlavni]\nradky=0\n", "radky", "1"},
        ReadForm{"RowsClampedDown", "[hlavni]\nradky=101\n", "radky", "100"},
        ReadForm{"WidthClampedDown", "[hlavni]\nsirkastranky=99999\n", "sirkastranky", "1600"},
        ReadForm{"WidthClampedUp", "[hlavni]\nsirkastranky=-5\n", "sirkastranky", "100"},
        ReadForm{"NegativeHexClamped", "[hlavni]\nsirkastranky=$FFFFFFFF\n", "sirkastranky", "100"},
        ReadForm{"QualityClampedDown", "[hlavni]\nkompreseobrazek=101\n", "kompreseobrazek", "100"},
        ReadForm{"QualityClampedUp", "[hlavni]\nkompresenahled=-1\n", "kompresenahled", "0"},
        ReadForm{"ColourHex", "[hlavni]\npozadistranky=$0000FF\n", "pozadistranky", "255"},
        ReadForm{"ColourUnclamped", "[hlavni]\nbarvatextu=-16777216\n", "barvatextu", "-16777216"},
        ReadForm{"ColourWordGivesDefault", "[hlavni]\nbarvatextu=white\n", "barvatextu", "16777215"},
        ReadForm{"SwitchTwoIsOn", "[hlavni]\nvicestranek=2\n", "vicestranek", "1"},
        ReadForm{"SwitchZeroIsOff", "[hlavni]\nvicestranek=0\n", "vicestranek", "0"},
        ReadForm{"SwitchYesGivesDefaultOn", "[hlavni]\nvicestranek=yes\n", "vicestranek", "1"},
        ReadForm{"SwitchYesGivesDefaultOff", "[hlavni]\notevrit=yes\n", "otevrit", "0"},
        ReadForm{"SwitchNegativeIsOn", "[php]\nphp=-1\n", "php", "1"},
        ReadForm{"TextTrimmed", "[hlavni]\nnazev=  Moje  \n", "nazev", "Moje"},
        ReadForm{"TextUnquoted", "[hlavni]\nnazev=\"  Moje  \"\n", "nazev", "  Moje  "},
        ReadForm{"EmptyTextKept", "[hlavni]\nnazev=\n", "nazev", ""},
        ReadForm{"SizeTextKeptAsTyped", "[hlavni]\nvelikostnahledu= 16O \n", "velikostnahledu", "16O"},
        ReadForm{"NamesWithoutCase", "[HLAVNI]\r\nNAZEV=Velk\xE1\r\n[Php]\r\nEmail='x@y'\r\n", "nazev",
                 "Velk\xE1"},
        ReadForm{"QuotedEmail", "[php]\nemail='x@y'\n", "email", "x@y"},
        ReadForm{"Utf8FileWithMark", "\xEF\xBB\xBF[hlavni]\r\nnazev=Černá hora\r\n", "nazev",
                 Cz("Černá hora")},
        ReadForm{"LinesEndingInCr", "[hlavni]\rnazev=x\rsloupce=5\r[php]\rphp=1\r", "php", "1"},
        ReadForm{"KeyInTheWrongSectionIgnored", "[hlavni]\nphp=1\n[php]\nsloupce=9\n", "php", "0"},
        ReadForm{"KeyInTheWrongSectionIgnoredToo", "[hlavni]\nphp=1\n[php]\nsloupce=9\n", "sloupce", "3"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// A save into an existing file keeps its comment, blank lines and foreign sections, and the nazev
// under [galerie] is not taken for the main title.
TEST(SettingsFileTest, SavingIntoAnExistingFileKeepsEverythingElse) {
    ScratchFolder folder;
    WriteFile(folder / "s.ini",
              "; my gallery\n"
              "[galerie]\n"
              "nazev=ciz\xED\n"
              "\n"
              "[HLAVNI]\n"
              "Sloupce = 5\n"
              "vlastni=x\n"
              "\n");
    GallerySettings settings;
    settings.sloupce = 4;
    // The existing Sloupce = 5 under [HLAVNI] is rewritten in place as sloupce=4 with CRLF,
    // vlastni stays, and the missing main keys go after the section's last key, before its
    // trailing blank line.
    SaveSettings(folder / "s.ini", settings);

    // Builds the expected main keys from kDefaultFile, from nazev up to [php], minus the sloupce
    // line already written in place: 11 bytes, the nine of sloupce=3 plus CRLF.
    std::string main_section_rest = kDefaultFile.substr(kDefaultFile.find("nazev="));
    main_section_rest = main_section_rest.substr(0, main_section_rest.find("[php]"));
    main_section_rest.erase(main_section_rest.find("sloupce=3\r\n"), 11);
    EXPECT_EQ(ReadFile(folder / "s.ini"),
              "; my gallery\n"
              "[galerie]\n"
              "nazev=ciz\xED\n"
              "\n"
              "[HLAVNI]\n"
              "sloupce=4\r\n"
              "vlastni=x\n" +
                  main_section_rest + "\n" + kDefaultFile.substr(kDefaultFile.find("[php]")));
}

// A settings file that an editor saved as UTF-8 with a byte-order mark stays UTF-8 when the program saves
// into it, so that the editor still shows the title as it was typed.
TEST(SettingsFileTest, SavingIntoAUtf8FileKeepsItUtf8) {
    ScratchFolder folder;
    WriteFile(folder / "s.ini", "\xEF\xBB\xBF; moje galerie\n[hlavni]\nnazev=Černá hora\nsloupce=5\n");
    GallerySettings settings;
    LoadSettings(folder / "s.ini", settings);
    ASSERT_EQ(settings.nazev, Cz("Černá hora"));
    settings.nazev = Cz("Bílá hora");
    SaveSettings(folder / "s.ini", settings);

    const std::string file = ReadFile(folder / "s.ini");
    // The changed title is written anew; the columns, unchanged, keep their line as the editor wrote it.
    EXPECT_TRUE(file.starts_with("\xEF\xBB\xBF; moje galerie\n[hlavni]\nnazev=Bílá hora\r\nsloupce=5\n"))
        << file;
    // Reloading must give the same settings, so the rewritten title is read back as the same text.
    GallerySettings reloaded;
    LoadSettings(folder / "s.ini", reloaded);
    EXPECT_EQ(reloaded, settings);
}

// [rozsireni] holds the options the original files do not know; a file of someone who never turns one on
// stays byte for byte what it was.
TEST(SettingsFileTest, TheExtensionsSectionIsWrittenOnlyWhenAnOptionDiffersFromItsDefault) {
    ScratchFolder folder;
    const auto file = folder / "s.ini";
    GallerySettings settings;
    SaveSettings(file, settings);
    EXPECT_EQ(ReadFile(file), kDefaultFile);

    // Once otocit differs from its default, the whole [rozsireni] section is written, each of its
    // options with its current value.
    settings.otocit = true;
    SaveSettings(file, settings);
    EXPECT_EQ(ReadFile(file),
              kDefaultFile + "[rozsireni]\r\notocit=1\r\nvynechat=0\r\nspravaheslo=\r\nvzhled=klasicky\r\nalba=0\r\n");
    GallerySettings read;
    LoadSettings(file, read);
    EXPECT_TRUE(read.otocit);

    settings.otocit = false;  // switched back: the file says so, it does not keep the old value
    // The file already holds the section, so the save rewrites otocit=0 in it rather than dropping
    // the section.
    SaveSettings(file, settings);
    EXPECT_EQ(ReadFile(file),
              kDefaultFile + "[rozsireni]\r\notocit=0\r\nvynechat=0\r\nspravaheslo=\r\nvzhled=klasicky\r\nalba=0\r\n");
    LoadSettings(file, read);
    EXPECT_FALSE(read.otocit);

    settings.vynechat = true;
    SaveSettings(file, settings);
    EXPECT_EQ(ReadFile(file),
              kDefaultFile + "[rozsireni]\r\notocit=0\r\nvynechat=1\r\nspravaheslo=\r\nvzhled=klasicky\r\nalba=0\r\n");
    LoadSettings(file, read);
    EXPECT_TRUE(read.vynechat);

    // An older file reads as off; so does a value that is no number.
    WriteFile(file, kDefaultFile);
    // read still holds true, so only an actual reset to off passes the check below.
    read.otocit = true;
    LoadSettings(file, read);
    EXPECT_FALSE(read.otocit);
    // Section and key names match regardless of case, and blanks around the = are accepted.
    WriteFile(file, kDefaultFile + "[ROZSIRENI]\r\nOtocit = 1\r\n");
    LoadSettings(file, read);
    EXPECT_TRUE(read.otocit);
}

// A path beneath a regular file cannot be created, so SaveSettings throws a Failure whose message
// names the full path.
TEST(SettingsFileTest, FailedSaveRaisesUnableToWrite) {
    ScratchFolder folder;
    WriteFile(folder / "plain", "");
    try {
        SaveSettings(folder / "plain" / "s.ini", GallerySettings{});
        ADD_FAILURE() << "saved into a regular file";
    } catch (const Failure& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + (folder / "plain" / "s.ini").string());
    }
}

// Reading a folder as a file throws nothing here and resets every field, including the php set
// beforehand.
TEST(SettingsFileTest, LoadingAnUnreadableFileGivesDefaults) {
    ScratchFolder folder;
    GallerySettings settings;
    settings.php = true;
    LoadSettings(folder.path(), settings);  // a folder, not a file
    EXPECT_EQ(settings, GallerySettings{});
}

// A file that a person names must be a settings file: anything else is reported by name, and no field
// changes. Only the program's own lumadrin.ini may be missing (LoadSettings gives the defaults then).
TEST(SettingsFileTest, ANamedFileThatIsNoSettingsFileChangesNothing) {
    ScratchFolder folder;
    // mkfifo makes a named pipe: a path that exists but is no regular file.
    ASSERT_EQ(mkfifo((folder / "pipe.ini").c_str(), 0600), 0);
    // A valid start followed by kMaxFileSize blanks puts the file over the limit.
    WriteFile(folder / "huge.ini", "[hlavni]\r\nsloupce=5\r\n" + std::string(IniFile::kMaxFileSize, ' '));
    const struct {
        std::string name;
        std::string says;
    } cases[] = {
        {"missing.ini", Cz(" neexistuje.")},
        {"", Cz(": je to složka, ne soubor.")},
        {"pipe.ini", Cz(": není to obyčejný soubor (je to roura, soket nebo zařízení).")},
        {"huge.ini", Cz(" je příliš velký (víc než 1 MiB) a nebude načten.")},
    };
    GallerySettings mine;
    mine.nazev = "Hory";
    mine.php = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = folder / c.name;
        GallerySettings settings = mine;
        try {
            LoadNamedSettings(path, settings);
            ADD_FAILURE() << "loaded";
        } catch (const Failure& failure) {
            // The oversize message uses a different prefix from the other three.
            const std::string named = c.name == "huge.ini" ? "Soubor " : Cz("Soubor nastavení ");
            EXPECT_EQ(std::string(failure.what()), named + path.string() + c.says);
        }
        // A refused file leaves every field as it was; nothing is reset to defaults.
        EXPECT_EQ(settings, mine);
    }
    // The program's own file too is refused when no settings file can be that large.
    GallerySettings settings = mine;
    // LoadSettings, which gives defaults for a missing file, still throws for an oversize one and
    // leaves the fields alone.
    EXPECT_THROW(LoadSettings(folder / "huge.ini", settings), Failure);
    EXPECT_EQ(settings, mine);
    WriteFile(folder / "mine.ini", "[hlavni]\r\nnazev=Les\r\n");
    // A readable named file does load: the keys it names change, and php, absent from it, returns
    // to its default off instead of keeping mine's true.
    LoadNamedSettings(folder / "mine.ini", settings);
    EXPECT_EQ(settings.nazev, "Les");
    EXPECT_FALSE(settings.php);
}

// Saved with the values it was loaded with, a file stays byte for byte what it was: a UTF-8 file holding
// bytes that are no UTF-8, quotes, blanks, another form of a number, LF line ends.
TEST(SettingsFileTest, SavingTheValuesLoadedKeepsTheFileByteForByte) {
    // Builds a file in forms the writer would not produce itself: a BOM, a title with blanks
    // around the = and an LF end, a hex width, a quoted email and a NUL inside a value.
    std::string file = "\xEF\xBB\xBF" + kDefaultFile;
    using namespace std::string_literals;
    auto replace = [&file](const std::string& line, const std::string& by) {
        file.replace(file.find(line), line.size(), by);
    };
    replace("nazev=Moje fotogalerie\r\n",
            "nazev = \xC8"
            "ern\xE1 \x9Aum\xE1\n");
    replace("sirkastranky=720\r\n", "sirkastranky=0x2D0\n");
    replace("email=@\r\n", "email=\"j\xE1@example.cz\"\r\n");
    // The s suffix makes a std::string, so the embedded NUL is kept; splitting the literal stops
    // the following 00 from being read as more octal digits of the escape.
    replace("velikostobrazku=600\r\n",
            "velikostobrazku=5\0"
            "00\r\n"s);
    ScratchFolder folder;
    WriteFile(folder / "s.ini", file);
    GallerySettings settings;
    LoadSettings(folder / "s.ini", settings);
    EXPECT_EQ(settings.nazev,
              "\xC8"
              "ern\xE1 \x9Aum\xE1");
    // 0x2D0 is 720, so the width loads as a number.
    EXPECT_EQ(settings.sirkastranky, 720);
    EXPECT_EQ(settings.velikostobrazku, std::string("5\0"
                                                    "00",
                                                    4));  // kept whole, NUL and all
    // Each loaded value equals what its line already gives, so the writer leaves those lines
    // untouched and the bytes match.
    SaveSettings(folder / "s.ini", settings);
    EXPECT_EQ(ReadFile(folder / "s.ini"), file);
}

// A NUL of a value, from a file or typed, shows in the message of a number that is none.
TEST(SettingsFileTest, ANulInANumberShowsInItsMessage) {
    try {
        // The bytes are 5, NUL, 0, 0. The message writes the NUL as \0 followed by the two zeros,
        // which gives 5\000.
        ToInteger(
            std::string("5\0"
                        "00",
                        4));
        ADD_FAILURE() << "accepted";
    } catch (const Failure& e) {
        EXPECT_EQ(std::string(e.what()), "'5\\000' is not a valid integer value");
    }
}

// ApplySettingsValue reads a key and a value as a line of the file would be read: key case
// ignored, hex accepted, clamped, trimmed and unquoted. It returns true for a stored key.
TEST(ApplySettingsValueTest, ActsAsALineOfTheFile) {
    GallerySettings settings;
    EXPECT_TRUE(ApplySettingsValue(settings, "SLOUPCE", "0x0A"));
    EXPECT_EQ(settings.sloupce, 10);
    EXPECT_TRUE(ApplySettingsValue(settings, "radky", "0"));
    EXPECT_EQ(settings.radky, 1);
    EXPECT_TRUE(ApplySettingsValue(settings, "Nazev", Cz("  'Na horách'  ")));
    EXPECT_EQ(settings.nazev, Cz("Na horách"));
    // ano is no number, so diskuse keeps its default, which is on; the call still returns true.
    EXPECT_TRUE(ApplySettingsValue(settings, "diskuse", "ano"));
    EXPECT_TRUE(settings.diskuse);

    const GallerySettings before = settings;
    EXPECT_FALSE(ApplySettingsValue(settings, "zdrojcesta", "/x"));  // not a stored key
    // A near miss of a key name is rejected too, and the comparison with before shows that neither
    // call changed a field.
    EXPECT_FALSE(ApplySettingsValue(settings, "sloupec", "1"));
    EXPECT_EQ(settings, before);
}

}  // namespace
}  // namespace lumadrin
