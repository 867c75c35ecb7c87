/*
 * Checks that a MemoryFolder diverts file writers and readers under its path into an in-memory
 * map, while paths that only share its name prefix, or lie above it, stay on the disk. A disk file
 * is planted first. Inside a scope, several writers go through the folder, and the test checks the
 * map, the entry kinds and the reads. After the scope, the disk tree must hold only the files
 * written beside the folder.
 */
#include "platform/memory_folder.h"

#include <gtest/gtest.h>

#include "platform/bounded_read.h"
#include "platform/ini_file.h"
#include "platform/regular_file.h"
#include "platform/text_file.h"
#include "support/test_support.h"

namespace lumadrin {
namespace {

using test::ScratchFolder;
using test::Tree;
using test::WriteFile;

// Below the folder every writer and reader stays in memory; beside it (a name that only starts alike, the
// parent) everything is the disk's, and nothing is left on the disk once the folder is closed.
TEST(MemoryFolderTest, OnlyPathsBelowItStayInMemory) {
    ScratchFolder folder;
    // "stage.tmpx" begins with the memory folder's name "stage.tmp", so it shows whether matching
    // stops at a whole path component.
    WriteFile(folder / "stage.tmpx", "on the disk");
    {
        MemoryFolder memory(folder / "stage.tmp");
        TextFileWriter page(memory.path() / "index.html");
        page.WriteLine("<p>");
        page.Close();
        ReplaceFile(memory.path() / "diskuse" / "klic.php", "secret");
        ReplaceFileAtomically(memory.path() / "nastaveni.ini", "[a]\r\nb=1\r\n");
        IniFile ini(memory.path() / "nastaveni.ini");
        ini.WriteString("a", "c", "2");
        ini.Save();

        // Keys are paths relative to the memory folder. The text writer ends its line with CRLF,
        // and the INI save keeps the existing b=1 and adds c=2 to the same section.
        EXPECT_EQ(memory.files(),
                  (std::map<std::string, std::string>{{"diskuse/klic.php", "secret"},
                                                      {"index.html", "<p>\r\n"},
                                                      {"nastaveni.ini", "[a]\r\nb=1\r\nc=2\r\n"}}));
        EXPECT_EQ(KindOfEntry(memory.path()), EntryKind::Folder);
        EXPECT_EQ(KindOfEntry(memory.path() / "diskuse"), EntryKind::Folder);
        EXPECT_EQ(KindOfEntry(memory.path() / "index.html"), EntryKind::Regular);
        EXPECT_EQ(KindOfEntry(memory.path() / "strana1.html"), EntryKind::Missing);
        std::string read;
        ASSERT_TRUE(ReadWholeFile(memory.path() / "diskuse" / "klic.php", read));
        EXPECT_EQ(read, "secret");
        // A 2-byte limit against the 5 bytes of "<p>\r\n" must give TooLarge, so bounded reads see
        // the in-memory size too.
        EXPECT_EQ(ReadBoundedFile(memory.path() / "index.html", 2).outcome, BoundedReadOutcome::TooLarge);

        for (const auto& beside : {folder / "stage.tmpx", folder / "stage", folder.path()})
            EXPECT_EQ(MemoryFolder::Holding(beside), nullptr) << beside;
        ASSERT_TRUE(ReadWholeFile(folder / "stage.tmpx", read));
        EXPECT_EQ(read, "on the disk");
        ReplaceFile(folder / "beside.txt", "written");
    }
    // Once the MemoryFolder is destroyed, no memory folder holds its path any more.
    EXPECT_EQ(MemoryFolder::Holding(folder / "stage.tmp" / "index.html"), nullptr);
    EXPECT_EQ(Tree(folder.path()),
              (std::map<std::string, std::string>{{"beside.txt", "written"}, {"stage.tmpx", "on the disk"}}));
}

}  // namespace
}  // namespace lumadrin
