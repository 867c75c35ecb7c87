// Files named like photos, pages or settings that are pipes, sockets or devices: nothing waits on them.
#include "platform/regular_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/cp1250.h"
#include "platform/error.h"
#include "platform/ini_file.h"
#include "platform/text_file.h"
#include "support/test_support.h"

namespace lumadrin {
namespace {

using test::ReadFile;
using test::ScratchFolder;
using test::WriteFile;

TEST(RegularFileTest, OnlyRegularFilesOpenAndNothingBlocks) {
    ScratchFolder folder;
    WriteFile(folder / "photo.jpg", "bytes");
    std::filesystem::create_directory(folder / "folder.jpg");
    ASSERT_EQ(mkfifo((folder / "pipe.jpg").c_str(), 0600), 0);  // a reader of it would wait for a writer
    struct Case {
        std::filesystem::path path;
        FileKind kind;
        int error;  // 0: opens
    } cases[] = {
        {folder / "photo.jpg", FileKind::Regular, 0},
        {folder / "folder.jpg", FileKind::Folder, EISDIR},
        {folder / "pipe.jpg", FileKind::Other, ENODEV},
        {"/dev/zero", FileKind::Other, ENODEV},  // reading it would never end
        {folder / "missing.jpg", FileKind::Missing, ENOENT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.string());
        EXPECT_EQ(KindOfFile(c.path), c.kind);
        int error = 0;
        FileHandle file = OpenRegularFileForReading(c.path, error);
        EXPECT_EQ(file != nullptr, c.error == 0);
        if (!file) {
            EXPECT_EQ(error, c.error);
        }
        std::string data;
        EXPECT_EQ(ReadWholeFile(c.path, data), c.error == 0);
    }
    EXPECT_EQ(OpenErrorText(ENODEV), Cz("Není to obyčejný soubor (je to roura, soket nebo zařízení)"));

    // A settings file that is a pipe reads as empty.
    EXPECT_EQ(IniFile(folder / "pipe.jpg").ReadString("hlavni", "nazev", "default"), "default");

    // Writing never opens what stands at the name: a pipe (nobody reads it) and a regular file are replaced
    // by the new file, at once.
    WriteBinaryFile(folder / "pipe.jpg", "page");
    EXPECT_EQ(KindOfFile(folder / "pipe.jpg"), FileKind::Regular);
    EXPECT_EQ(ReadFile(folder / "pipe.jpg"), "page");
    WriteBinaryFile(folder / "photo.jpg", "new");
    EXPECT_EQ(ReadFile(folder / "photo.jpg"), "new");
}

}  // namespace
}  // namespace lumadrin

namespace lumadrin {
namespace {

// A link planted at the next scratch names (a scratch name is easy to guess: process and counter) is never
// written through: the scratch file is made new, and whatever the links lead to stays as it was.
TEST(ScratchFileTest, ALinkAtAScratchNameIsNeverWrittenThrough) {
    test::ScratchFolder folder;
    test::WriteFile(folder / "cizi.txt", "somebody's");
    const std::filesystem::path probe = CreateScratchFolder(folder.path());
    const std::string name = probe.filename().string();  // .lumadrin-<process>-<n>.tmp
    const std::size_t dash = name.rfind('-');
    const unsigned long next = std::stoul(name.substr(dash + 1)) + 1;
    std::filesystem::remove(probe);
    for (unsigned long n = next; n < next + 20; ++n)
        std::filesystem::create_symlink(folder / "cizi.txt",
                                        folder / (name.substr(0, dash + 1) + std::to_string(n) + ".tmp"));
    ReplaceFile(folder / "galerie.txt", "ours");
    TextFileWriter page(folder / "index.html");
    page.WriteLine("ours too");
    page.Close();
    EXPECT_EQ(test::ReadFile(folder / "cizi.txt"), "somebody's");
    EXPECT_EQ(test::ReadFile(folder / "galerie.txt"), "ours");
    EXPECT_EQ(test::ReadFile(folder / "index.html"), "ours too\r\n");
}

}  // namespace
}  // namespace lumadrin
