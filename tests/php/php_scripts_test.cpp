#include <gtest/gtest.h>

#include <algorithm>

#include "php/discussion_store.h"
#include "php/php_scripts.h"
#include "platform/cp1250.h"
#include "settings/page_vocabulary.h"
#include "support/test_support.h"

namespace lumadrin {
namespace {

using test::CrLfLines;
using test::ReadFile;
using test::ScratchFolder;

class PhpScriptsTest : public ::testing::Test {
  protected:
    PhpScriptsTest() { WritePageWordDefaults(vocabulary_path); }

    std::vector<std::string> ViewerCore() {
        WriteViewerCoreScript(folder.path(), settings, vocabulary_path);
        return CrLfLines(ReadFile(folder / "zobraz.php"));
    }
    std::vector<std::string> ViewerPage() {
        WriteViewerPageScript(folder.path(), settings, vocabulary_path);
        return CrLfLines(ReadFile(folder / "zobrazg.php"));
    }
    std::vector<std::string> RatingScript() {
        WriteRatingScript(folder.path(), settings);
        return CrLfLines(ReadFile(folder / "vlozit.php"));
    }
    static bool Has(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    ScratchFolder folder;
    std::filesystem::path vocabulary_path = folder / "jazyk.ini";
    GallerySettings settings;
};

TEST_F(PhpScriptsTest, ViewerCoreLinesFollowTheSettings) {
    auto lines = ViewerCore();
    EXPECT_EQ(lines.front(), "<?php");
    EXPECT_TRUE(Has(lines, "if (empty($dalsi)) $dalsi=false; "));
    EXPECT_TRUE(Has(lines, "$exif=implode(\" \",$exif);"));
    EXPECT_TRUE(Has(lines, "   $pole[$i]=$file;"));
    EXPECT_TRUE(Has(lines, "echo \"<table border='0' width='600' class='strankasobrazkem'>\\n\";"));
    EXPECT_TRUE(Has(lines, Cz("echo \"<td align='center'><a href='$navrat'>zpět na přehled</a></td>\\n\";")));
    EXPECT_FALSE(Has(lines, "$nadpis=\"\";"));
    EXPECT_FALSE(Has(lines, "$popis=\"\";"));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "endif;"), 2);
    EXPECT_EQ(lines[lines.size() - 3], "echo\"</table>\\n</center>\\n\"");
    EXPECT_EQ(lines[lines.size() - 2], "?>");
    EXPECT_EQ(lines.back(), "");

    settings.nazevgalerie = false;
    settings.nazevobrazku = false;
    settings.nahledypruchozi = true;
    auto all = ViewerCore();
    EXPECT_TRUE(Has(all, "$nadpis=\"\";"));
    EXPECT_TRUE(Has(all, "$popis=\"\";"));
    EXPECT_EQ(std::count(all.begin(), all.end(), "endif;"), 4);
    EXPECT_EQ(all.size(), lines.size() + 2 + 11);
}

TEST_F(PhpScriptsTest, InsertedValuesCannotAddPhpCode) {
    settings.velikostobrazku = "6\"0$x\\";
    settings.nazev = "<?php system('id'); ?> \"quoted\" <SCRIPT language=\"php\">x</script>";
    settings.email = "a\"@b.cz\";system(\"id\");$x=\"";
    test::WriteFile(vocabulary_path,
                    "[jazyk]\r\nzpet=\"; system(\"id\"); $x=\"\r\nodeslat=<?= 1 ?>\"\r\n"
                    "hodnoceni=$_GET\r\n");
    auto viewer_core = ViewerCore();
    EXPECT_TRUE(
        Has(viewer_core, "echo \"<table border='0' width='6\\\"0\\$x\\\\' class='strankasobrazkem'>\\n\";"));
    EXPECT_TRUE(
        Has(viewer_core,
            "echo \"<td align='center'><a href='$navrat'>; system(\\\"id\\\"); \\$x=</a></td>\\n\";"));
    auto viewer_page = ViewerPage();
    EXPECT_TRUE(
        Has(viewer_page,
            "<title>&lt;?php system('id'); ?> \"quoted\" &lt;SCRIPT language=\"php\">x</script></title>"));
    EXPECT_TRUE(Has(viewer_page,
                    "<meta name=\"description\" content=\"&lt;?php system('id'); ?> &quot;quoted&quot; "
                    "&lt;SCRIPT language=&quot;php&quot;>x</script>\">"));
    EXPECT_TRUE(Has(viewer_page, "<input type=\"submit\" value=\"&lt;?= 1 ?>&quot;\">"));
    EXPECT_TRUE(Has(viewer_page, "echo \"<span class='ndiskuse'>\\$_GET</span>\\n\";"));
    auto rating_script = RatingScript();
    EXPECT_TRUE(Has(rating_script, "$komu=\"a\\\"@b.cz\\\";system(\\\"id\\\");\\$x=\\\"\";"));
}

TEST_F(PhpScriptsTest, PagesDeclareWindows1250BeforeAnything) {
    for (const auto& lines : {ViewerPage(), RatingScript()}) {
        EXPECT_EQ(lines[0], "<?php header(\"Content-Type: text/html; charset=windows-1250\"); ?>");
        EXPECT_EQ(lines[1].rfind("<!DOCTYPE HTML PUBLIC", 0), 0u);
    }
    auto viewer_page = ViewerPage();
    EXPECT_TRUE(Has(viewer_page, Cz("alert(\"Není nic napsáno !\");")));
    EXPECT_TRUE(Has(viewer_page,
                    Cz("if ($zapsano) echo \"<span class='ndiskuse'>zobrazeno\".$pocet.\"x</span>\\n\";")));
    EXPECT_TRUE(Has(viewer_page, "<table border=\"0\" width=\"720\">"));
    EXPECT_TRUE(Has(viewer_page, " $radek=explode(\"~\",current($komentare));"));
}

TEST_F(PhpScriptsTest, MissingWordLeavesAnEmptyButton) {
    test::WriteFile(vocabulary_path, "[jazyk]\r\nzpet=back\r\n");
    EXPECT_TRUE(Has(ViewerPage(), "<input type=\"submit\" value=\"\">"));
}

TEST_F(PhpScriptsTest, RatingsAreMailedOnlyToAPlausibleAddress) {
    struct Case {
        std::string email;
        bool mails;
    } cases[] = {
        {"@", false}, {"a@b.c", false}, {"ab@c.cz", true}, {"abcdef@gh", false}, {"abc.def.gh", false}};
    for (const auto& c : cases) {
        settings.email = c.email;
        auto lines = RatingScript();
        EXPECT_EQ(Has(lines, "if ($pocitat && function_exists(\"mail\")) {"), c.mails) << c.email;
        EXPECT_EQ(Has(lines, "$komu=\"" + c.email + "\";"), c.mails) << c.email;
    }
    EXPECT_TRUE(Has(RatingScript(), Cz("<input type=\"submit\" value=\"zpět\">")));
}

TEST_F(PhpScriptsTest, OnlyAGalleryWithADiscussionGuardsItsFolder) {
    // The build makes diskuse/ only with the discussion on; without it there is nothing to guard.
    settings.diskuse = false;
    WritePhpScripts(folder.path(), settings, vocabulary_path);
    EXPECT_FALSE(std::filesystem::exists(folder / "diskuse"));
    settings.diskuse = true;
    std::filesystem::create_directory(folder / "diskuse");
    WritePhpScripts(folder.path(), settings, vocabulary_path);
    EXPECT_EQ(ReadFile(folder / "diskuse" / ".htaccess"), "Require all denied\r\n");
    EXPECT_EQ(ReadFile(folder / "diskuse" / "index.html"), "");
}

TEST(DiscussionStoreTest, FileNameIsTheLowerCasedNameUpToItsFirstDot) {
    std::pair<std::string, std::string> cases[] = {{"IMG_0001.JPG", "img_0001"},
                                                   {Cz("Dovolená.2004.jpg"), Cz("dovolená")},
                                                   {Cz("ČÁST"), Cz("ČÁst")},
                                                   {"noext", "noext"}};
    for (const auto& [name, expected] : cases) EXPECT_EQ(DiscussionFileName(name), expected) << name;
}

TEST(DiscussionStoreTest, CreatingResetsTheCounterUnderTheWindows1250Name) {
    ScratchFolder folder;
    std::filesystem::create_directory(folder / "diskuse");
    auto path = folder / "diskuse" / Cz("dovolená");
    test::WriteFile(path, "12\r\nold~1.1.2020 1:1~1.2.3.4~ua\n");
    CreateDiscussionFile(folder.path(), Cz("Dovolená.JPG"));
    EXPECT_EQ(ReadFile(path), "0\r\n");
}

}  // namespace
}  // namespace lumadrin
