/*
 * Tests the PHP scripts the gallery build writes. Each fixture helper writes one script into a
 * scratch folder from the current GallerySettings and a page-word file, reads it back and splits
 * it on CR LF so lines can be matched exactly. The tests cover which lines the settings switch on,
 * and the escaping of every inserted value for PHP strings and HTML. They also cover the
 * Windows-1250 header, when mail, JSON answers and the discussion guard files appear, and how
 * discussion file names are derived from photo names.
 */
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
    // Each test starts from freshly written default page words; a test needing other words
    // overwrites the file before calling a helper.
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
    // Compares whole lines, so trailing blanks such as the one after the $dalsi line must be part
    // of the expected text.
    static bool Has(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    ScratchFolder folder;
    // Built from folder, so folder must stay declared above it, because member order sets
    // construction order.
    std::filesystem::path vocabulary_path = folder / "jazyk.ini";
    GallerySettings settings;
};

TEST_F(PhpScriptsTest, ViewerCoreLinesFollowTheSettings) {
    auto lines = ViewerCore();
    EXPECT_EQ(lines.front(), "<?php");
    EXPECT_TRUE(Has(lines, "if (empty($dalsi)) $dalsi=false; "));
    EXPECT_TRUE(Has(lines, "$exif=implode(\" \",$exif);"));
    EXPECT_TRUE(Has(lines, "$i=count($popisky);"));  // the photos are the lines of popisky.txt, not a listing
    EXPECT_TRUE(Has(lines, "echo \"<table border='0' width='600' class='strankasobrazkem'>\\n\";"));
    EXPECT_TRUE(Has(lines, Cz("echo \"<td align='center'><a href='$navrat'>zpět na přehled</a></td>\\n\";")));
    EXPECT_FALSE(Has(lines, "$nadpis=\"\";"));
    EXPECT_FALSE(Has(lines, "$popis=\"\";"));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "endif;"), 2);
    // The script ends with the closing echo, the PHP close tag and a final CR LF, so splitting
    // leaves an empty last element.
    EXPECT_EQ(lines[lines.size() - 3], "echo\"</table>\\n</center>\\n\"");
    EXPECT_EQ(lines[lines.size() - 2], "?>");
    EXPECT_EQ(lines.back(), "");

    // The same fixture is reused, so only these three switches differ from the first run.
    settings.nazevgalerie = false;
    settings.nazevobrazku = false;
    settings.nahledypruchozi = true;
    auto all = ViewerCore();
    EXPECT_TRUE(Has(all, "$nadpis=\"\";"));
    EXPECT_TRUE(Has(all, "$popis=\"\";"));
    EXPECT_EQ(std::count(all.begin(), all.end(), "endif;"), 4);
    // Eleven lines more than the default script, two of them the empty $nadpis and $popis
    // assignments checked above.
    EXPECT_EQ(all.size(), lines.size() + 2 + 9);
}

// Every value the build writes into a script is escaped for its place: it adds neither PHP code nor a tag.
TEST_F(PhpScriptsTest, InsertedValuesCannotAddPhpCodeOrMarkup) {
    // Each value holds what matters in its place: quote, dollar and backslash for a PHP
    // double-quoted string, and angle brackets and PHP open tags for HTML.
    settings.velikostobrazku = "6\"0$x\\";
    settings.nazev = "<?php system('id'); ?> \"quoted\" <SCRIPT language=\"php\">x</script>";
    settings.email = "a\"@b.cz\";system(\"id\");$x=\"";
    test::WriteFile(vocabulary_path,
                    "[jazyk]\r\nzpet=\"; system(\"id\"); $x=\"\r\nodeslat=<?= 1 ?>\"\r\n"
                    "hodnoceni=$_GET\r\n");
    auto viewer_core = ViewerCore();
    EXPECT_TRUE(Has(viewer_core,
                    "echo \"<table border='0' width='6&quot;0\\$x\\\\' class='strankasobrazkem'>\\n\";"));
    // The ini reader first strips the outer quotes of the zpet value; the inner quotes become
    // &quot; and the dollar is escaped, so the word cannot close the echo string.
    EXPECT_TRUE(Has(viewer_core,
                    "echo \"<td align='center'><a href='$navrat'>; system(&quot;id&quot;); "
                    "\\$x=</a></td>\\n\";"));
    EXPECT_TRUE(Has(viewer_core,
                    "$nadpis=\"&lt;?php system(&#039;id&#039;); ?&gt; &quot;quoted&quot; &lt;SCRIPT "
                    "language=&quot;php&quot;&gt;x&lt;/script&gt;\";"));
    auto viewer_page = ViewerPage();
    EXPECT_TRUE(Has(viewer_page,
                    "<title>&lt;?php system(&#039;id&#039;); ?&gt; &quot;quoted&quot; &lt;SCRIPT "
                    "language=&quot;php&quot;&gt;x&lt;/script&gt;</title>"));
    EXPECT_TRUE(
        Has(viewer_page,
            "<meta name=\"description\" content=\"&lt;?php system(&#039;id&#039;); ?&gt; &quot;quoted&quot; "
            "&lt;SCRIPT language=&quot;php&quot;&gt;x&lt;/script&gt;\">"));
    // The odeslat value does not start with a quote, so the reader keeps it whole, and its
    // trailing quote shows as &quot;.
    EXPECT_TRUE(Has(viewer_page, "<input type=\"submit\" value=\"&lt;?= 1 ?&gt;&quot;\">"));
    EXPECT_TRUE(Has(viewer_page,
                    "echo \"<label for='hodnoceni'><span class='ndiskuse'>\\$_GET</span></label>\\n\";"));
    auto rating_script = RatingScript();
    // The address goes into a PHP string assignment rather than HTML, so quotes and the dollar are
    // backslash-escaped instead of becoming entities.
    EXPECT_TRUE(Has(rating_script, "$komu=\"a\\\"@b.cz\\\";system(\\\"id\\\");\\$x=\\\"\";"));
}

TEST_F(PhpScriptsTest, TheTreeModerationPageBakesItsAlbumsInEscapes) {
    const std::vector<ModeratedAlbum> albums{{"", "fotky"}, {Cz("Léto/\"{$x}\\"), Cz("<?php 'ž' ?>")}};
    WriteTreeAdminScript(folder.path(), settings, albums);
    EXPECT_FALSE(std::filesystem::exists(folder / "sprava.php"));  // no password hash, no page

    // Seven characters of prefix and 53 more, 60 in all; with a hash set, the page is written.
    settings.spravaheslo = "$2y$10$" + std::string(53, 'a');
    struct Case {
        const char* vzhled;
        std::string line;  // folder in the file system's UTF-8, then path and title in the page's encoding
    };
    // Raw strings keep the backslashes, so the expected PHP source holds \xNN escapes that PHP
    // turns into bytes; quote, dollar and backslash are written this way too, so none can end a
    // string or start interpolation.
    for (const Case& c :
         {Case{"klasicky", R"($ALBA=array(array("","","fotky"),array("L\xc3\xa9to/\x22{\x24x}\x5c",)"
                           R"("L\xe9to/\x22{\x24x}\x5c","<?php '\x9e' ?>"));)"},
          Case{"moderni", R"($ALBA=array(array("","","fotky"),array("L\xc3\xa9to/\x22{\x24x}\x5c",)"
                          R"("L\xc3\xa9to/\x22{\x24x}\x5c","<?php '\xc5\xbe' ?>"));)"}}) {
        settings.vzhled = c.vzhled;
        WriteTreeAdminScript(folder.path(), settings, albums);
        const auto lines = CrLfLines(ReadFile(folder / "sprava.php"));
        const auto line = std::find_if(lines.begin(), lines.end(),
                                       [](const std::string& l) { return l.starts_with("$ALBA="); });
        ASSERT_NE(line, lines.end());
        EXPECT_EQ(*line, c.line) << c.vzhled;
    }
}

TEST_F(PhpScriptsTest, PagesDeclareWindows1250BeforeAnything) {
    // The header must come in the first line, before any HTML, because PHP cannot send a header
    // after output has begun.
    for (const auto& lines : {ViewerPage(), RatingScript()}) {
        // (vlozit.php buffers its page first, so that a refusal found further down still sets the status.)
        EXPECT_TRUE(
            lines[0].starts_with("<?php header(\"Content-Type: text/html; charset=windows-1250\");") ||
            lines[0].starts_with(
                "<?php ob_start(); header(\"Content-Type: text/html; charset=windows-1250\");"));
        EXPECT_TRUE(lines[0].ends_with("?>"));
        EXPECT_EQ(lines[1].rfind("<!DOCTYPE HTML PUBLIC", 0), 0u);
    }
    auto viewer_page = ViewerPage();
    EXPECT_TRUE(Has(viewer_page, Cz("alert(\"Není nic napsáno !\");")));
    EXPECT_TRUE(Has(viewer_page,
                    Cz("if ($zapsano) echo \"<span class='ndiskuse'>zobrazeno\".$pocet.\"x</span>\\n\";")));
    EXPECT_TRUE(Has(viewer_page, "<table border=\"0\" width=\"720\">"));
    EXPECT_TRUE(Has(viewer_page, " $radek=explode(\"~\",lumadrin_text(current($komentare)));"));
}

TEST_F(PhpScriptsTest, MissingWordLeavesAnEmptyButton) {
    // Only zpet is defined, so odeslat is missing and the button gets an empty value rather than
    // any fallback.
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
        EXPECT_EQ(Has(lines, "if ($posta && function_exists(\"mail\")) {"), c.mails) << c.email;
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
    // Apache's "Require all denied" refuses web access to the stored discussion files, and the
    // empty index.html covers the folder's own address.
    EXPECT_EQ(ReadFile(folder / "diskuse" / ".htaccess"), "Require all denied\r\n");
    EXPECT_EQ(ReadFile(folder / "diskuse" / "index.html"), "");
}

// udaje.php and the JSON answers of vlozit.php serve the modern viewer's discussion and nothing else.
TEST_F(PhpScriptsTest, OnlyAModernGalleryWithADiscussionAnswersInJson) {
    struct Case {
        const char* look;
        bool diskuse;
        bool json;
    } cases[] = {{kClassicLook, true, false}, {kModernLook, false, false}, {kModernLook, true, true}};
    for (const auto& c : cases) {
        // A fresh target per case, so a udaje.php left by an earlier case cannot make a later one
        // pass.
        ScratchFolder target;
        settings.vzhled = c.look;
        settings.diskuse = c.diskuse;
        if (c.diskuse) std::filesystem::create_directory(target / "diskuse");
        WritePhpScripts(target.path(), settings, vocabulary_path);
        EXPECT_EQ(std::filesystem::exists(target / "udaje.php"), c.json) << c.look << c.diskuse;
        EXPECT_EQ(ReadFile(target / "vlozit.php").find("lumadrin_json(") != std::string::npos, c.json)
            << c.look << c.diskuse;
    }
}

// One portable name per derived name: every byte but a-z, 0-9 and "-" as "_" and hex, so no two photos share
// a file and no name holds a "." but that of ".php"; very long names end in the CRC-32 that PHP's crc32()
// gives.
TEST(DiscussionStoreTest, EachPhotoHasAFileNamedFromItsWholeDerivedName) {
    // Traced: IMG_0001.JPG is lower-cased, its "_" becomes _5f and its "." becomes _2e, giving
    // img_5f0001_2ejpg.php; a space becomes _20. The 254-character name is cut to 200 characters
    // before the checksum suffix.
    std::pair<std::string, std::string> cases[] = {
        {"IMG_0001.JPG", "img_5f0001_2ejpg.php"},
        {Cz("Dovolená.2004.jpg"), "dovolen_e1_2e2004_2ejpg.php"},
        {Cz("ČÁST"), "_c8_c1st.php"},
        {"2024.07.01 Praha.jpg", "2024_2e07_2e01_20praha_2ejpg.php"},
        {"2024.08.15 Brno.jpg", "2024_2e08_2e15_20brno_2ejpg.php"},
        {std::string(250, 'x') + ".jpg", std::string(200, 'x') + "_0509dea6.php"},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(DiscussionFileName(name), expected) << name;
}

TEST(DiscussionStoreTest, TheEarlierNameIsTheLowerCasedNameUpToItsFirstDot) {
    // Only ASCII is lower-cased here, so ČÁST gives ČÁst, and a name without a dot is kept whole.
    std::pair<std::string, std::string> cases[] = {{"IMG_0001.JPG", "img_0001"},
                                                   {Cz("Dovolená.2004.jpg"), Cz("dovolená")},
                                                   {Cz("ČÁST"), Cz("ČÁst")},
                                                   {"noext", "noext"}};
    for (const auto& [name, expected] : cases) EXPECT_EQ(EarlierDiscussionFileName(name), expected) << name;
}

TEST(DiscussionStoreTest, CreatingWritesTheCounterUnderTheEncodedName) {
    ScratchFolder folder;
    std::filesystem::create_directory(folder / "diskuse");
    // The file is named by DiscussionFileName and holds a PHP line that answers 404 and exits,
    // then a counter of 0 on its own CR LF line.
    CreateDiscussionFile(folder.path(), Cz("Dovolená.JPG"));
    EXPECT_EQ(ReadFile(folder / "diskuse" / "dovolen_e1_2ejpg.php"),
              "<?php http_response_code(404); exit; ?>\n0\r\n");
}

}  // namespace
}  // namespace lumadrin
