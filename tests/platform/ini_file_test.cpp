#include "platform/ini_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <unistd.h>

#include <fstream>
#include <new>

#include "platform/cp1250.h"
#include "platform/error.h"
#include "support/test_support.h"

namespace lumadrin {
namespace {

using test::LimitAddressSpaceTo;
using test::ReadFile;
using test::ScratchFolder;
using test::WriteFile;

constexpr const char* kFallback = "<fallback>";

struct ReadCase {
    const char* section;
    const char* key;
    std::string expected;

    friend void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.section << "/" << c.key; }
};

class IniReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(IniReadTest, FindsValueAsProfileFilesDo) {
    ScratchFolder folder;
    WriteFile(folder / "a.ini",
              "top=before any section\n"
              "[Hlavni]\r\n"
              " Nazev =  Moje  galerie  \r\n"
              "dq=\"  quoted  \"\n"
              "sq='single'\n"
              "mixed=\"open'\n"
              "inner=a\"b\"c\n"
              "twice=\"\"x\"\"\n"
              "empty=\n"
              "eq=a=b\n"
              "dup=first\n"
              "dup=second\n"
              "\tTabbed\t=\tvalue\t\n"
              "[php]\n"
              "php=1");
    const auto& c = GetParam();
    EXPECT_EQ(IniFile(folder / "a.ini").ReadString(c.section, c.key, kFallback), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IniReadTest,
    ::testing::Values(ReadCase{"hlavni", "nazev", "Moje  galerie"},  // trimmed outside, inner blanks kept
                      ReadCase{"HLAVNI", "NAZEV", "Moje  galerie"}, ReadCase{"hlavni", "dq", "  quoted  "},
                      ReadCase{"hlavni", "sq", "single"}, ReadCase{"hlavni", "mixed", "\"open'"},
                      ReadCase{"hlavni", "inner", "a\"b\"c"}, ReadCase{"hlavni", "twice", "\"x\""},
                      ReadCase{"hlavni", "empty", ""}, ReadCase{"hlavni", "eq", "a=b"},
                      ReadCase{"hlavni", "dup", "first"}, ReadCase{"hlavni", "tabbed", "value"},
                      ReadCase{"php", "PHP", "1"}, ReadCase{"hlavni", "php", kFallback},
                      ReadCase{"hlavni", "top", kFallback}, ReadCase{"jazyk", "nazev", kFallback}));

// Files as people's editors save them: any line end, a UTF-8 byte-order mark first.
struct EditorFile {
    const char* name;
    std::string bytes;

    friend void PrintTo(const EditorFile& c, std::ostream* os) { *os << c.name; }
};

class IniEditorFileTest : public ::testing::TestWithParam<EditorFile> {};

TEST_P(IniEditorFileTest, ReadsEveryLineAndSection) {
    ScratchFolder folder;
    WriteFile(folder / "a.ini", GetParam().bytes);
    IniFile ini(folder / "a.ini");
    EXPECT_EQ(ini.ReadString("hlavni", "nazev", kFallback), "Hory");
    EXPECT_EQ(ini.ReadString("hlavni", "sloupce", kFallback), "5");
    EXPECT_EQ(ini.ReadString("php", "php", kFallback), "1");
    EXPECT_EQ(ini.ReadString("hlavni", "php", kFallback), kFallback);  // the section ended
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IniEditorFileTest,
    ::testing::Values(
        EditorFile{"CrLf", "[hlavni]\r\nnazev=Hory\r\nsloupce=5\r\n[php]\r\nphp=1\r\n"},
        EditorFile{"Lf", "[hlavni]\nnazev=Hory\nsloupce=5\n[php]\nphp=1\n"},
        EditorFile{"Cr", "[hlavni]\rnazev=Hory\rsloupce=5\r[php]\rphp=1\r"},
        EditorFile{"CrWithoutLastEnd", "[hlavni]\rnazev=Hory\rsloupce=5\r[php]\rphp=1"},
        EditorFile{"Mixed", "[hlavni]\rnazev=Hory\r\nsloupce=5\n\r\r\n[php]\nphp=1\r"},
        EditorFile{"BomCrLf", "\xEF\xBB\xBF[hlavni]\r\nnazev=Hory\r\nsloupce=5\r\n[php]\r\nphp=1\r\n"},
        EditorFile{"BomLf", "\xEF\xBB\xBF[hlavni]\nnazev=Hory\nsloupce=5\n[php]\nphp=1\n"},
        EditorFile{"BomCr", "\xEF\xBB\xBF[hlavni]\rnazev=Hory\rsloupce=5\r[php]\rphp=1\r"},
        EditorFile{"BomThenComment",
                   "\xEF\xBB\xBF; moje galerie\n\n[hlavni]\nnazev=Hory\nsloupce=5\n[php]\nphp=1\n"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// A file with a byte-order mark is UTF-8: its values are read into Windows-1250.
struct Utf8Value {
    const char* name;
    std::string line;      // after "[s]\n" in a file that starts with the mark
    std::string expected;  // Windows-1250

    friend void PrintTo(const Utf8Value& c, std::ostream* os) { *os << c.name; }
};

std::string Repeated(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

class IniUtf8ValueTest : public ::testing::TestWithParam<Utf8Value> {};

TEST_P(IniUtf8ValueTest, ReadsAsWindows1250) {
    ScratchFolder folder;
    WriteFile(folder / "a.ini", "\xEF\xBB\xBF[s]\n" + GetParam().line + "\n");
    EXPECT_EQ(IniFile(folder / "a.ini").ReadString("s", "k", kFallback), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IniUtf8ValueTest,
    ::testing::Values(Utf8Value{"CzechLetters", "k=Žluťoučký kůň", "\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2"},
                      Utf8Value{"TrimmedAndUnquoted", "k = ' Černá ' ",
                                " \xC8"
                                "ern\xE1 "},
                      Utf8Value{"CharacterWithoutAByteIsAQuestionMark", "k=Hory 中国 😀", "Hory ?? ?"},
                      // Not UTF-8 at all: Windows-1250 typed into the file after all, kept as it is.
                      Utf8Value{"Windows1250BytesKept",
                                "k=\xC8"
                                "ern\xE1",
                                "\xC8"
                                "ern\xE1"},
                      Utf8Value{"CutCountsCharacters", "k=" + Repeated("č", 2100),
                                std::string(2047, '\xE8')}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// An editor's file updated in place: its own lines stay byte for byte, the written ones end in CR LF, and the
// result reads back as written.
struct UpdateCase {
    const char* name;
    std::string before;
    std::string after;

    friend void PrintTo(const UpdateCase& c, std::ostream* os) { *os << c.name; }
};

class IniUpdateTest : public ::testing::TestWithParam<UpdateCase> {};

TEST_P(IniUpdateTest, KeepsTheFileSound) {
    ScratchFolder folder;
    WriteFile(folder / "a.ini", GetParam().before);
    IniFile ini(folder / "a.ini");
    ini.WriteString("hlavni", "nazev", "B\xEDl\xE1");  // "Bílá" in Windows-1250
    ini.WriteString("hlavni", "radky", "7");
    ini.WriteString("php", "php", "1");
    ini.Save();
    EXPECT_EQ(ReadFile(folder / "a.ini"), GetParam().after);

    IniFile again(folder / "a.ini");
    EXPECT_EQ(again.ReadString("hlavni", "nazev", kFallback), "B\xEDl\xE1");
    EXPECT_EQ(again.ReadString("hlavni", "sloupce", kFallback), "5");
    EXPECT_EQ(again.ReadString("hlavni", "radky", kFallback), "7");
    EXPECT_EQ(again.ReadString("php", "php", kFallback), "1");
    EXPECT_EQ(again.ReadString("jine", "x", kFallback), "y");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IniUpdateTest,
    ::testing::Values(
        UpdateCase{"Lf", "[hlavni]\nnazev=Hory\nsloupce=5\n\n[jine]\nx=y\n",
                   "[hlavni]\nnazev=B\xEDl\xE1\r\nsloupce=5\nradky=7\r\n\n[jine]\nx=y\n[php]\r\nphp=1\r\n"},
        UpdateCase{"Cr", "[hlavni]\rnazev=Hory\rsloupce=5\r\r[jine]\rx=y",
                   "[hlavni]\rnazev=B\xEDl\xE1\r\nsloupce=5\rradky=7\r\n\r[jine]\rx=y\r\n[php]\r\nphp=1\r\n"},
        // The mark stays, and so does UTF-8: the written title is UTF-8 like the rest of the file.
        UpdateCase{"BomLf", "\xEF\xBB\xBF; před galerií\n[hlavni]\nnazev=Černá\nsloupce=5\n[jine]\nx=y\n",
                   "\xEF\xBB\xBF; před galerií\n[hlavni]\nnazev=Bílá\r\nsloupce=5\nradky=7\r\n[jine]\nx=y\n"
                   "[php]\r\nphp=1\r\n"},
        UpdateCase{"BomCrLf", "\xEF\xBB\xBF[hlavni]\r\nsloupce=5\r\n[jine]\r\nx=y\r\n",
                   "\xEF\xBB\xBF[hlavni]\r\nsloupce=5\r\nnazev=Bílá\r\nradky=7\r\n[jine]\r\nx=y\r\n"
                   "[php]\r\nphp=1\r\n"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(IniFileTest, ValueIsCutTo2047Characters) {
    ScratchFolder folder;
    const std::string exact(2047, 'x');
    const std::string longer = std::string(2047, 'y') + "zzz";
    WriteFile(folder / "a.ini",
              "[s]\r\nexact=" + exact + "\r\nlong=" + longer + "\r\nquoted=\"" + longer + "\"\r\n");
    IniFile ini(folder / "a.ini");
    EXPECT_EQ(ini.ReadString("s", "exact", ""), exact);
    EXPECT_EQ(ini.ReadString("s", "long", ""), std::string(2047, 'y'));
    EXPECT_EQ(ini.ReadString("s", "quoted", ""), std::string(2047, 'y'));
}

TEST(IniFileTest, MissingOrUnreadableFileReadsAsEmpty) {
    ScratchFolder folder;
    EXPECT_EQ(IniFile(folder / "missing.ini").ReadString("s", "k", kFallback), kFallback);
    EXPECT_EQ(IniFile(folder.path()).ReadString("s", "k", kFallback), kFallback);
}

TEST(IniFileTest, WritingKeepsEveryOtherLineByteForByte) {
    ScratchFolder folder;
    WriteFile(folder / "a.ini",
              "; comment\n"
              "[Hlavni]\r\n"
              "Nazev = old\n"
              "  other=keep  \r\n"
              "\n"
              "[foreign]\r\n"
              "nazev=foreign value\n"
              "x=1");
    IniFile ini(folder / "a.ini");
    ini.WriteString("hlavni", "nazev", "new");  // in place, first match only, case ignored
    ini.WriteString("hlavni", "added", "v");    // end of its section, before the blank line
    ini.WriteString("php", "k", "1");           // a new section at the end of the file
    ini.Save();
    EXPECT_EQ(ReadFile(folder / "a.ini"),
              "; comment\n"
              "[Hlavni]\r\n"
              "nazev=new\r\n"
              "  other=keep  \r\n"
              "added=v\r\n"
              "\n"
              "[foreign]\r\n"
              "nazev=foreign value\n"
              "x=1\r\n"
              "[php]\r\n"
              "k=1\r\n");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"a.ini"});
}

TEST(IniFileTest, CreatesMissingFileWithValueBytesUnchanged) {
    ScratchFolder folder;
    IniFile ini(folder / "new.ini");
    ini.WriteString("jazyk", "dalsi", "dal\x9a\xed");  // "další" in Windows-1250
    ini.WriteString("jazyk", "zpet", "zp\xECt");
    ini.Save();
    EXPECT_EQ(ReadFile(folder / "new.ini"), "[jazyk]\r\ndalsi=dal\x9a\xed\r\nzpet=zp\xECt\r\n");
    EXPECT_EQ(IniFile(folder / "new.ini").ReadString("JAZYK", "Dalsi", ""), "dal\x9a\xed");
}

TEST(IniFileTest, ReplacingKeepsThePermissionsOfTheFile) {
    ScratchFolder folder;
    WriteFile(folder / "a.ini", "[s]\r\nk=1\r\n");
    ASSERT_EQ(chmod((folder / "a.ini").c_str(), 0640), 0);
    IniFile ini(folder / "a.ini");
    ini.WriteString("s", "k", "2");
    ini.Save();
    struct stat st {};
    ASSERT_EQ(stat((folder / "a.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// Expects `write` to fail with the message for `target`, and leaves checking the old contents to the caller.
template <typename Write>
void ExpectUnableToWrite(const std::filesystem::path& target, Write write) {
    try {
        write();
        ADD_FAILURE() << "the write to " << target << " did not fail";
    } catch (const Failure& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + target.string());
    }
}

TEST(IniFileTest, WriteIntoFolderThatCannotBeMadeFails) {
    ScratchFolder folder;
    WriteFile(folder / "plain", "a regular file");
    const auto target = folder / "plain" / "a.ini";
    IniFile ini(target);
    ini.WriteString("s", "k", "v");
    ExpectUnableToWrite(target, [&] { ini.Save(); });
    EXPECT_EQ(ReadFile(folder / "plain"), "a regular file");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"plain"});
}

TEST(IniFileTest, RenameOverAFolderFailsAndLeavesNoTemporaryFile) {
    ScratchFolder folder;
    std::filesystem::create_directory(folder / "a.ini");
    IniFile ini(folder / "a.ini");
    ini.WriteString("s", "k", "v");
    ExpectUnableToWrite(folder / "a.ini", [&] { ini.Save(); });
    EXPECT_TRUE(std::filesystem::is_directory(folder / "a.ini"));
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"a.ini"});
}

// A full disk, as root can meet it: a file size limit makes write() fail part-way.
TEST(IniFileTest, FailedWriteLeavesTheOldFileIntact) {
    ScratchFolder folder;
    const std::string old = "[s]\r\nk=old\r\n";
    WriteFile(folder / "a.ini", old);

    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto* saved_handler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    ExpectUnableToWrite(folder / "a.ini",
                        [&] { ReplaceFileAtomically(folder / "a.ini", std::string(64 * 1024, 'x')); });
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, saved_handler);

    EXPECT_EQ(ReadFile(folder / "a.ini"), old);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"a.ini"});
}

// Written back with the values it holds, an editor's file stays byte for byte what it was, whatever its
// encoding: a value of a UTF-8 file that is no valid UTF-8 is not turned into mojibake, a quoted or spaced
// value keeps its quotes and blanks. Only a changed value's line is written anew.
TEST(IniFileTest, UnchangedValuesKeepTheirLinesByteForByte) {
    ScratchFolder folder;
    const std::string file =
        "\xEF\xBB\xBF[hlavni]\n"
        "nazev=\xC8"
        "ern\xE1 hora\n"  // Windows-1250 typed into a UTF-8 file
        "email = \"já@example.cz\" \r\n"
        "velikostobrazku='600'\r"
        "radky=3";
    WriteFile(folder / "a.ini", file);
    IniFile ini(folder / "a.ini");
    for (const char* key : {"nazev", "email", "velikostobrazku", "radky"})
        ini.WriteString("hlavni", key, ini.ReadString("hlavni", key, kFallback));
    ini.Save();
    EXPECT_EQ(ReadFile(folder / "a.ini"), file);

    IniFile again(folder / "a.ini");
    again.WriteString("hlavni", "email", "ty@example.cz");
    again.Save();
    EXPECT_EQ(ReadFile(folder / "a.ini"),
              "\xEF\xBB\xBF[hlavni]\nnazev=\xC8"
              "ern\xE1 hora\nemail=ty@example.cz\r\nvelikostobrazku='600'\rradky=3");
}

// No settings or page-word file comes near 1 MiB; a larger one is refused with its name, before it is held.
TEST(IniFileTest, AFileLargerThanAnySettingsFileIsRefused) {
    ScratchFolder folder;
    const std::string head = "[s]\r\nk=v\r\n";
    WriteFile(folder / "at-limit.ini", head + std::string(IniFile::kMaxFileSize - head.size(), '\n'));
    WriteFile(folder / "larger.ini", head + std::string(IniFile::kMaxFileSize - head.size() + 1, '\n'));
    EXPECT_EQ(IniFile(folder / "at-limit.ini").ReadString("s", "k", kFallback), "v");
    try {
        IniFile ini(folder / "larger.ini");
        ADD_FAILURE() << "read a file larger than the limit";
    } catch (const Failure& failure) {
        EXPECT_EQ(std::string(failure.what()), "Soubor " + (folder / "larger.ini").string() +
                                                   Cz(" je příliš velký (víc než 1 MiB) a nebude načten."));
    }
}

// A file just under the limit of blank lines (a million of them) read, updated and saved within a few times
// its size: the file is held as its bytes, not as an object per line.
TEST(IniFileTest, AFileOfManyLinesTakesLittleMoreThanItsBytes) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer keeps freed memory mapped: an address-space cap says nothing there";
#endif
    ScratchFolder folder;
    WriteFile(folder / "blank.ini", std::string(IniFile::kMaxFileSize - 1, '\n'));
    EXPECT_EXIT(
        {
            LimitAddressSpaceTo(8 * IniFile::kMaxFileSize);
            try {
                IniFile ini(folder / "blank.ini");
                for (const char* key : {"a", "b", "c"})
                    ini.WriteString("s", key, ini.ReadString("s", "x", "1"));
                ini.Save();
            } catch (const std::bad_alloc&) {
                std::_Exit(3);
            }
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace lumadrin
