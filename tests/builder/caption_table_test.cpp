/*
 * Checks the caption table, with one row per source image holding a name and a caption, and the
 * caption list file of name~caption lines that it is saved to and loaded from. Tables are built by
 * hand with SetRow or through Seeded, which lets SeedCaptionTable fill rows from a
 * SourceImageList. Most cases save or write a file in a ScratchFolder, load it into a table, then
 * check the returned outcome and each row's name and caption. Several cases also check that a
 * refused file leaves the table exactly as it was. The last case checks WriteCaptionDataFile,
 * whose lines may carry a third field.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <new>

#include "builder/caption_table.h"
#include "builder/source_list.h"
#include "php/caption_data_file.h"
#include "platform/cp1250.h"
#include "platform/error.h"
#include "support/test_support.h"

namespace lumadrin {
namespace {

using test::LimitAddressSpaceTo;
using test::ReadFile;
using test::ScratchFolder;
using test::WriteFile;

// Rows are numbered from 1 in the order the names are given. The folder passed to Assign shows up
// in none of the names checked below.
CaptionTable Seeded(std::vector<std::string> names) {
    SourceImageList list;
    list.Assign("/photos", std::move(names));
    CaptionTable table;
    SeedCaptionTable(table, list);
    return table;
}

TEST(CaptionTableTest, SeedingTakesTheNameUpToItsFirstDot) {
    auto table = Seeded({Cz("Dovolená.2004.jpg"), "foto", "b.JPG"});
    ASSERT_EQ(table.RowCount(), 3);
    EXPECT_EQ(table.Name(1), Cz("Dovolená.2004.jpg"));
    EXPECT_EQ(table.Caption(1), Cz("Dovolená"));
    EXPECT_EQ(table.Caption(2), "");  // no dot: nothing before it
    EXPECT_EQ(table.Caption(3), "b");
    // Row 0 and rows past the last read as empty strings instead of failing, so callers need no
    // bounds check.
    EXPECT_EQ(table.Name(4), "");
    EXPECT_EQ(table.Caption(0), "");
}

TEST(CaptionTableTest, EmptyTableReadsAsOneEmptyRowAndSavesAsATilde) {
    auto table = Seeded({});
    // A table seeded from no names still reports one row, with an empty name and an empty caption.
    // Saving writes that row as a lone separator plus CRLF.
    EXPECT_EQ(table.RowCount(), 1);
    EXPECT_EQ(table.Name(1), "");
    ScratchFolder folder;
    SaveCaptionList(folder / "c.txt", table);
    EXPECT_EQ(ReadFile(folder / "c.txt"), "~\r\n");
}

TEST(CaptionTableTest, CaptionOfAnImageIsTheLastNonEmptyRowOfExactlyItsName) {
    CaptionTable table;
    table.SetRow(1, "a.jpg", "first");
    table.SetRow(2, "b.jpg", "");
    table.SetRow(3, "a.jpg", "second");
    table.SetRow(4, "a.jpg", "");
    // Rows 1 and 3 both name a.jpg, and row 4's empty caption is skipped, so row 3 wins. Row 2 has
    // only an empty caption, so the image name itself comes back.
    EXPECT_EQ(table.CaptionForImage("a.jpg"), "second");
    EXPECT_EQ(table.CaptionForImage("b.jpg"), "b.jpg");
    EXPECT_EQ(table.CaptionForImage("A.jpg"), "A.jpg");  // case counts here
}

TEST(CaptionListTest, SavedCaptionsComeBackExceptWhatTheFormatCannotHold) {
    auto table = Seeded({"a.jpg", "b.jpg", "c.jpg", "d.jpg"});
    table.SetCaption(1, Cz("Na horách"));
    table.SetCaption(2, "ends in blanks   ");
    table.SetCaption(3, std::string(300, 'x'));
    table.SetCaption(4, "has~tilde");
    ScratchFolder folder;
    SaveCaptionList(folder / "c.txt", table);
    // Each line is written as the name, one tilde, the caption and CRLF, in row order.
    EXPECT_EQ(ReadFile(folder / "c.txt").substr(0, 22), Cz("a.jpg~Na horách\r\nb.jpg"));

    auto loaded = Seeded({"a.jpg", "b.jpg", "c.jpg", "d.jpg"});
    EXPECT_EQ(LoadCaptionList(folder / "c.txt", loaded), CaptionListLoad::Matched);
    EXPECT_EQ(loaded.Caption(1), Cz("Na horách"));
    // These three do not come back unchanged: trailing blanks are dropped, 300 x's are cut to 255,
    // and text after a tilde inside a caption is read as a further field and lost.
    EXPECT_EQ(loaded.Caption(2), "ends in blanks");
    EXPECT_EQ(loaded.Caption(3), std::string(255, 'x'));
    EXPECT_EQ(loaded.Caption(4), "has");

    // A first name that begins with the bytes of a UTF-8 mark ("ď»ż" in Windows-1250) is not taken for one.
    CaptionTable marked;
    marked.SetRow(1, Cz("ď»żmapa.jpg"), Cz("Mapa"));
    marked.SetRow(2, "b.jpg", Cz("Řeka"));
    SaveCaptionList(folder / "m.txt", marked);
    CaptionTable again;
    // The load starts from an empty table, so row 1's name can come only from the file.
    EXPECT_EQ(LoadCaptionList(folder / "m.txt", again), CaptionListLoad::Matched);
    EXPECT_EQ(again.Name(1), Cz("ď»żmapa.jpg"));
    EXPECT_EQ(again.Caption(2), Cz("Řeka"));
}

TEST(CaptionListTest, LinesMatchTheFirstRowByNameIgnoringOnlyAsciiCase) {
    auto table = Seeded({"foto1.jpg", Cz("č1.jpg"), "a.jpg", "a.jpg", "z.jpg"});
    ScratchFolder folder;
    // The first line ends in a bare LF and the rest in CRLF. A later line with no tilde, a name
    // with no row and a third field are each passed over without refusing the file.
    WriteFile(folder / "c.txt", Cz("FOTO1.JPG~Hory\nČ1.jpg~x\r\na.jpg~caption~extra\r\nmissing.jpg~m\r\n"
                                   "no tilde\r\nz.jpg~one\r\nz.jpg~two\r\n"));
    EXPECT_EQ(LoadCaptionList(folder / "c.txt", table), CaptionListLoad::Matched);
    // FOTO1.JPG matches foto1.jpg because ASCII letters compare without regard to case.
    EXPECT_EQ(table.Caption(1), "Hory");
    EXPECT_EQ(table.Caption(2), Cz("č1"));  // accented letters compare exactly
    EXPECT_EQ(table.Caption(3), "caption");
    EXPECT_EQ(table.Caption(4), "a");    // only the first matching row changes
    EXPECT_EQ(table.Caption(5), "two");  // the last line wins
}

TEST(CaptionListTest, RefusedFilesLeaveTheTableUnchanged) {
    ScratchFolder folder;
    struct Case {
        std::string content;
        CaptionListLoad outcome;
    } cases[] = {
        {"", CaptionListLoad::BadFormat},
        {"a.jpg caption\r\nb.jpg~fine\r\n", CaptionListLoad::BadFormat},
        {"x.jpg~a\r\ny.jpg~b\r\n", CaptionListLoad::NoMatch},
    };
    // Each case starts from a freshly seeded table. Row 2 still holding its seeded caption b shows
    // that nothing was written before the refusal. In the second case the first line has no tilde,
    // so the whole file is refused even though its second line would match.
    for (const auto& c : cases) {
        auto table = Seeded({"a.jpg", "b.jpg"});
        WriteFile(folder / "c.txt", c.content);
        EXPECT_EQ(LoadCaptionList(folder / "c.txt", table), c.outcome) << c.content;
        EXPECT_EQ(table.Caption(2), "b");
    }
    auto table = Seeded({"a.jpg"});
    // A missing file throws Failure instead of returning an outcome.
    EXPECT_THROW(LoadCaptionList(folder / "missing.txt", table), Failure);
    EXPECT_EQ(CaptionListFormatMessage(), Cz("Vybraný soubor nemá správný formát."));
}

TEST(CaptionListTest, AnEmptyTableTakesEveryPairInFileOrder) {
    auto table = Seeded({});
    ScratchFolder folder;
    WriteFile(folder / "c.txt", "b.jpg~B\r\na.jpg~A\r\n");
    // The empty table's one blank row is not kept: two pairs give exactly two rows.
    EXPECT_EQ(LoadCaptionList(folder / "c.txt", table), CaptionListLoad::Matched);
    ASSERT_EQ(table.RowCount(), 2);
    EXPECT_EQ(table.Name(1), "b.jpg");
    EXPECT_EQ(table.Caption(2), "A");
}

// Control bytes (a NUL, a line break, an escape) would cut or break a page or popisky.txt: every way into
// the table drops them from captions, tab excepted. Names stay byte for byte: they are the files' names.
TEST(CaptionTableTest, CaptionsNeverHoldControlBytesButTab) {
    using namespace std::string_literals;
    const std::string dirty = "a\0b\x01\r\n\tc\x1B\x1F\x7F"s;
    // Here every removed byte lies below 0x20, while tab and DEL (0x7F) are kept.
    const std::string clean = "ab\tc\x7F";
    EXPECT_EQ(WithoutControlBytes(dirty), clean);

    CaptionTable table;
    table.SetRow(1, "x\x01.jpg", dirty);
    EXPECT_EQ(table.Name(1), "x\x01.jpg");
    EXPECT_EQ(table.Caption(1), clean);
    table.SetCaption(1, "d\0e"s);
    EXPECT_EQ(table.Caption(1), "de");
    // With the caption emptied, the lookup falls back to the image name, filtered in the same way,
    // although Name still holds the 0x01 byte.
    table.SetCaption(1, "");
    EXPECT_EQ(table.CaptionForImage("x\x01.jpg"), "x.jpg");  // the name standing in for a caption

    auto seeded = Seeded({"Le\x02to.jpg"});
    EXPECT_EQ(seeded.Caption(1), "Leto");
    ScratchFolder folder;
    WriteFile(folder / "c.txt",
              "Le\x02to.jpg~Na\0 hor\x07"
              "ach\tv\x0Bzime\r\n"s);
    // The NUL, bell and vertical tab inside the caption are removed on load, both when the line
    // updates a seeded row and when an empty table takes the pair.
    EXPECT_EQ(LoadCaptionList(folder / "c.txt", seeded), CaptionListLoad::Matched);
    EXPECT_EQ(seeded.Caption(1), "Na horach\tvzime");
    CaptionTable empty;
    EXPECT_EQ(LoadCaptionList(folder / "c.txt", empty), CaptionListLoad::Matched);
    EXPECT_EQ(empty.Caption(1), "Na horach\tvzime");
}

// An editor's UTF-8 file with a byte-order mark: the mark is no part of the first name, each line is read
// into Windows-1250 (a character it lacks as '?'), a line that is no UTF-8 keeps its bytes.
TEST(CaptionListTest, AUtf8FileWithAByteOrderMarkIsReadAsUtf8) {
    auto table = Seeded({"a.jpg", Cz("č.jpg"), "c.jpg", "d.jpg"});
    ScratchFolder folder;
    WriteFile(folder / "c.txt",
              "\xEF\xBB\xBF"
              "a.jpg~Žluťoučký kůň\r\n"
              "č.jpg~Praha 中国 😀\r\n"
              "c.jpg~\xC8"
              "ern\xE1\r\n"
              "d.jpg~~\n");
    EXPECT_EQ(LoadCaptionList(folder / "c.txt", table), CaptionListLoad::Matched);
    EXPECT_EQ(table.Caption(1), Cz("Žluťoučký kůň"));
    // Two CJK characters and one emoji each become a single '?', so the emoji counts as one
    // character, not one per UTF-8 byte.
    EXPECT_EQ(table.Caption(2), "Praha ?? ?");
    // This line is not valid UTF-8, so its bytes are kept as they stand.
    EXPECT_EQ(table.Caption(3), Cz("Černá"));
    // "d.jpg~~" has an empty second field, and the empty third field is ignored.
    EXPECT_EQ(table.Caption(4), "");
}

// Caption lists that no gallery has are refused by name before they take memory; the table stays.
TEST(CaptionListTest, FilesNoCaptionListCanBeAreRefusedByName) {
    ScratchFolder folder;
    ASSERT_EQ(mkfifo((folder / "pipe.txt").c_str(), 0600), 0);
    // The spaces alone reach kMaxCaptionListSize, so together with the first line the file is past
    // the size limit.
    WriteFile(folder / "huge.txt", "a.jpg~x\n" + std::string(kMaxCaptionListSize, ' '));
    std::string lines = "a.jpg~x\n";
    // One pair plus kMaxCaptionListLines lines of "~" is one line over the limit.
    for (std::size_t i = 0; i < kMaxCaptionListLines; ++i) lines += "~\n";
    WriteFile(folder / "long.txt", lines);
    lines.resize(lines.size() - 2);  // the limit itself
    WriteFile(folder / "at-limit.txt", lines);
    const std::string list = Cz("Seznam popisků ");
    const struct {
        std::string name;
        std::string says;
    } cases[] = {
        {"missing.txt", " neexistuje."},
        {"", Cz(": je to složka, ne soubor.")},
        {"pipe.txt", Cz(": není to obyčejný soubor (je to roura, soket nebo zařízení).")},
        {"huge.txt", Cz(" je příliš velký (víc než 16 MiB) a nebude načten.")},
        {"long.txt", Cz(" má víc než 100 000 řádků a nebude načten.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each refusal is tried on a seeded table and on an empty one, and both must stay as they
        // were.
        for (auto table : {Seeded({"a.jpg"}), Seeded({})}) {
            const CaptionTable before = table;
            try {
                LoadCaptionList(folder / c.name, table);
                ADD_FAILURE() << "loaded";
            } catch (const Failure& failure) {
                // The message gives the file's full path between a fixed opening and the reason.
                // The empty name stands for the scratch folder itself.
                EXPECT_EQ(std::string(failure.what()), list + (folder / c.name).string() + c.says);
            }
            ASSERT_EQ(table.RowCount(), before.RowCount());
            EXPECT_EQ(table.Name(1), before.Name(1));
            EXPECT_EQ(table.Caption(1), before.Caption(1));
        }
    }
    auto table = Seeded({});
    // At exactly the line limit the file loads, and every line becomes a row of the empty table.
    EXPECT_EQ(LoadCaptionList(folder / "at-limit.txt", table), CaptionListLoad::Matched);
    EXPECT_EQ(table.RowCount(), static_cast<int>(kMaxCaptionListLines));
}

// A file just under the limit made of "~" alone: one line of millions of pieces, of which only two are
// kept. Read within a few times its size (splitting every piece took over 30 times).
TEST(CaptionListTest, ALineOfMillionsOfTildesTakesLittleMoreThanItsBytes) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer keeps freed memory mapped: an address-space cap says nothing there";
#endif
    ScratchFolder folder;
    // The file is exactly kMaxCaptionListSize bytes: six for "a.jpg~" and the rest tildes.
    WriteFile(folder / "c.txt", "a.jpg~" + std::string(kMaxCaptionListSize - 6, '~'));
    // EXPECT_EXIT runs the block in a child process, so the address-space cap set inside it never
    // reaches the other tests.
    EXPECT_EXIT(
        {
            LimitAddressSpaceTo(4 * kMaxCaptionListSize);
            try {
                auto table = Seeded({"a.jpg"});
                auto empty = Seeded({});
                if (LoadCaptionList(folder / "c.txt", table) != CaptionListLoad::Matched ||
                    LoadCaptionList(folder / "c.txt", empty) != CaptionListLoad::Matched)
                    std::_Exit(4);
            } catch (const std::bad_alloc&) {
                // Distinct exit codes tell an allocation failure (3) apart from a refused or
                // unmatched load (4).
                std::_Exit(3);
            }
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(CaptionDataFileTest, OneLinePerRowWithTheExifLineOnlyWhenThereIsOne) {
    ScratchFolder folder;
    // The third field is written only when non-empty. The tilde in "x~y" is written as it stands,
    // so that line reads back as if it had a third field.
    WriteCaptionDataFile(folder.path(), {{"A.JPG", Cz("Léto"), Cz("Přístroj: X;")},
                                         {"b.jpg", "", Cz("Přístroj: X;")},
                                         {"c.jpg", "x~y", ""},
                                         {"d.jpg", "", ""}});
    EXPECT_EQ(ReadFile(folder / "popisky.txt"),
              Cz("A.JPG~Léto~Přístroj: X;\r\nb.jpg~~Přístroj: X;\r\nc.jpg~x~y\r\nd.jpg~\r\n"));

    // A single default row is written as a bare tilde plus CRLF, the same bytes an empty caption
    // table saves.
    WriteCaptionDataFile(folder.path(), {{}});
    EXPECT_EQ(ReadFile(folder / "popisky.txt"), "~\r\n");
}

}  // namespace
}  // namespace lumadrin
