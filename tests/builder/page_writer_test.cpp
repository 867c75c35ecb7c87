/*
 * Checks the gallery page writer by writing headers, footers and thumbnail cells into a scratch
 * file and comparing the lines read back against exact markup. The fixture keeps one settings
 * object, one page context and a vocabulary file in a scratch folder. Each test changes fields of
 * these before calling the writer through the Page helper. Free-standing tests cover the page
 * count, the four escaping functions and the thumbnail label cut that the cell tests rely on.
 * Expected strings hold the escaped forms, so any change to escaping shows up as a changed byte.
 */
#include <gtest/gtest.h>

#include "builder/build_run.h"
#include "builder/page_writer.h"
#include "platform/cp1250.h"
#include "platform/text_file.h"
#include "settings/page_vocabulary.h"
#include "support/test_support.h"

namespace lumadrin {
namespace {

using test::CrLfLines;
using test::ReadFile;
using test::ScratchFolder;

class PageWriterTest : public ::testing::Test {
  protected:
    // Every test starts from the default vocabulary written into the scratch folder, and the
    // footers expect the date set here inside their credit line.
    PageWriterTest() {
        WritePageWordDefaults(folder / "jazyk.ini");
        context.vocabulary_path = folder / "jazyk.ini";
        context.date = "14.12.2026";
    }

    // Runs `write` on a fresh page file and returns its lines.
    template <typename Write>
    std::vector<std::string> Page(Write write) {
        auto path = folder / "page.html";
        {
            // The writer lives in its own scope and is closed before the file is read, so every
            // written line is on disk when ReadFile runs.
            TextFileWriter page(path);
            write(page);
            page.Close();
        }
        // Tests index the returned vector directly, so a writer change that adds or drops a line
        // shifts every expected index after it.
        return CrLfLines(ReadFile(path));
    }

    ScratchFolder folder;
    GallerySettings settings;
    PageContext context;
};

TEST(PageCountTest, RoundsUpRowsTimesColumnsAndIgnoresThemOnOnePage) {
    // Worked cases: with vicestranek set, 2 rows by 3 columns hold 6 images, so 7 images need 2
    // pages, 6 need 1 and 0 need none. 3 by 3 holds 9, so 19 need 3. Without vicestranek the count
    // is 1 for 100 images and for 0.
    struct Case {
        bool multi;
        int rows, columns;
        std::size_t images;
        int pages;
    } cases[] = {{true, 2, 3, 7, 2},  {true, 2, 3, 6, 1},    {true, 2, 3, 0, 0},
                 {true, 3, 3, 19, 3}, {false, 2, 3, 100, 1}, {false, 2, 3, 0, 1}};
    for (const auto& c : cases) {
        GallerySettings s;
        s.vicestranek = c.multi;
        s.radky = c.rows;
        s.sloupce = c.columns;
        EXPECT_EQ(PageCount(s, c.images), c.pages) << c.images << " images";
    }
}

TEST_F(PageWriterTest, HeaderOfOnePageHasNoNavigationBar) {
    // With the other settings at their defaults, three images give a header of 32 lines with no
    // navigation block; the bar test below gets 36.
    context.image_count = 3;
    settings.nazev = Cz("Léto \"u moře\"");
    auto lines = Page([&](TextFileWriter& p) { WritePageHeader(p, settings, context); });
    ASSERT_EQ(lines.size(), 32u);
    EXPECT_EQ(lines[0],
              "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
              "\"http://www.w3.org/TR/html4/loose.dtd\">");
    EXPECT_EQ(lines[3], "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1250\">");
    // In the head the title's quotes become &quot; because the value sits in a double-quoted
    // attribute, while the title element and the heading keep them as they are.
    EXPECT_EQ(lines[4], Cz("<meta name=\"description\" content=\"Léto &quot;u moře&quot;\">"));
    EXPECT_EQ(lines[9], Cz("<title>Léto \"u moře\"</title>"));
    EXPECT_EQ(
        lines[14],
        "var nowywokno=window.open(\"\",\"wokno\",\"toolbar=0,width=\"+sirka+\",height=\"+vyska+\"\");");
    EXPECT_EQ(lines[26], "");
    EXPECT_EQ(lines[27], "<body link=\"#FFFFFF\" alink=\"#FFFFFF\" vlink=\"#FFFFFF\">");
    EXPECT_EQ(lines[30], Cz("<h2>Léto \"u moře\"</h2>"));
    EXPECT_EQ(lines[31], "<table width=\"100%\" border=\"0\">");
}

TEST_F(PageWriterTest, TitleIsTextInTheHeadingAndTheTitleAndAnAttributeInTheHead) {
    struct Case {
        std::string title, text, attribute;
    } cases[] = {
        {Cz("Léto u moře"), Cz("Léto u moře"), Cz("Léto u moře")},
        {"T</title><script>alert(4)</script>", "T&lt;/title&gt;&lt;script&gt;alert(4)&lt;/script&gt;",
         "T&lt;/title&gt;&lt;script&gt;alert(4)&lt;/script&gt;"},
        {"Tom's \"A&B\"", "Tom's \"A&amp;B\"", "Tom&#39;s &quot;A&amp;B&quot;"},
    };
    // The second case puts a closing title tag in the name, and the text form turns its angle
    // brackets into entities so the title element cannot end early. The third shows how the
    // contexts differ: text escapes only the &, while the attribute form also writes ' as &#39;
    // and " as &quot;.
    for (const auto& c : cases) {
        settings.nazev = c.title;
        auto lines = Page([&](TextFileWriter& p) { WritePageHeader(p, settings, context); });
        ASSERT_EQ(lines.size(), 32u);
        EXPECT_EQ(lines[4], "<meta name=\"description\" content=\"" + c.attribute + "\">");
        EXPECT_EQ(lines[5], "<meta name=\"keywords\" content=\"" + c.attribute + "\">");
        EXPECT_EQ(lines[9], "<title>" + c.text + "</title>");
        EXPECT_EQ(lines[30], "<h2>" + c.text + "</h2>");
    }
}

TEST_F(PageWriterTest, NavigationBarListsEveryPageOnOneLine) {
    // One row by one column puts one image on each page, so three images give three pages:
    // index.html first, then strana1.html and strana2.html.
    settings.radky = 1;
    settings.sloupce = 1;
    context.image_count = 3;
    auto lines = Page([&](TextFileWriter& p) { WritePageHeader(p, settings, context); });
    // The bar adds four lines to the 32 of a one-page header: the opening div, two lines of links
    // and the closing div.
    ASSERT_EQ(lines.size(), 36u);
    EXPECT_EQ(lines[31], "<div class=\"nbar\">");
    EXPECT_EQ(lines[32], Cz("Stránka <a href=\"index.html\">1</a> | "));
    EXPECT_EQ(lines[33], "<a href=\"strana1.html\">2</a> | <a href=\"strana2.html\">3</a> | ");
    EXPECT_EQ(lines[34], "</div>");

    // The page number 2 is passed in and written after the vocabulary's word for page.
    auto footer = Page([&](TextFileWriter& p) { WritePageFooter(p, settings, context, 2); });
    ASSERT_EQ(footer.size(), 11u);
    EXPECT_EQ(footer[4], Cz("Stránka 2"));
    EXPECT_EQ(footer[7], Cz("<h5 align=\"center\">Vytvořeno:&nbsp;14.12.2026&nbsp;programem Lumadrin, "
                            "<a href=\"http://www.lumadrin.cz\" target=\"_blank\">www.lumadrin.cz</a></h5>"));
}

TEST_F(PageWriterTest, VocabularyIsReadAtEveryLineAndAMissingWordLeavesItsBlank) {
    settings.radky = 1;
    settings.sloupce = 1;
    context.image_count = 2;
    // The vocabulary file is rewritten between the two pages and the second page shows the new
    // word, so words are read from the file each time they are used. This file has no stranka key,
    // so the word is empty and only the space after it remains.
    test::WriteFile(folder / "jazyk.ini", "[jazyk]\r\nzpet=x\r\n");
    auto header = Page([&](TextFileWriter& p) { WritePageHeader(p, settings, context); });
    EXPECT_EQ(header[32], " <a href=\"index.html\">1</a> | ");
    // Here the section name and the key differ in case and the key and value have spaces around
    // them, yet the footer shows Page. So both names are matched without regard to case and the
    // value is trimmed.
    test::WriteFile(folder / "jazyk.ini", "[JAZYK]\r\n Stranka = Page \r\n");
    auto footer = Page([&](TextFileWriter& p) { WritePageFooter(p, settings, context, 1); });
    EXPECT_EQ(footer[4], "Page 1");
}

TEST_F(PageWriterTest, FooterOfOnePageHasNoPageNumber) {
    // Zero images make a single page, and its footer has eight lines where a multi-page footer has
    // eleven, with no page number among them.
    context.image_count = 0;
    auto lines = Page([&](TextFileWriter& p) { WritePageFooter(p, settings, context, 1); });
    std::vector<std::string> expected = {
        "</tr>",
        "</table>",
        "",
        "</div>",
        Cz("<h5 align=\"center\">Vytvořeno:&nbsp;14.12.2026&nbsp;programem Lumadrin, "
           "<a href=\"http://www.lumadrin.cz\" target=\"_blank\">www.lumadrin.cz</a></h5>"),
        "</center>",
        "</body>",
        "</html>"};
    EXPECT_EQ(lines, expected);
}

TEST_F(PageWriterTest, StaticCellOpensThePopUpWithEscapedNameAndCaption) {
    auto lines = Page([&](TextFileWriter& p) {
        // Index 3 makes this cell open a new row with </tr><tr>, which index 4 in a later test
        // does not do.
        WriteCell(p, settings,
                  {.index = 3,
                   .file_name = Cz("Dovolená O'Neil #1 100%.JPG"),
                   .caption = "Tom's \"big\" \\ day & night",
                   .label = "Tom's",
                   .large = {600, 400},
                   .thumbnail_side = 160,
                   .page_name = "index.html"});
    });
    // In this case the address is lowercased and ' is written %27, # is written %23 and % is
    // written %25, while spaces stay. The caption goes through the script-string escape and then
    // the attribute escape, so its ' reaches the file as \&#39;. The alt text gets only the
    // attribute escape.
    std::vector<std::string> expected = {"</tr><tr>", "<td align=\"center\">",
                                         Cz("<a onclick=\"woknosobrazkem('original/dovolená o%27neil %231 "
                                            "100%25.jpg','Tom\\&#39;s \\&quot;big\\&quot; "
                                            "\\\\ day &amp; night','600','400');\">"
                                            "<img class=\"nahled\" src=\"nahled/dovolená o%27neil %231 "
                                            "100%25.jpg\" width=\"160\" height=\"160\" "
                                            "alt=\"Tom&#39;s &quot;big&quot; \\ day &amp; night\"></a>"),
                                         "<span class=\"popisek\">Tom's</span>", "</td>"};
    EXPECT_EQ(lines, expected);
}

// A modern cell offers every image of the photo with more pixels than the one before, each by the width of
// the square it shows (a large image's shorter side): the browser picks a sharp one for any cell and screen.
// A Czech name stays a letter; a space and "#" are encoded, so each address in the list is one address. The
// first row of a page loads at once, the rest when scrolled to; the whole caption is under the thumbnail.
TEST_F(PageWriterTest, ModernCellOffersEveryImageByTheSquareItShows) {
    // Worked cases: the thumbnail is listed as 160w and nahled2x as 320w. A 600 by 400 large image
    // shows a square of 400, so it is listed as 400w and its double as 800w. A 600 by 300 image
    // gives 300, which is not above 320, so it is left out. With no 2x thumbnail and a 150 by 100
    // image, no srcset is written at all.
    settings.vzhled = "moderni";
    const std::string t = Cz("nahled/západ%20%231.jpg 160w"), t2 = Cz("nahled2x/západ%20%231.jpg 320w");
    const std::string l = Cz("original/západ%20%231.jpg 400w"), l2 = Cz("original2x/západ%20%231.jpg 800w");
    const struct {
        std::int32_t thumbnail_2x;
        FittedSize large, large_2x;
        std::size_t place;
        std::string srcset, loading;
    } cases[] = {
        {320,
         {600, 400},
         {1200, 800},
         0,
         t + ", " + t2 + ", " + l + ", " + l2,
         "loading=\"eager\" fetchpriority=\"high\""},
        {320, {400, 600}, {0, 0}, 11, t + ", " + t2 + ", " + l, "loading=\"eager\" fetchpriority=\"high\""},
        {320, {600, 300}, {0, 0}, 12, t + ", " + t2, "loading=\"lazy\""},  // no more pixels than nahled2x
        {0, {150, 100}, {0, 0}, 40, "", "loading=\"lazy\""},               // a small photo: its one image
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.srcset);
        const auto lines = Page([&](TextFileWriter& p) {
            WriteCell(p, settings,
                      {.index = 3,
                       .place_on_page = c.place,
                       .file_name = Cz("Západ #1.jpg"),
                       .caption = Cz("Dlouhý popis západu slunce nad mořem & <pobřežím>"),
                       .label = "Dlouh",
                       .large = c.large,
                       .large_2x = c.large_2x,
                       .thumbnail_side = 160,
                       .thumbnail_2x_side = c.thumbnail_2x,
                       .page_name = "index.html"});
        });
        // The modern cell is three lines in every case here: the image line, the caption paragraph
        // and one more.
        ASSERT_EQ(lines.size(), 3u);
        const std::string src = Cz("src=\"nahled/západ%20%231.jpg\"");
        // An empty expected srcset requires src to be followed directly by sizes, which proves
        // that no srcset attribute was written.
        EXPECT_NE(lines[0].find(c.srcset.empty() ? src + " sizes=" : src + " srcset=\"" + c.srcset + "\""),
                  std::string::npos)
            << lines[0];
        // Places 0 and 11 are expected to load eagerly with high fetch priority, and 12 and 40
        // lazily, under the default settings left in the fixture.
        EXPECT_NE(lines[0].find(c.loading), std::string::npos) << lines[0];
        // The paragraph carries the whole caption twice, in its title attribute and as text, both
        // with & and angle brackets escaped. Unlike the static label, it is not cut.
        EXPECT_EQ(lines[1],
                  Cz("<p class=\"popisek\" title=\"Dlouhý popis západu slunce nad mořem &amp; "
                     "&lt;pobřežím&gt;\">Dlouhý popis západu slunce nad mořem &amp; &lt;pobřežím&gt;</p>"));
    }
}

// The modern pages show a short window of page numbers with a step back and forward, whatever the number of
// pages: never more than a dozen links.
TEST_F(PageWriterTest, ModernNavigationIsAShortWindowWithSteps) {
    settings.vzhled = "moderni";
    // One row and one column make image_count equal to the page count, so each case sets the
    // number of pages directly.
    settings.radky = 1;
    settings.sloupce = 1;
    const struct {
        std::size_t pages;
        int current;
        const char* shown;  // <: step back, >: forward, *: the current page, ~: a mark for pages left out
    } cases[] = {
        {1, 0, ""},
        {3, 0, "*1 2 3 >"},
        {3, 2, "< 1 2 *3"},
        {7, 3, "< 1 2 3 *4 5 6 7 >"},
        {67, 0, "*1 2 3 ~ 67 >"},
        {67, 4, "< 1 2 3 4 *5 6 7 ~ 67 >"},
        {67, 33, "< 1 ~ 32 33 *34 35 36 ~ 67 >"},
        {67, 66, "< 1 ~ 65 66 *67"},
    };
    // Worked cases: with 67 pages and index 33 (page 34), pages 32 to 36 appear with 1 and 67 at
    // the ends and a mark on each side. At index 4, pages 1 and 2 join the window 3 to 7 with no
    // mark between. The back step is absent on the first page and the forward step on the last.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        context.image_count = c.pages;
        const auto lines = Page([&](TextFileWriter& p) { WritePageHeader(p, settings, context, c.current); });
        std::string shown, page;
        // Lines are joined back with newlines so the nav element can be searched as one string,
        // wherever the writer broke its lines.
        for (const std::string& line : lines) page += line + "\n";
        const std::size_t nav = page.find("<nav class=\"strany\"");
        // A single page must have no nav element at all, and every larger count must have one.
        ASSERT_EQ(nav == std::string::npos, c.pages == 1) << page;
        if (nav == std::string::npos) continue;
        // The bar runs from its opening tag to just before </nav>, and the scan starts at offset 1
        // so the nav tag itself is skipped.
        const std::string bar = page.substr(nav, page.find("</nav>", nav) - nav);
        for (std::size_t at = bar.find('<', 1); at != std::string::npos; at = bar.find('<', at + 1)) {
            const std::string_view tag = std::string_view(bar).substr(at);
            if (tag.starts_with("<a class=\"krok\"")) {
                // A step link counts as back when rel="prev" appears inside its own opening tag,
                // that is before its first '>'; otherwise it counts as forward.
                shown += tag.find("rel=\"prev\"") < tag.find('>') ? "< " : "> ";
            } else if (tag.starts_with("<span class=\"vynechano\"")) {
                shown += "~ ";
            } else if (tag.starts_with("<a href=")) {
                // A page link's shown number is the text between the end of its opening tag and
                // the next '<', and aria-current inside that opening tag marks the current page.
                // Closing tags and any other tags add nothing.
                const std::size_t close = tag.find('>');
                const bool current = tag.substr(0, close).find("aria-current") != std::string_view::npos;
                shown += (current ? "*" : "") +
                         std::string(tag.substr(close + 1, tag.find('<', 1) - close - 1)) + " ";
            }
        }
        // Drops the trailing space left after the last token.
        if (!shown.empty()) shown.pop_back();
        EXPECT_EQ(shown, c.shown);
    }
}

// Each value must stay text in the page: a file name or caption that became markup would run its script in
// every visitor's browser, and one that the pop-up call's attribute decoded into a quote would end its
// string.
TEST_F(PageWriterTest, StaticCellWritesNamesCaptionsAndLabelsAsText) {
    struct Case {
        std::string name, caption, link, thumbnail, label;
    } cases[] = {
        {"<img src=x onerror=alert(1)>.jpg", "<img src=x onerror=alert(1)>",
         "woknosobrazkem('original/&lt;img src=x onerror=alert(1)&gt;.jpg','&lt;img src=x "
         "onerror=alert(1)&gt;'",
         "src=\"nahled/&lt;img src=x onerror=alert(1)&gt;.jpg\" width=\"160\" height=\"160\" "
         "alt=\"&lt;img src=x onerror=alert(1)&gt;\"",
         "&lt;img src=x onerror=alert(1)&gt;"},
        {"A&amp;B.JPG", "&#39;);alert(6);(&#39;",
         "woknosobrazkem('original/a&amp;amp;b.jpg','&amp;#39;);alert(6);(&amp;#39;'",
         "src=\"nahled/a&amp;amp;b.jpg\" width=\"160\" height=\"160\" alt=\"&amp;#39;);alert(6);(&amp;#39;\"",
         "&amp;#39;);alert(6);(&amp;#39;"},
        {"a.jpg", "</script><script>alert(3)</script>",
         "woknosobrazkem('original/a.jpg','&lt;\\/script&gt;&lt;script&gt;alert(3)&lt;\\/script&gt;'",
         "src=\"nahled/a.jpg\" width=\"160\" height=\"160\" "
         "alt=\"&lt;/script&gt;&lt;script&gt;alert(3)&lt;/script&gt;\"",
         // cut to 29 bytes first, so no entity is cut in half
         "&lt;/script&gt;&lt;script&gt;alert(3)&lt;/sc..."},
        {"a.jpg", "' onload='alert(7)", "woknosobrazkem('original/a.jpg','\\&#39; onload=\\&#39;alert(7)'",
         "src=\"nahled/a.jpg\" width=\"160\" height=\"160\" alt=\"&#39; onload=&#39;alert(7)\"",
         "' onload='alert(7)"},
        {"a.jpg", std::string(27, 'x') + "&<>yyy",
         "woknosobrazkem('original/a.jpg','" + std::string(27, 'x') + "&amp;&lt;&gt;yyy'",
         "src=\"nahled/a.jpg\" width=\"160\" height=\"160\" alt=\"" + std::string(27, 'x') +
             "&amp;&lt;&gt;yyy\"",
         std::string(27, 'x') + "&amp;&lt;..."},
        {Cz("Žluťoučký kůň.jpg"), Cz("Žluťoučký <kůň> úpěl"),
         Cz("woknosobrazkem('original/Žluťoučký kůň.jpg','Žluťoučký &lt;kůň&gt; úpěl'"),
         Cz("src=\"nahled/Žluťoučký kůň.jpg\" width=\"160\" height=\"160\" alt=\"Žluťoučký &lt;kůň&gt; "
            "úpěl\""),
         Cz("Žluťoučký &lt;kůň&gt; úpěl")},
    };
    for (const auto& c : cases) {
        auto lines = Page([&](TextFileWriter& p) {
            // The label comes from ThumbnailLabel at side 160, so the raw caption is cut at 29
            // bytes before escaping, as the third and fifth cases show. In the second case,
            // entities already present in the name and caption are escaped again, so &#39; stays
            // literal text and is not decoded into a quote.
            WriteCell(p, settings,
                      {.index = 1,
                       .file_name = c.name,
                       .caption = c.caption,
                       .label = ThumbnailLabel(c.caption, 160),
                       .large = {400, 600},
                       .thumbnail_side = 160,
                       .page_name = "index.html"});
        });
        // Index 1 writes no row break, so the cell is four lines, with the link second and the
        // label third.
        ASSERT_EQ(lines.size(), 4u) << c.caption;
        // The large image is 400 by 600 here, so every pop-up call ends with '400','600'.
        EXPECT_EQ(lines[1], "<a onclick=\"" + c.link + ",'400','600');\"><img class=\"nahled\" " +
                                c.thumbnail + "></a>");
        EXPECT_EQ(lines[2], "<span class=\"popisek\">" + c.label + "</span>");
    }
}

TEST_F(PageWriterTest, RowBreakOnlyAtTheFirstColumnAndNoLabelWithoutNames) {
    // With nazvy off no label span is written, and index 4 writes no row break, so the cell is
    // three lines starting with the cell opening.
    settings.nazvy = false;
    auto lines = Page([&](TextFileWriter& p) {
        WriteCell(p, settings,
                  {.index = 4,
                   .file_name = "a.jpg",
                   .caption = "a",
                   .label = "a",
                   .large = {1, 1},
                   .thumbnail_side = 160,
                   .page_name = "index.html"});
    });
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "<td align=\"center\">");
    EXPECT_EQ(lines[1].find("<a onclick"), 0u);
    EXPECT_NE(lines[1].find("<img class"), std::string::npos);
}

TEST_F(PageWriterTest, PhpLinkCarriesTheImageDataWithQueryBytesEncoded) {
    // With php on, the thumbnail link goes to zobrazg.php with the index, caption, title and
    // return page in the query instead of calling the pop-up. In the query & becomes %26, " %22, #
    // %23, + %2B, % %25 and CR LF %0D%0A, while spaces stay. The caption's &amp; keeps its
    // letters; only its & is encoded.
    settings.php = true;
    settings.nazev = "A&B #1 + 100%";
    const std::string common =
        "<a href=\"./zobrazg.php?uk=7&popis=Hory %26amp; %26 %22x%22%0D%0A&dalsi={flag}"
        "&nadpis=A%26B %231 %2B 100%25&navrat=strana1.html";
    struct Case {
        bool dalsi, exif, diskuse;
        std::string flag, tail;
    } cases[] = {
        {false, false, false, "0", "\">"},
        {true, true, true, "-1", "&exif=;ISO: 100;&diskuse=1\">"},
        {false, true, false, "0", "&exif=;ISO: 100;\">"},
        {false, false, true, "0", "&diskuse=1\">"},
    };
    for (const auto& c : cases) {
        // dalsi sets the flag to -1 when on and 0 when off. exif appends the exif_line and diskuse
        // appends diskuse=1, each only when its setting is on and in that order.
        settings.dalsi = c.dalsi;
        settings.exif = c.exif;
        settings.diskuse = c.diskuse;
        auto lines = Page([&](TextFileWriter& p) {
            WriteCell(p, settings,
                      {.index = 7,
                       .file_name = "h.jpg",
                       .caption = "Hory &amp; & \"x\"\r\n",
                       .label = "h",
                       .large = {1, 1},
                       .thumbnail_side = 160,
                       .page_name = "strana1.html",
                       .exif_line = ";ISO: 100;"});
        });
        std::string expected = common;
        // 6 is the length of "{flag}".
        expected.replace(expected.find("{flag}"), 6, c.flag);
        ASSERT_GE(lines.size(), 2u);
        // Comparing up to and including "<img" proves the link's opening tag ends right after the
        // expected tail, with nothing written between.
        EXPECT_EQ(lines[1].substr(0, expected.size() + c.tail.size() + 4), expected + c.tail + "<img");
    }
}

TEST(PageEscapeTest, EachContextEscapesItsOwnCharactersAndLeavesCzechLettersAlone) {
    struct Case {
        std::string value, text, attribute, script, script_in_attribute;
    } cases[] = {
        {Cz("Dovolená u moře, č. 2"), Cz("Dovolená u moře, č. 2"), Cz("Dovolená u moře, č. 2"),
         Cz("Dovolená u moře, č. 2"), Cz("Dovolená u moře, č. 2")},
        {"<img src=x onerror=alert(1)>", "&lt;img src=x onerror=alert(1)&gt;",
         "&lt;img src=x onerror=alert(1)&gt;", "<img src=x onerror=alert(1)>",
         "&lt;img src=x onerror=alert(1)&gt;"},
        {"&#39;);alert(6);(&#39;", "&amp;#39;);alert(6);(&amp;#39;", "&amp;#39;);alert(6);(&amp;#39;",
         "&#39;);alert(6);(&#39;", "&amp;#39;);alert(6);(&amp;#39;"},
        {"Tom's \"A\" \\ B", "Tom's \"A\" \\ B", "Tom&#39;s &quot;A&quot; \\ B", "Tom\\'s \\\"A\\\" \\\\ B",
         "Tom\\&#39;s \\&quot;A\\&quot; \\\\ B"},
        {"a</script>b</</", "a&lt;/script&gt;b&lt;/&lt;/", "a&lt;/script&gt;b&lt;/&lt;/",
         "a<\\/script>b<\\/<\\/", "a&lt;\\/script&gt;b&lt;\\/&lt;\\/"},
        {"1/2 <b", "1/2 &lt;b", "1/2 &lt;b", "1/2 <b", "1/2 &lt;b"},
        {"a\r\nb\n", "a\r\nb\n", "a\r\nb\n", "a\\r\\nb\\n", "a\\r\\nb\\n"},
        {Cz("Kůň & <ďábel>"), Cz("Kůň &amp; &lt;ďábel&gt;"), Cz("Kůň &amp; &lt;ďábel&gt;"),
         Cz("Kůň & <ďábel>"), Cz("Kůň &amp; &lt;ďábel&gt;")},
    };
    // The text form escapes &, < and >, and the attribute form also ' and ". The script form
    // backslash-escapes ', " and \, writes </ as <\/ and CR and LF as \r and \n, and leaves & and
    // angle brackets alone. The in-attribute form is the script form passed through the attribute
    // form. Czech letters pass through all four unchanged.
    for (const auto& c : cases) {
        EXPECT_EQ(EscapeForHtmlText(c.value), c.text) << c.value;
        EXPECT_EQ(EscapeForQuotedAttribute(c.value), c.attribute) << c.value;
        EXPECT_EQ(EscapeForScriptString(c.value), c.script) << c.value;
        EXPECT_EQ(ScriptStringInAttribute(c.value), c.script_in_attribute) << c.value;
    }
}

TEST(ThumbnailLabelTest, CutsToTheSideOverFiveMinusThreeAndMarksLongCuts) {
    struct Case {
        std::size_t caption_length;
        std::int32_t side;
        std::string expected;
    } cases[] = {
        {29, 160, std::string(29, 'x')},
        {30, 160, std::string(29, 'x')},
        {32, 160, std::string(29, 'x')},
        {33, 160, std::string(29, 'x') + "..."},
        {3, 15, ""},
        {4, 15, "..."},
        {3, 1, ""},
        {40, 40, "xxxxx..."},
    };
    // Worked cases: side 160 keeps 160/5 - 3 = 29 bytes. Captions of 30 to 32 bytes are cut to 29
    // with no mark, and 33 adds "...". Side 15 keeps 0 bytes, so 3 gives nothing and 4 gives only
    // the mark. Side 1 gives a negative length and still nothing. Side 40 keeps 5 of 40 and marks
    // the cut.
    for (const auto& c : cases)
        EXPECT_EQ(ThumbnailLabel(std::string(c.caption_length, 'x'), c.side), c.expected)
            << c.caption_length << " at " << c.side;
}

}  // namespace
}  // namespace lumadrin
