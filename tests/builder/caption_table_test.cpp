#include <gtest/gtest.h>

#include "builder/caption_table.h"
#include "builder/source_list.h"
#include "php/caption_data_file.h"
#include "platform/cp1250.h"
#include "platform/error.h"
#include "support/test_support.h"

namespace lumadrin {
namespace {

using test::ReadFile;
using test::ScratchFolder;
using test::WriteFile;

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
    EXPECT_EQ(table.Name(4), "");
    EXPECT_EQ(table.Caption(0), "");
}

TEST(CaptionTableTest, EmptyTableReadsAsOneEmptyRowAndSavesAsATilde) {
    auto table = Seeded({});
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
    EXPECT_EQ(ReadFile(folder / "c.txt").substr(0, 22), Cz("a.jpg~Na horách\r\nb.jpg"));

    auto loaded = Seeded({"a.jpg", "b.jpg", "c.jpg", "d.jpg"});
    EXPECT_EQ(LoadCaptionList(folder / "c.txt", loaded), CaptionListLoad::Matched);
    EXPECT_EQ(loaded.Caption(1), Cz("Na horách"));
    EXPECT_EQ(loaded.Caption(2), "ends in blanks");
    EXPECT_EQ(loaded.Caption(3), std::string(255, 'x'));
    EXPECT_EQ(loaded.Caption(4), "has");
}

TEST(CaptionListTest, LinesMatchTheFirstRowByNameIgnoringOnlyAsciiCase) {
    auto table = Seeded({"foto1.jpg", Cz("č1.jpg"), "a.jpg", "a.jpg", "z.jpg"});
    ScratchFolder folder;
    WriteFile(folder / "c.txt", Cz("FOTO1.JPG~Hory\nČ1.jpg~x\r\na.jpg~caption~extra\r\nmissing.jpg~m\r\n"
                                   "no tilde\r\nz.jpg~one\r\nz.jpg~two\r\n"));
    EXPECT_EQ(LoadCaptionList(folder / "c.txt", table), CaptionListLoad::Matched);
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
    for (const auto& c : cases) {
        auto table = Seeded({"a.jpg", "b.jpg"});
        WriteFile(folder / "c.txt", c.content);
        EXPECT_EQ(LoadCaptionList(folder / "c.txt", table), c.outcome) << c.content;
        EXPECT_EQ(table.Caption(2), "b");
    }
    auto table = Seeded({"a.jpg"});
    EXPECT_THROW(LoadCaptionList(folder / "missing.txt", table), Failure);
    EXPECT_EQ(CaptionListFormatMessage(), Cz("Vybraný soubor nemá správný formát."));
}

TEST(CaptionListTest, AnEmptyTableTakesEveryPairInFileOrder) {
    auto table = Seeded({});
    ScratchFolder folder;
    WriteFile(folder / "c.txt", "b.jpg~B\r\na.jpg~A\r\n");
    EXPECT_EQ(LoadCaptionList(folder / "c.txt", table), CaptionListLoad::Matched);
    ASSERT_EQ(table.RowCount(), 2);
    EXPECT_EQ(table.Name(1), "b.jpg");
    EXPECT_EQ(table.Caption(2), "A");
}

TEST(CaptionDataFileTest, OneLinePerRowWithTheExifLineOnlyWhenThereIsOne) {
    ScratchFolder folder;
    WriteCaptionDataFile(folder.path(), {{"A.JPG", Cz("Léto"), Cz("Přístroj: X;")},
                                         {"b.jpg", "", Cz("Přístroj: X;")},
                                         {"c.jpg", "x~y", ""},
                                         {"d.jpg", "", ""}});
    EXPECT_EQ(ReadFile(folder / "popisky.txt"),
              Cz("A.JPG~Léto~Přístroj: X;\r\nb.jpg~~Přístroj: X;\r\nc.jpg~x~y\r\nd.jpg~\r\n"));

    WriteCaptionDataFile(folder.path(), {{}});
    EXPECT_EQ(ReadFile(folder / "popisky.txt"), "~\r\n");
}

}  // namespace
}  // namespace lumadrin
