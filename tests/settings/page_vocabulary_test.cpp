/*
 * Checks the page vocabulary file jazyk.ini. EnsurePageVocabulary creates it with seven
 * Windows-1250 defaults only when it is missing. LookupPageWord reads the file again on every
 * call, matches section and key regardless of case, trims blanks, and gives an empty word for a
 * missing file, section or key. An oversized file and a failed creation each end in a Failure with
 * a fixed message.
 */
#include "settings/page_vocabulary.h"

#include <gtest/gtest.h>

#include "platform/cp1250.h"
#include "platform/error.h"
#include "support/test_support.h"

namespace lumadrin {
namespace {

using test::ReadFile;
using test::ScratchFolder;
using test::WriteFile;

// The seven words with their defaults, in Windows-1250.
const std::string kDefaultVocabulary =
    Cz("[jazyk]\r\n"
       "stranka=Stránka\r\n"
       "dalsi=další\r\n"
       "predchozi=předchozí\r\n"
       "zpet=zpět na přehled\r\n"
       "hodnoceni=Vaše hodnocení\r\n"
       "zobrazeno=zobrazeno\r\n"
       "odeslat=odeslat\r\n");
const std::string kBackWord = Cz("zpět na přehled");

TEST(PageVocabularyTest, StartUpCreatesTheMissingFileWithTheDefaults) {
    ScratchFolder folder;
    const auto vocabulary_path = EnsurePageVocabulary(folder.path());
    EXPECT_EQ(vocabulary_path, folder / "jazyk.ini");
    EXPECT_EQ(ReadFile(vocabulary_path), kDefaultVocabulary);
    EXPECT_EQ(LookupPageWord("zpet", vocabulary_path), kBackWord);
}

TEST(PageVocabularyTest, StartUpNeverTouchesAnExistingFile) {
    ScratchFolder folder;
    // The file uses LF only and lacks odeslat, so reading it back unchanged proves it was neither
    // rewritten nor completed.
    const std::string own = "; my words\n[jazyk]\nstranka=Page\n";  // no "odeslat", LF only
    WriteFile(folder / "jazyk.ini", own);
    const auto vocabulary_path = EnsurePageVocabulary(folder.path());
    EXPECT_EQ(ReadFile(vocabulary_path), own);
    EXPECT_EQ(LookupPageWord("stranka", vocabulary_path), "Page");
    EXPECT_EQ(LookupPageWord("odeslat", vocabulary_path), "");

    WriteFile(folder / "jazyk.ini", "");  // even an empty file stays empty
    EnsurePageVocabulary(folder.path());
    EXPECT_EQ(ReadFile(vocabulary_path), "");
}

TEST(PageVocabularyTest, EveryLookupReadsTheFileAnew) {
    ScratchFolder folder;
    const auto vocabulary_path = EnsurePageVocabulary(folder.path());
    EXPECT_EQ(LookupPageWord("zpet", vocabulary_path), kBackWord);
    // An upper-case section and key with blanks around the name and the value still match, and the
    // value comes back trimmed.
    WriteFile(vocabulary_path, "[JAZYK]\r\n  ZPET  =  back to the list  \r\n");
    EXPECT_EQ(LookupPageWord("zpet", vocabulary_path), "back to the list");
    EXPECT_EQ(LookupPageWord("stranka", vocabulary_path), "");
    std::filesystem::remove(vocabulary_path);
    // After the file is removed, a lookup gives an empty word instead of failing or recreating the
    // file.
    EXPECT_EQ(LookupPageWord("zpet", vocabulary_path), "");
}

// A page-word file no real one can be ends the build with its name rather than being held in memory.
TEST(PageVocabularyTest, AFileLargerThanAnyIsRefusedByName) {
    ScratchFolder folder;
    // About 2 MiB of newlines push the file past the 1 MiB limit named in the message, even though
    // its one real key comes first.
    WriteFile(folder / "jazyk.ini", "[jazyk]\r\nstranka=Page\r\n" + std::string(2 * 1024 * 1024, '\n'));
    try {
        LookupPageWord("stranka", folder / "jazyk.ini");
        ADD_FAILURE() << "read";
    } catch (const Failure& failure) {
        EXPECT_EQ(std::string(failure.what()), "Soubor " + (folder / "jazyk.ini").string() +
                                                   Cz(" je příliš velký (víc než 1 MiB) a nebude načten."));
    }
}

TEST(PageVocabularyTest, MissingSectionGivesEmptyWords) {
    ScratchFolder folder;
    WriteFile(folder / "jazyk.ini", "[language]\nzpet=back\n");
    EXPECT_EQ(LookupPageWord("zpet", folder / "jazyk.ini"), "");
}

TEST(PageVocabularyTest, WritingTheDefaultsOverwritesTheirKeysOnly) {
    ScratchFolder folder;
    WriteFile(folder / "jazyk.ini", "[jazyk]\r\nzpet=old\r\nvlastni=own\r\n");
    // zpet takes its default again, while vlastni, which is not among the defaults, keeps its
    // value.
    WritePageWordDefaults(folder / "jazyk.ini");
    EXPECT_EQ(LookupPageWord("zpet", folder / "jazyk.ini"), kBackWord);
    EXPECT_EQ(LookupPageWord("vlastni", folder / "jazyk.ini"), "own");
}

TEST(PageVocabularyTest, FailedCreationRaisesUnableToWrite) {
    ScratchFolder folder;
    WriteFile(folder / "plain", "");
    try {
        // The folder passed is a regular file, so jazyk.ini cannot be created inside it.
        EnsurePageVocabulary(folder / "plain");
        ADD_FAILURE() << "created a file inside a regular file";
    } catch (const Failure& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + (folder / "plain" / "jazyk.ini").string());
    }
    // A lookup under that impossible path still just gives an empty word.
    EXPECT_EQ(LookupPageWord("zpet", folder / "plain" / "jazyk.ini"), "");
}

}  // namespace
}  // namespace lumadrin
