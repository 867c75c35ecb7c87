#include "builder/page_writer.h"

#include <cstdio>
#include <string_view>

#include "builder/gallery_plan.h"
#include "exif/exif_summary.h"
#include "looks/look_files.h"
#include "php/html_head.h"
#include "php/program_identity.h"
#include "platform/ascii.h"
#include "platform/cp1250.h"
#include "platform/text_file.h"
#include "platform/text_template.h"
#include "settings/page_vocabulary.h"
#include "settings/text_helpers.h"

namespace lumadrin {
namespace {

// The templates of the classic look (src/looks/klasicky/sablony) are the pages as they always were, in
// Windows-1250, with a pop-up window per photo. The pop-up receives the caption and address as plain text
// (the browser has decoded the call's attribute and string by then), so its script escapes them before
// document.write makes them markup.

// The templates of a look's pages, filled by the writers below with the same values.
struct PageLook {
    std::string_view album_path;       // the way back to the top: {{links}} then the album's {{title}}
    std::string_view album_path_link;  // one album on the way, without a line end
    std::string_view albums;           // the albums below: {{albums}}
    std::string_view album;            // one of them
    std::string_view head;             // up to the opening of the grid of thumbnails
    std::string_view navigation;       // the links to the pages
    std::string_view navigation_link;  // one of them, without a line end
    std::string_view current_link;     // the one to the page itself
    std::string_view cell;             // one thumbnail
    std::string_view foot;             // from the end of the grid
    // A look that shows a short window of page numbers: the step back and forward ({{page}}, {{word}}) and
    // the mark of the numbers left out. Empty: every page is listed.
    std::string_view previous_link;
    std::string_view next_link;
    std::string_view gap;
};

const PageLook& LookOf(const GallerySettings& settings) {
    static const PageLook classic{.album_path = ClassicLookTemplate("cesta.html"),
                                  .album_path_link = ClassicLookTemplate("cesta-odkaz.html"),
                                  .albums = ClassicLookTemplate("alba.html"),
                                  .album = ClassicLookTemplate("album.html"),
                                  .head = ClassicLookTemplate("zacatek.html"),
                                  .navigation = ClassicLookTemplate("navigace.html"),
                                  .navigation_link = ClassicLookTemplate("odkaz.html"),
                                  .current_link = ClassicLookTemplate("odkaz.html"),
                                  .cell = ClassicLookTemplate("bunka.html"),
                                  .foot = ClassicLookTemplate("konec.html"),
                                  .previous_link = {},
                                  .next_link = {},
                                  .gap = {}};
    static const PageLook modern{.album_path = ModernLookTemplate("cesta.html"),
                                 .album_path_link = ModernLookTemplate("cesta-odkaz.html"),
                                 .albums = ModernLookTemplate("alba.html"),
                                 .album = ModernLookTemplate("album.html"),
                                 .head = ModernLookTemplate("zacatek.html"),
                                 .navigation = ModernLookTemplate("navigace.html"),
                                 .navigation_link = ModernLookTemplate("odkaz.html"),
                                 .current_link = ModernLookTemplate("odkaz-aktualni.html"),
                                 .cell = ModernLookTemplate("bunka.html"),
                                 .foot = ModernLookTemplate("konec.html"),
                                 .previous_link = ModernLookTemplate("odkaz-predchozi.html"),
                                 .next_link = ModernLookTemplate("odkaz-dalsi.html"),
                                 .gap = ModernLookTemplate("vynechano.html")};
    return HasModernLook(settings) ? modern : classic;
}

// Thumbnails at the top of a modern page that load at once: a first row at 1920 px of the default size.
constexpr std::size_t kEagerThumbnails = 12;

// The policy the modern pages hold themselves to: nothing inline, nothing from elsewhere.
constexpr std::string_view kContentSecurityPolicy =
    "default-src 'self'; img-src 'self'; script-src 'self'; style-src 'self'; connect-src 'self'; "
    "object-src 'none'; base-uri 'none'; form-action 'self'";

// `text` with every byte for which `replacement` gives a text replaced by that text.
std::string Replaced(const std::string& text, std::string_view (*replacement)(char)) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const std::string_view with = replacement(c);
        if (with.empty()) {
            out.push_back(c);
        } else {
            out += with;
        }
    }
    return out;
}

std::string_view TextEntity(char c) {
    switch (c) {
        case '&':
            return "&amp;";
        case '<':
            return "&lt;";
        case '>':
            return "&gt;";
        default:
            return {};
    }
}

std::string_view AttributeEntity(char c) {
    switch (c) {
        case '"':
            return "&quot;";
        case '\'':
            return "&#39;";
        default:
            return TextEntity(c);
    }
}

std::string_view ScriptEscape(char c) {
    switch (c) {
        case '\\':
            return "\\\\";
        case '\'':
            return "\\'";
        case '"':
            return "\\\"";
        case '\r':
            return "\\r";
        case '\n':
            return "\\n";
        default:
            return {};
    }
}

// `text` with every byte `encodes` picks as %XX.
std::string PercentEncoded(const std::string& text, bool (*encodes)(unsigned char)) {
    std::string out;
    for (char c : text) {
        if (encodes(static_cast<unsigned char>(c))) {
            char code[4];
            std::snprintf(code, sizeof code, "%%%02X", static_cast<unsigned char>(c));
            out += code;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// A file or folder name as part of a page's address; the modern look's addresses also stand in srcset lists.
std::string AddressName(const GallerySettings& settings, const std::string& name) {
    return HasModernLook(settings) ? UrlPathTextInList(name) : UrlPathText(name);
}

std::string Word(const PageContext& context) {
    return LookupPageWord("stranka", context.vocabulary_path);
}

}  // namespace

std::size_t PhotosPerPage(const GallerySettings& settings) {
    return static_cast<std::size_t>(std::max(settings.radky, 1)) *
           static_cast<std::size_t>(std::max(settings.sloupce, 1));
}

int PageCount(const GallerySettings& settings, std::size_t image_count) {
    if (!settings.vicestranek) return 1;
    const std::size_t per_page = PhotosPerPage(settings);
    return static_cast<int>((image_count + per_page - 1) / per_page);
}

int PageCountOf(const GallerySettings& settings, const PageContext& context) {
    return PageCount(settings,
                     std::max(context.image_count, context.album ? context.album->albums.size() : 0));
}

TextEncoding PageEncoding(const GallerySettings& settings) {
    return HasModernLook(settings) ? TextEncoding::kUtf8 : TextEncoding::kWindows1250;
}

namespace {

std::string PageFileName(int k) {
    return k == 0 ? "index.html" : "strana" + std::to_string(k) + ".html";
}

// The pages a short window of page numbers shows: the first, the last, and two on either side of the
// current one; a single page left out between them is shown rather than marked, so that a mark always
// stands for at least two. At most nine numbers, whatever the number of pages.
bool InPageWindow(int k, int pages, int current) {
    constexpr int kAround = 2;
    const int low = current - kAround, high = current + kAround;
    if (k == 0 || k == pages - 1 || (k >= low && k <= high)) return true;
    return (k == 1 && low == 2) || (k == pages - 2 && high == pages - 3);
}

// The links to every page (the classic look writes the first one on a line of its own), or, in a look
// with a window, the step back, the numbers of the window with a mark for each run left out, the step
// forward.
std::string NavigationLinks(const PageLook& look, const PageContext& context, int pages, int current,
                            int first) {
    const bool window = !look.gap.empty();
    std::string links;
    const auto add = [&links](const TextTemplate& text) {
        const std::vector<std::string> line = text.Lines();
        if (!line.empty()) links += line.front();
    };
    const auto step = [&](std::string_view link, int k, const char* word) {
        add(TextTemplate(link)
                .Set("page", PageFileName(k))
                .Set("word", EscapeForHtmlText(LookupPageWord(word, context.vocabulary_path))));
    };
    if (window && current > 0) step(look.previous_link, current - 1, "predchozi");
    const TextTemplate current_link(look.current_link), other_link(look.navigation_link);
    bool marked = false;
    for (int k = first; k < pages; ++k) {
        if (window && !InPageWindow(k, pages, current)) {
            if (!marked) add(TextTemplate(look.gap));
            marked = true;
            continue;
        }
        marked = false;
        add(TextTemplate(k == current ? current_link : other_link)
                .Set("page", PageFileName(k))
                .Set("number", std::to_string(k + 1)));
    }
    if (window && current + 1 < pages) step(look.next_link, current + 1, "dalsi");
    return links;
}

// The lines of a filled template as one value.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        if (!text.empty()) text += '\n';
        text += line;
    }
    return text;
}

// The srcset of a modern thumbnail, `address` giving a folder's file of the photo: the thumbnails, and for a
// cell wider than their pixels the large images, cropped to the same centred square by the style sheet
// (object-fit). Each is offered by its shorter side, the width of the square it shows, and only when that is
// more than the one before; empty when there is only the thumbnail.
template <typename Address>
std::string ModernThumbnailSrcset(const Address& address, std::int32_t side, std::int32_t side_2x,
                                  FittedSize large, FittedSize large_2x) {
    std::vector<std::pair<std::string, std::int32_t>> sources{{address("nahled"), side}};
    if (side_2x > 0) sources.emplace_back(address(kThumbnail2xFolder), side_2x);
    for (const auto& [folder, size] : {std::pair{std::string_view("original"), large},
                                       std::pair{std::string_view(kLargeImage2xFolder), large_2x}}) {
        const std::int32_t square = std::min(size.width, size.height);
        if (square > sources.back().second) sources.emplace_back(address(folder), square);
    }
    if (sources.size() == 1) return {};
    std::string srcset;
    for (const auto& [source, width] : sources)
        srcset += (srcset.empty() ? " srcset=\"" : ", ") + EscapeForQuotedAttribute(source) + " " +
                  std::to_string(width) + "w";
    return srcset + "\"";
}

// An address from the page's album to a file of another: up, down the folders, then the file.
std::string AlbumAddress(const GallerySettings& settings, int up, const std::vector<std::string>& down,
                         const std::string& file) {
    std::string address;
    for (int i = 0; i < up; ++i) address += "../";
    for (const std::string& folder : down) address += AddressName(settings, folder) + "/";
    return address + file;
}

// The modern look names the top of the path by the gallery's title, which its album pages no longer head.
std::string AlbumPath(const PageLook& look, const GallerySettings& settings, const AlbumNavigation& album) {
    std::string links;
    for (const AlbumLink& link : album.path) {
        const bool top = &link == &album.path.front() && HasModernLook(settings);
        links += Joined(TextTemplate(look.album_path_link)
                            .Set("address", EscapeForQuotedAttribute(
                                                AlbumAddress(settings, link.up, link.down, "index.html")))
                            .Set("title", EscapeForHtmlText(top ? settings.nazev : link.title))
                            .Lines());
    }
    return Joined(TextTemplate(look.album_path)
                      .Set("links", links)
                      .Set("title", EscapeForHtmlText(album.title))
                      .Lines());
}

// The albums page `page_index` lists: all on the first page of a single-page gallery; else as many as it
// holds photos, page after page, so that a tree of thousands of albums has pages of a usual size.
std::pair<std::size_t, std::size_t> AlbumsOfPage(const GallerySettings& settings,
                                                 const AlbumNavigation& album, int page_index) {
    const std::size_t count = album.albums.size();
    if (!settings.vicestranek)
        return page_index == 0 ? std::pair{std::size_t{0}, count} : std::pair{count, count};
    const std::size_t per_page = PhotosPerPage(settings);
    const std::size_t first = std::min(count, static_cast<std::size_t>(page_index) * per_page);
    return {first, std::min(count, first + per_page)};
}

std::string AlbumList(const PageLook& look, const GallerySettings& settings, const AlbumNavigation& album,
                      std::int32_t side, std::pair<std::size_t, std::size_t> shown) {
    std::string items;
    for (std::size_t i = 0; shown.first + i < shown.second; ++i) {
        const AlbumLink& link = album.albums[shown.first + i];
        const std::string name = AddressName(settings, AsciiLowerCase(link.cover_name));
        const std::string cover = AlbumAddress(settings, 0, link.cover_down, "nahled/" + name);
        const std::string srcset = ModernThumbnailSrcset(
            [&](std::string_view folder) {
                return AlbumAddress(settings, 0, link.cover_down, std::string(folder) + "/" + name);
            },
            side, link.cover_2x_side, link.cover_large, link.cover_large_2x);
        if (!items.empty()) items += '\n';
        items += Joined(TextTemplate(look.album)
                            .When("row break", i % static_cast<std::size_t>(settings.sloupce) == 0)
                            .When("cover", !link.cover_name.empty())
                            .Set("address", EscapeForQuotedAttribute(
                                                AlbumAddress(settings, link.up, link.down, "index.html")))
                            .Set("cover", EscapeForQuotedAttribute(cover))
                            .Set("cover srcset", srcset)
                            .Set("side", std::to_string(side))
                            .Set("title", EscapeForHtmlText(link.title))
                            .Set("count", PhotoCountText(link.photos))
                            .Lines());
    }
    return Joined(TextTemplate(look.albums).Set("albums", items).Lines());
}

std::string Navigation(const PageLook& look, const PageContext& context, int pages, int current) {
    const std::string word = Word(context);
    std::string text;
    for (const std::string& line : TextTemplate(look.navigation)
                                       .Set("stranka", word)
                                       .Set("stranka in attribute", EscapeForQuotedAttribute(word))
                                       .Set("links", NavigationLinks(look, context, pages, current, 0))
                                       .Set("later links", NavigationLinks(look, context, pages, current, 1))
                                       .Lines()) {
        if (!text.empty()) text += '\n';
        text += line;
    }
    return text;
}

}  // namespace

void WritePageHeader(TextFileWriter& page, const GallerySettings& settings, const PageContext& context,
                     int page_index) {
    const PageLook& look = LookOf(settings);
    const int pages = PageCountOf(settings, context);
    const auto albums = context.album ? AlbumsOfPage(settings, *context.album, page_index)
                                      : std::pair<std::size_t, std::size_t>{};
    // A modern album page is headed by the album's own title (tabs, history and bookmarks tell albums apart);
    // the top of the tree, the gallery itself, has no way back to show.
    const bool modern_album = HasModernLook(settings) && context.album && !context.album->path.empty();
    const std::string heading = modern_album ? context.album->title : settings.nazev;
    const std::string page_title = modern_album ? context.album->title + Cz(" – ") + settings.nazev : heading;
    TextTemplate head(look.head);
    head.Set("title", EscapeForHtmlText(settings.nazev))
        .Set("heading", EscapeForHtmlText(heading))
        .Set("page title", EscapeForHtmlText(page_title))
        .Set("html head", HtmlHead(EscapeForQuotedAttribute(settings.nazev)))
        .Set("text colour", ColorToHtml(settings.barvatextu))
        .Set("content security policy", std::string(kContentSecurityPolicy))
        .When("several pages", pages > 1)
        .When("album path", context.album != nullptr && (!HasModernLook(settings) || modern_album))
        .When("albums", albums.first < albums.second);
    if (pages > 1) head.Set("navigation", Navigation(look, context, pages, page_index));
    if (context.album) {
        head.Set("album path", AlbumPath(look, settings, *context.album));
        if (albums.first < albums.second)
            head.Set("albums",
                     AlbumList(look, settings, *context.album, ToInteger(settings.velikostnahledu), albums));
    }
    WriteLines(page, head);
}

void WriteCell(TextFileWriter& page, const GallerySettings& settings, const PageCell& cell) {
    const std::string file = AddressName(settings, AsciiLowerCase(cell.file_name));
    const std::string side = std::to_string(cell.thumbnail_side);
    TextTemplate text(LookOf(settings).cell);
    text.When("row break", cell.index % static_cast<std::size_t>(settings.sloupce) == 0)
        .When("pop-up", !settings.php)
        .When("viewer page", settings.php)
        .When("labels", settings.nazvy)
        .Set("index", std::to_string(cell.index))
        .Set("side", side)
        // An address is percent-encoded and then escaped for the attribute: "&lt;" in a name stays in it.
        .Set("thumbnail", EscapeForQuotedAttribute("nahled/" + file))
        .Set("large image", EscapeForQuotedAttribute("original/" + file))
        .Set("large image in script", ScriptStringInAttribute("original/" + file))
        .Set("caption in script", ScriptStringInAttribute(cell.caption))
        .Set("large width", std::to_string(cell.large.width))
        .Set("large height", std::to_string(cell.large.height))
        .Set("alt", EscapeForQuotedAttribute(cell.caption))
        // The modern look shows the whole caption, clamped to a few lines by its style sheet.
        .Set("label", EscapeForHtmlText(HasModernLook(settings) ? cell.caption : cell.label))
        .Set("caption", EscapeForQuotedAttribute(cell.caption));
    std::string srcset;
    if (HasModernLook(settings)) {
        srcset = ModernThumbnailSrcset(
            [&file](std::string_view folder) { return std::string(folder) + "/" + file; },
            cell.thumbnail_side, cell.thumbnail_2x_side, cell.large, cell.large_2x);
    } else if (cell.thumbnail_2x_side > 0) {
        srcset = " srcset=\"" + EscapeForQuotedAttribute("nahled/" + file) + " " + side + "w, " +
                 EscapeForQuotedAttribute(std::string(kThumbnail2xFolder) + "/" + file) + " " +
                 std::to_string(cell.thumbnail_2x_side) + "w\"";
    }
    text.Set("thumbnail srcset", srcset);
    // The first row of the widest screen loads at once and first: it holds the largest picture a visitor
    // sees on arrival.
    const bool first_row = cell.place_on_page < kEagerThumbnails;
    text.Set("loading", first_row ? "eager\" fetchpriority=\"high" : "lazy");
    if (settings.php) {
        std::string link =
            "./zobrazg.php?uk=" + std::to_string(cell.index) + "&popis=" + EscapeForQueryValue(cell.caption) +
            "&dalsi=" + (settings.dalsi ? "-1" : "0") + "&nadpis=" + EscapeForQueryValue(settings.nazev) +
            "&navrat=" + EscapeForQueryValue(cell.page_name);
        if (settings.exif) link += "&exif=" + EscapeForQueryValue(cell.exif_line);
        if (settings.diskuse) link += "&diskuse=1";
        text.Set("viewer link", link);
    }
    WriteLines(page, text);
}

void WritePageFooter(TextFileWriter& page, const GallerySettings& settings, const PageContext& context,
                     int page_number, int page_index) {
    const PageLook& look = LookOf(settings);
    const int pages = PageCountOf(settings, context);
    TextTemplate foot(look.foot);
    foot.When("several pages", pages > 1)
        .Set("date", context.date)
        .Set("home page url", kHomePageUrl)
        .Set("home page host", kHomePageHost)
        .Set("page number", std::to_string(page_number));
    if (pages > 1) {
        foot.Set("stranka", Word(context));
        if (HasModernLook(settings)) foot.Set("navigation", Navigation(look, context, pages, page_index));
    }
    WriteLines(page, foot);
}

std::string PhotoCountText(std::size_t count) {
    const bool few = count >= 1 && count <= 4;
    return std::to_string(count) + (few ? Cz(" fotografie") : Cz(" fotografií"));
}

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04X", byte);
            out += code;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

void WritePhotoListScript(const std::filesystem::path& path, const GallerySettings& settings,
                          const PageContext& context, const std::vector<ViewerPhoto>& photos) {
    TextFileWriter file(path, TextEncoding::kUtf8);
    file.WriteLine("window.lumadrinGalerie = {");
    file.WriteLine("\"nazev\": " + JsonString(settings.nazev) + ",");
    // An album below the top names itself beside the photo's place: "12 / 60 · Vánoce".
    if (context.album && !context.album->path.empty())
        file.WriteLine("\"album\": " + JsonString(context.album->title) + ",");
    file.WriteLine(std::string("\"php\": ") + (settings.php ? "true" : "false") + ",");
    file.WriteLine(std::string("\"diskuse\": ") + (settings.php && settings.diskuse ? "true" : "false") +
                   ",");
    std::string words = "\"slova\": {";
    bool first = true;
    for (const char* key : {"predchozi", "dalsi", "zpet", "hodnoceni", "zobrazeno", "odeslat"}) {
        words += std::string(first ? "" : ", ") + "\"" + key +
                 "\": " + JsonString(LookupPageWord(key, context.vocabulary_path));
        first = false;
    }
    file.WriteLine(words + "},");
    file.WriteLine("\"fotografie\": [");
    for (std::size_t i = 0; i < photos.size(); ++i) {
        const ViewerPhoto& photo = photos[i];
        const std::string name = UrlPathTextInList(AsciiLowerCase(photo.file_name));
        const std::string large = "original/" + name;
        std::string srcset = large + " " + std::to_string(photo.large.width) + "w";
        if (photo.large_2x.width > 0)
            srcset += ", " + std::string(kLargeImage2xFolder) + "/" + name + " " +
                      std::to_string(photo.large_2x.width) + "w";
        std::string exif;
        for (const std::string& item : ExifItemsInWords(photo.exif_line))
            exif += (exif.empty() ? "" : Cz(" · ")) + item;
        file.WriteLine(
            "{\"soubor\": " + JsonString(AsciiLowerCase(photo.file_name)) +
            ", \"src\": " + JsonString(large) + ", \"w\": " + std::to_string(photo.large.width) +
            ", \"h\": " + std::to_string(photo.large.height) + ", \"srcset\": " + JsonString(srcset) +
            ", \"nahled\": " + JsonString("nahled/" + name) + ", \"popis\": " + JsonString(photo.caption) +
            ", \"exif\": " + JsonString(exif) + "}" + (i + 1 < photos.size() ? "," : ""));
    }
    file.WriteLine("]};");
    file.Close();
}

std::string EscapeForHtmlText(const std::string& text) {
    return Replaced(text, TextEntity);
}

std::string EscapeForQuotedAttribute(const std::string& text) {
    return Replaced(text, AttributeEntity);
}

std::string EscapeForScriptString(const std::string& text) {
    std::string out = Replaced(text, ScriptEscape);
    for (auto pos = out.find("</"); pos != std::string::npos; pos = out.find("</", pos + 3))
        out.insert(pos + 1, "\\");
    return out;
}

std::string ScriptStringInAttribute(const std::string& text) {
    return EscapeForQuotedAttribute(EscapeForScriptString(text));
}

std::string UrlPathTextInList(const std::string& name) {
    return PercentEncoded(UrlPathText(name),
                          [](unsigned char c) { return c == ' ' || c == ',' || c < 0x20; });
}

std::string UrlPathText(const std::string& name) {
    return PercentEncoded(name, [](unsigned char c) {
        return c == '%' || c == '#' || c == '?' || c == '\'' || c == '"' || c == '\\';
    });
}

std::string EscapeForQueryValue(const std::string& text) {
    return PercentEncoded(text, [](unsigned char c) {
        return c < 0x20 || c == '%' || c == '&' || c == '#' || c == '+' || c == '"';
    });
}

}  // namespace lumadrin
