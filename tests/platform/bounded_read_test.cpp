/*
 * Tests reading a file only when it is a regular file no larger than a byte limit. Each outcome is
 * checked, along with the Czech messages built from these outcomes: read, too large, missing, not
 * regular, a folder, or failed with its errno.
 */
#include "platform/bounded_read.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/cp1250.h"
#include "platform/error.h"
#include "support/test_support.h"

namespace lumadrin {
namespace {

using test::ScratchFolder;
using test::WriteFile;

TEST(BoundedReadTest, ReadsRegularFilesUpToTheLimitAndNothingElse) {
    ScratchFolder folder;
    WriteFile(folder / "at-limit.txt", std::string(100, 'a'));
    WriteFile(folder / "over-limit.txt", std::string(101, 'b'));
    WriteFile(folder / "empty.txt", "");
    // Mode 0600 keeps the pipe private; if mkfifo failed, the pipe case would report Missing
    // instead, so it is asserted.
    ASSERT_EQ(mkfifo((folder / "pipe.txt").c_str(), 0600), 0);
    const struct {
        const char* name;
        BoundedReadOutcome outcome;
        std::string data;
    } cases[] = {
        {"at-limit.txt", BoundedReadOutcome::Read, std::string(100, 'a')},
        {"empty.txt", BoundedReadOutcome::Read, ""},
        {"over-limit.txt", BoundedReadOutcome::TooLarge, ""},
        {"missing.txt", BoundedReadOutcome::Missing, ""},
        {"pipe.txt", BoundedReadOutcome::NotRegular, ""},  // never waits for a writer
        {"", BoundedReadOutcome::Folder, ""},
        {"at-limit.txt/x", BoundedReadOutcome::Failed, ""},  // a file taken for a folder
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const BoundedRead read = ReadBoundedFile(folder / c.name, 100);
        EXPECT_EQ(read.outcome, c.outcome);
        EXPECT_EQ(read.data, c.data);
    }
    // The failure keeps errno, here ENOTDIR from using a regular file as a path component.
    EXPECT_EQ(ReadBoundedFile(folder / "at-limit.txt/x", 100).error, ENOTDIR);
}

TEST(BoundedReadTest, MessagesNameTheFileInCzech) {
    ScratchFolder folder;
    ASSERT_EQ(mkfifo((folder / "pipe.txt").c_str(), 0600), 0);
    WriteFile(folder / "big.txt", std::string(2048, 'x'));
    WriteFile(folder / "file.txt", "x");
    const std::string what = Cz("Seznam popisků");
    const struct {
        std::string name;
        std::string says;
    } cases[] = {
        {"missing.txt", " neexistuje."},
        {"", Cz(": je to složka, ne soubor.")},
        {"pipe.txt", Cz(": není to obyčejný soubor (je to roura, soket nebo zařízení).")},
        {"big.txt", Cz(" je příliš velký (víc než 1 KiB) a nebude načten.")},
        {"file.txt/x", Cz(" nelze načíst: ") + SystemErrorText(ENOTDIR)},
    };
    for (const auto& c : cases) {
        const auto path = folder / c.name;
        // Each message is the subject, a space, the path, then the outcome's text; the size is
        // named in units, 1024 as 1 KiB and 16·1024·1024 as 16 MiB.
        EXPECT_EQ(UnreadMessage(what, path, ReadBoundedFile(path, 1024), 1024),
                  what + " " + path.string() + c.says);
    }
    EXPECT_EQ(TooLargeMessage(Cz("Soubor"), "/a/b.ini", 16 * 1024 * 1024),
              Cz("Soubor /a/b.ini je příliš velký (víc než 16 MiB) a nebude načten."));
}

}  // namespace
}  // namespace lumadrin
