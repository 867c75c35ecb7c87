// Galleries of a folder tree (alba on): which folders are albums, what each album's gallery holds, the album
// pages, and rebuilds of a changed tree.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>

#include "builder/album_record.h"
#include "builder/album_tree.h"
#include "builder/build_run.h"
#include "php/discussion_store.h"
#include "platform/cp1250.h"
#include "platform/error.h"
#include "platform/message_text.h"
#include "platform/regional.h"
#include "settings/page_vocabulary.h"
#include "support/jpeg_fixture.h"
#include "support/quiet_run_view.h"
#include "support/test_support.h"

namespace lumadrin {
namespace {

using test::ReadFile;
using test::ScratchFolder;
using test::WriteFile;

using SilentView = test::QuietRunView;

// Twelve albums on three levels below the top, with Czech names, a folder of albums only, a hidden folder, an
// empty one, a folder whose name is one of the gallery's own, and a link back up the tree.
class AlbumBuildTest : public ::testing::Test {
  protected:
    AlbumBuildTest() {
        for (const char* photo :
             {"Les.jpg", "Kostel.jpg", "2024/Jaro/a.jpg", "2024/Jaro/b.jpg", "2024/Léto/a.jpg",
              "2024/Léto/c.jpg", "2024/Podzim/d.jpg", "2025/e.jpg", "2025/Dovolená u moře/f.jpg",
              "2025/Dovolená u moře/g.jpg", "2025/Dovolená u moře/h.jpg", "2025/Vánoce/i.jpg",
              "2025/Vánoce/j.jpg", "2025/Vánoce/Štědrý den/k.jpg", "2026/Hory/l.jpg", "2026/Řeka/m.jpg",
              ".skryta/n.jpg", "nahled/o.jpg", "日本/p.jpg"})
            AddPhoto(photo);
        std::filesystem::create_directories(source / "prázdná" / "taky prázdná");
        std::filesystem::create_directory_symlink(source, source / "2026" / "smyčka");
        WriteFile(source / "2025" / "Dovolená u moře" / kAlbumCaptionFile,
                  Cz(".nazev~U moře 2025\r\ng.jpg~Západ slunce\r\n.obal~g.jpg\r\n"));
        std::filesystem::create_directories(target);
        WritePageWordDefaults(folder / "jazyk.ini");
        environment.vocabulary_path = folder / "jazyk.ini";
        environment.date = "14.12.2026";
        environment.source_settle_ns = 0;
        settings.zdrojcesta = Utf8ToCp1250Lossy(source.string());
        settings.cilcesta = Utf8ToCp1250Lossy(target.string());
        settings.velikostobrazku = "40";
        settings.velikostnahledu = "20";
        settings.alba = true;
    }

    void AddPhoto(const std::string& utf8_path, int width = 48, int height = 32) {
        std::filesystem::create_directories((source / utf8_path).parent_path());
        WriteFile(source / utf8_path, test::Encode(test::Texture(width, height, 3)));
    }

    AlbumTree Tree() { return ReadAlbumTree(source, target, FileNameCollator("cs_CZ")); }

    BuildOutcome Build() {
        view = SilentView();
        return BuildGallery(settings, Tree(), view, environment);
    }

    std::string Page(const std::string& utf8_path) {
        const std::string page = ReadFile(target / utf8_path);
        return HasModernLook(settings) ? page : Cp1250ToUtf8(page);
    }

    ScratchFolder folder;
    std::filesystem::path source = folder / "Fotky";
    std::filesystem::path target = folder / "galerie";
    GallerySettings settings;
    BuildEnvironment environment;
    SilentView view;
};

TEST_F(AlbumBuildTest, EveryFolderWithPhotosOrAlbumsIsAnAlbum) {
    const AlbumTree tree = Tree();
    struct Expected {
        const char* path;
        const char* title;
        std::size_t photos, below;
    } expected[] = {
        {"", "Fotky", 2, 16},
        {"2024", "2024", 0, 5},
        {"2024/Jaro", "Jaro", 2, 2},
        {"2024/Léto", "Léto", 2, 2},
        {"2024/Podzim", "Podzim", 1, 1},
        {"2025", "2025", 1, 7},
        {"2025/Dovolená u moře", "U moře 2025", 3, 3},
        {"2025/Vánoce", "Vánoce", 2, 3},
        {"2025/Vánoce/Štědrý den", "Štědrý den", 1, 1},
        {"2026", "2026", 0, 2},
        {"2026/Hory", "Hory", 1, 1},
        {"2026/Řeka", "Řeka", 1, 1},
    };
    ASSERT_EQ(tree.albums.size(), std::size(expected));
    for (std::size_t i = 0; i < tree.albums.size(); ++i) {
        const Album& album = tree.albums[i];
        SCOPED_TRACE(Cp1250ToUtf8(album.path));
        EXPECT_EQ(Cp1250ToUtf8(album.path), expected[i].path);
        EXPECT_EQ(Cp1250ToUtf8(album.title), expected[i].title);
        EXPECT_EQ(album.photos.size(), expected[i].photos);
        EXPECT_EQ(album.photos_below, expected[i].below);
        for (std::size_t child : album.children) EXPECT_EQ(tree.albums[child].parent, i);
    }
    EXPECT_EQ(tree.PhotoCount(), 16u);
    // The cover the caption file names; an album of albums shows its first album's cover.
    const AlbumCover named = CoverOf(tree, 6);
    EXPECT_EQ(tree.albums[named.album].photos[named.photo], "g.jpg");
    const AlbumCover inherited = CoverOf(tree, 1);
    EXPECT_EQ(Cp1250ToUtf8(tree.albums[inherited.album].path), "2024/Jaro");
    ASSERT_EQ(tree.left_out.size(), 2u)
        << tree.left_out[0].name;  // the gallery's own name, one Windows-1250 lacks
    EXPECT_EQ(tree.left_out[0].name, "nahled");
    EXPECT_EQ(tree.left_out[1].name, "??");
    EXPECT_EQ(tree.albums[6].captions.CaptionForImage("g.jpg"), Cz("Západ slunce"));
}

// Albums, like photos, are listed in Czech order ("ch" after "h", "č" after "c"), in a Czech environment and
// in one that names no language (C, POSIX), where root order would put "Čechy" before "Cesta".
TEST(AlbumOrderTest, AlbumsAndPhotosAreInCzechOrder) {
    ScratchFolder folder;
    const std::filesystem::path source = folder / "Fotky";
    const std::vector<std::string> czech = {"Ahoj", "Cesta", "Čechy", "Dům", "Hory", "Chata", "Ira"};
    for (const std::string name : {"Ira", "Chata", "Dům", "Čechy", "Hory", "Cesta", "Ahoj"}) {
        std::filesystem::create_directories(source / name);
        WriteFile(source / name / "a.jpg", test::Encode(test::Texture(8, 8, 3)));
        WriteFile(source / (name + ".jpg"), test::Encode(test::Texture(8, 8, 3)));
    }
    struct Environment {
        const char* lc_all;
        const char* lang;
    } environments[] = {{"cs_CZ.UTF-8", "C"},
                        {"C.UTF-8", "C.UTF-8"},
                        {"POSIX", "C"},
                        {nullptr, "C.UTF-8"},
                        {nullptr, nullptr}};
    for (const Environment& environment : environments) {
        SCOPED_TRACE(std::string(environment.lc_all ? environment.lc_all : "-") + " " +
                     (environment.lang ? environment.lang : "-"));
        const auto value = [](const char* v) { return v ? std::optional<std::string>(v) : std::nullopt; };
        test::ScopedEnv all("LC_ALL", value(environment.lc_all)), lang("LANG", value(environment.lang)),
            collate("LC_COLLATE", std::nullopt);
        const AlbumTree tree = ReadAlbumTree(
            source, folder / "galerie", FileNameCollator(RegionalSettingsFromEnvironment().collation_locale));
        std::vector<std::string> albums, photos;
        for (std::size_t child : tree.albums.front().children)
            albums.push_back(Cp1250ToUtf8(tree.albums[child].title));
        for (const std::string& photo : tree.albums.front().photos.names())
            photos.push_back(Cp1250ToUtf8(photo.substr(0, photo.size() - 4)));
        EXPECT_EQ(albums, czech);
        EXPECT_EQ(photos, czech);
    }
}

// Each album's gallery is what a build of its folder alone writes; its pages add only the way back to the top
// and the albums below it, which lead where they say.
TEST_F(AlbumBuildTest, EachAlbumIsTheGalleryOfItsFolderWithAlbumPages) {
    for (const char* look : {kClassicLook, kModernLook}) {
        SCOPED_TRACE(look);
        settings.vzhled = look;
        std::filesystem::remove_all(target);
        std::filesystem::create_directories(target);
        ASSERT_EQ(Build(), BuildOutcome::Finished) << (view.notices.empty() ? "" : view.notices.back());
        EXPECT_EQ(view.summary.albums, 12u);
        EXPECT_EQ(view.summary.photos_made, 16u);
        const AlbumTree tree = Tree();
        for (const Album& album : tree.albums) {
            SCOPED_TRACE(Cp1250ToUtf8(album.path));
            const std::filesystem::path alone = folder / "sama";
            std::filesystem::remove_all(alone);
            std::filesystem::create_directories(alone);
            GallerySettings single = settings;
            single.alba = false;
            single.zdrojcesta = Utf8ToCp1250Lossy(album.source.string());
            single.cilcesta = Utf8ToCp1250Lossy(alone.string());
            SilentView single_view;
            ASSERT_EQ(BuildGallery(single, album.photos, album.captions, single_view, environment),
                      BuildOutcome::Finished);
            std::map<std::string, std::string> mine = test::GalleryTree(PathOfName(target, album.path));
            std::map<std::string, std::string> theirs = test::GalleryTree(alone);
            // Its albums' folders are theirs; the settings copy says alba=1.
            std::erase_if(mine, [&](const auto& file) {
                for (std::size_t child : album.children) {
                    const std::string folder_name = Cp1250ToUtf8(
                        tree.albums[child].path.substr(album.path.empty() ? 0 : album.path.size() + 1));
                    if (file.first.starts_with(folder_name + "/")) return true;
                }
                return file.first == "nastaveni.ini" || file.first == kAlbumListFile;
            });
            theirs.erase("nastaveni.ini");
            ASSERT_EQ(mine.size(), theirs.size());
            for (const auto& [name, bytes] : theirs) {
                SCOPED_TRACE(name);
                ASSERT_TRUE(mine.contains(name));
                if (name == "fotografie.js" && !album.path.empty()) {
                    // The viewer of an album below the top names it beside the photo's place.
                    const std::string line = "\"album\": \"" + Cp1250ToUtf8(album.title) + "\",\r\n";
                    const std::size_t at = mine[name].find(line);
                    ASSERT_NE(at, std::string::npos);
                    EXPECT_TRUE(mine[name].erase(at, line.size()) == bytes);
                    continue;
                }
                if (!name.ends_with(".html")) {
                    EXPECT_TRUE(mine[name] == bytes);
                    continue;
                }
                // The page of the folder alone, line for line, within the album's page; what the album page
                // adds shows no photo of its own.
                const std::vector<std::string> page = test::CrLfLines(mine[name]);
                std::vector<std::string> alone_page = test::CrLfLines(bytes);
                // A modern album below the top is headed by its own title, the gallery's after it in the tab.
                if (HasModernLook(settings) && !album.path.empty()) {
                    const std::string title = Cp1250ToUtf8(album.title);
                    for (std::string& line : alone_page) {
                        if (line.starts_with("<title>"))
                            line = "<title>" + title + " – Moje fotogalerie</title>";
                        if (line.starts_with("<header class=\"hlavicka\">"))
                            line = "<header class=\"hlavicka\"><h1>" + title + "</h1></header>";
                    }
                }
                std::size_t at = 0;
                for (const std::string& line : page) {
                    if (at < alone_page.size() && line == alone_page[at]) {
                        ++at;
                        continue;
                    }
                    EXPECT_EQ(line.find("woknosobrazkem"), std::string::npos) << line;
                    EXPECT_EQ(line.find("class=\"foto\""), std::string::npos) << line;
                }
                EXPECT_EQ(at, alone_page.size());
            }
        }
        // The way down and back: the top lists its albums with their covers and counts; an album three
        // levels down leads back to each album above it.
        const std::string top = Page("index.html");
        EXPECT_NE(top.find("href=\"2025/index.html\""), std::string::npos);
        EXPECT_NE(top.find("7 fotografií"), std::string::npos);
        EXPECT_NE(top.find("2024/Jaro/nahled/a.jpg"), std::string::npos);  // the cover of an album of albums
        const std::string deep = Page("2025/Vánoce/Štědrý den/index.html");
        const std::string top_of_path = HasModernLook(settings) ? "Moje fotogalerie" : "Fotky";
        for (const std::string& way : {"href=\"../../../index.html\">" + top_of_path + "</a>",
                                       std::string("href=\"../../index.html\">2025</a>"),
                                       std::string("href=\"../index.html\">Vánoce</a>")})
            EXPECT_NE(deep.find(way), std::string::npos) << way;
        const std::string named = Page("2025/index.html");
        EXPECT_NE(named.find("U moře 2025"), std::string::npos);
        EXPECT_NE(named.find("nahled/g.jpg"), std::string::npos);
    }
}

// A rebuild makes only what changed: a photo added in one album is the only photo made; an album gone from
// the source goes from the album pages and the target (its discussion stays); a renamed album is made anew
// under its new name.
TEST_F(AlbumBuildTest, RebuildsFollowTheTree) {
    settings.php = true;
    settings.diskuse = true;
    ASSERT_EQ(Build(), BuildOutcome::Finished);
    ASSERT_EQ(Build(), BuildOutcome::Finished);
    EXPECT_EQ(view.summary.photos_made, 0u);
    EXPECT_EQ(view.summary.photos_reused, 16u);

    AddPhoto("2025/Vánoce/z.jpg", 30, 40);
    ASSERT_EQ(Build(), BuildOutcome::Finished);
    EXPECT_EQ(view.summary.photos_made, 1u);
    EXPECT_NE(Page("2025/index.html").find("4 fotografie"), std::string::npos);

    const std::filesystem::path river = target / "2026" / "Řeka";
    ASSERT_TRUE(std::filesystem::exists(river / "diskuse" / DiscussionFileName("m.jpg")));
    WriteFile(river / "moje.txt", "mine");
    std::filesystem::remove_all(source / "2026" / "Řeka");
    ASSERT_EQ(Build(), BuildOutcome::Finished);
    EXPECT_EQ(view.summary.photos_made, 0u);
    EXPECT_EQ(Page("2026/index.html").find("Řeka"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(river / "index.html"));
    EXPECT_FALSE(std::filesystem::exists(river / "original"));
    EXPECT_FALSE(std::filesystem::exists(river / "zobrazg.php"));
    EXPECT_EQ(ReadFile(river / "moje.txt"), "mine");
    EXPECT_TRUE(std::filesystem::exists(river / "diskuse" / DiscussionFileName("m.jpg")));

    std::filesystem::rename(source / "2024" / "Jaro", source / "2024" / "Jaro 2024");
    ASSERT_EQ(Build(), BuildOutcome::Finished);
    EXPECT_EQ(view.summary.photos_made, 2u);
    EXPECT_TRUE(std::filesystem::exists(target / "2024" / "Jaro 2024" / "nahled" / "a.jpg"));
    EXPECT_FALSE(std::filesystem::exists(target / "2024" / "Jaro" / "nahled"));
    EXPECT_NE(Page("2024/index.html").find("Jaro 2024"), std::string::npos);
    EXPECT_EQ(ReadAlbumList(target).paths.size(), 10u);  // the albums below the top

    // A build of the top folder alone removes the albums the tree build wrote.
    settings.alba = false;
    SourceImageList top;
    top.Read(source, FileNameCollator("cs_CZ"));
    CaptionTable captions;
    SeedCaptionTable(captions, top);
    ASSERT_EQ(BuildGallery(settings, top, captions, view, environment), BuildOutcome::Finished);
    EXPECT_FALSE(std::filesystem::exists(target / "2025" / "Vánoce" / "index.html"));
    EXPECT_FALSE(std::filesystem::exists(target / "2024" / "Podzim" / "nahled"));
    EXPECT_TRUE(std::filesystem::exists(target / "2024" / "Podzim" / "diskuse"));
    EXPECT_TRUE(ReadAlbumList(target).paths.empty());
}

// An album page lists as many albums as a page holds photos, page after page: a top of thousands of albums
// has pages of the usual size.
TEST_F(AlbumBuildTest, AlbumListsArePaginatedLikePhotos) {
    settings.radky = 1;
    settings.sloupce = 1;  // the top: albums 2024, 2025, 2026 and photos Kostel, Les
    ASSERT_EQ(Build(), BuildOutcome::Finished);
    const std::string first = Page("index.html");
    const std::string second = Page("strana1.html");
    const std::string third = Page("strana2.html");
    EXPECT_NE(first.find("href=\"2024/index.html\""), std::string::npos);
    EXPECT_EQ(first.find("href=\"2025/index.html\""), std::string::npos);
    EXPECT_NE(second.find("href=\"2025/index.html\""), std::string::npos);
    EXPECT_EQ(second.find("href=\"2024/index.html\""), std::string::npos);
    EXPECT_NE(third.find("href=\"2026/index.html\""), std::string::npos);
    EXPECT_NE(first.find("original/kostel.jpg"), std::string::npos);
    EXPECT_NE(second.find("original/les.jpg"), std::string::npos);
    EXPECT_EQ(third.find("original/"), std::string::npos);     // no photo of its own left for it
    EXPECT_NE(third.find("strana1.html"), std::string::npos);  // the navigation knows all three pages
    EXPECT_FALSE(std::filesystem::exists(target / "strana3.html"));
}

// A damaged photo deep in the tree is named by its album's path; without vynechat it ends the run before any
// page is written, and the earlier pages stay.
TEST_F(AlbumBuildTest, ADamagedPhotoIsToldWithItsAlbum) {
    ASSERT_EQ(Build(), BuildOutcome::Finished);
    const std::string top = ReadFile(target / "index.html");
    const std::string good = ReadFile(source / "2025/Vánoce/i.jpg");
    WriteFile(source / "2025/Vánoce/i.jpg", good.substr(0, good.size() / 3));
    EXPECT_EQ(Build(), BuildOutcome::Failed);
    EXPECT_NE(Cp1250ToUtf8(view.summary.message).find("i.jpg"), std::string::npos);
    EXPECT_EQ(ReadFile(target / "index.html"), top);
    settings.vynechat = true;
    ASSERT_EQ(Build(), BuildOutcome::Finished);
    ASSERT_EQ(view.summary.damaged.size(), 1u);
    EXPECT_EQ(Cp1250ToUtf8(view.summary.damaged[0].name), "2025/Vánoce/i.jpg");
}

// A target inside the source is no album of it, nor is anything the build writes there.
TEST_F(AlbumBuildTest, ATargetInsideTheSourceIsNoAlbum) {
    target = source / "web";
    std::filesystem::create_directories(target);
    settings.cilcesta = Utf8ToCp1250Lossy(target.string());
    ASSERT_EQ(Build(), BuildOutcome::Finished);
    ASSERT_EQ(Build(), BuildOutcome::Finished);
    EXPECT_EQ(view.summary.albums, 12u);
    EXPECT_EQ(view.summary.photos_made, 0u);
    // Not even a folder left out: the gallery is simply not part of the tree.
    for (const std::string& notice : view.notices) EXPECT_EQ(notice.find("web"), std::string::npos) << notice;
}

// A small tree of its own for each case of the names below.
class TreeNamesTest : public ::testing::Test {
  protected:
    TreeNamesTest() {
        std::filesystem::create_directories(source);
        std::filesystem::create_directories(target);
        WritePageWordDefaults(folder / "jazyk.ini");
        environment.vocabulary_path = folder / "jazyk.ini";
        environment.date = "14.12.2026";
        environment.source_settle_ns = 0;
        settings.velikostobrazku = "40";
        settings.velikostnahledu = "20";
        settings.alba = true;
        Aim(source, target);
    }

    void Aim(const std::filesystem::path& from, const std::filesystem::path& to) {
        source = from;
        target = to;
        settings.zdrojcesta = Utf8ToCp1250Lossy(source.string());
        settings.cilcesta = Utf8ToCp1250Lossy(target.string());
    }

    void AddPhoto(const std::string& utf8_path) {
        std::filesystem::create_directories((source / utf8_path).parent_path());
        WriteFile(source / utf8_path, test::Encode(test::Texture(48, 32, 3)));
    }

    AlbumTree Tree() { return ReadAlbumTree(source, target, FileNameCollator("cs_CZ")); }

    BuildOutcome Build() {
        view = SilentView();
        return BuildGallery(settings, Tree(), view, environment);
    }

    ScratchFolder folder;
    std::filesystem::path source = folder / "Fotky";
    std::filesystem::path target = folder / "galerie";
    GallerySettings settings;
    BuildEnvironment environment;
    SilentView view;
};

// Names copied from a Mac come decomposed ("a" and a combining acute): each is the photo or album its
// composed twin would be, read from its own spelling on disk. Two spellings of one name in a folder are one
// name of the gallery: the composed one keeps it, the other is told.
TEST_F(TreeNamesTest, DecomposedNamesAreTheirComposedTwins) {
    const std::string decomposed_photo = "Za\xCC\x81pad.jpg";
    const std::string decomposed_folder = "Va\xCC\x81noce";
    AddPhoto(decomposed_folder + "/" + decomposed_photo);
    AddPhoto("Západ.jpg");
    AddPhoto(decomposed_photo);
    AddPhoto("Les.jpg");
    // The second spelling of an album's name: a folder of the same photo.
    AddPhoto("Vánoce/" + decomposed_photo);
    settings.php = true;
    settings.diskuse = true;

    const AlbumTree tree = Tree();
    ASSERT_EQ(tree.albums.size(), 2u);
    const Album& top = tree.albums[0];
    ASSERT_EQ(top.photos.size(), 3u);
    EXPECT_EQ(top.photos[1], Cz("Západ.jpg"));
    EXPECT_EQ(top.photos[2], Cz("Západ.jpg"));
    EXPECT_EQ(top.photos.PathOf(1), source / "Západ.jpg");  // the composed spelling first
    EXPECT_EQ(top.photos.PathOf(2), source / decomposed_photo);
    const Album& album = tree.albums[1];
    EXPECT_EQ(album.path, Cz("Vánoce"));
    EXPECT_EQ(album.title, Cz("Vánoce"));
    EXPECT_EQ(album.source, source / "Vánoce");
    ASSERT_EQ(album.photos.size(), 1u);
    EXPECT_EQ(album.photos[0], Cz("Západ.jpg"));
    ASSERT_EQ(tree.left_out.size(), 1u);
    EXPECT_TRUE(tree.left_out[0].folder);
    EXPECT_EQ(tree.left_out[0].name, Cz("Vánoce"));
    EXPECT_EQ(tree.left_out[0].reason,
              Cz("liší se od Vánoce jen zápisem znaků v Unicode a v galerii by měly jednu složku; galerie má "
                 "Vánoce"));

    ASSERT_EQ(Build(), BuildOutcome::Finished) << (view.notices.empty() ? "" : view.notices.back());
    EXPECT_EQ(view.summary.photos_made, 3u);
    ASSERT_EQ(view.notices.size(), 1u);
    EXPECT_EQ(view.notices[0],
              Cz("Tyto fotografie v galerii nebudou:\nZápad.jpg: liší se od Západ.jpg jen "
                 "velikostí písmen a v galerii by měly jeden soubor; galerie má Západ.jpg\n\n"
                 "Tyto složky v galerii nebudou:\nVánoce: liší se od Vánoce jen zápisem znaků "
                 "v Unicode a v galerii by měly jednu složku; galerie má Vánoce"));
    // Derived and discussion names are those of the composed name; popisky.txt has a line per photo.
    for (const char* made :
         {"original/západ.jpg", "nahled/les.jpg", "Vánoce/original/západ.jpg", "Vánoce/nahled/západ.jpg"})
        EXPECT_TRUE(std::filesystem::exists(target / made)) << made;
    EXPECT_TRUE(std::filesystem::exists(target / "Vánoce" / "diskuse" / DiscussionFileName(Cz("Západ.jpg"))));
    EXPECT_FALSE(std::filesystem::exists(target / decomposed_folder));
    EXPECT_EQ(ReadFile(target / "popisky.txt"), Cz("Les.jpg~Les\r\nZápad.jpg~Západ\r\n"));
}

// A folder the system will not read may hold photos: it is told with the system's reason, never dropped.
TEST_F(TreeNamesTest, FoldersTheSystemWillNotReadAreTold) {
    AddPhoto("a.jpg");
    const test::TooDeepFolders deep(source, "hluboko", "b.jpg", test::Encode(test::Texture(8, 8, 3)));
    AddPhoto("zamčeno/c.jpg");
    std::filesystem::permissions(source / "zamčeno", std::filesystem::perms::none);
    std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_all |
                                                    std::filesystem::perms::group_exec |
                                                    std::filesystem::perms::others_exec);
    // The superuser reads every folder: the tree is read as someone else.
    const bool as_other = geteuid() == 0;
    if (as_other && seteuid(65534) != 0) GTEST_SKIP() << "cannot drop the superuser's rights";
    AlbumTree tree;
    try {
        tree = Tree();
    } catch (...) {
        if (as_other) (void)seteuid(0);
        throw;
    }
    if (as_other) {
        ASSERT_EQ(seteuid(0), 0);
    }
    std::filesystem::permissions(source / "zamčeno", std::filesystem::perms::owner_all);

    struct Expected {
        std::string name;
        int error;
    } expected[] = {{deep.Below(), ENAMETOOLONG}, {Cz("zamčeno"), EACCES}};
    ASSERT_EQ(tree.left_out.size(), std::size(expected)) << Cp1250ToUtf8(LeftOutWarning(tree.left_out));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].error);
        EXPECT_EQ(tree.left_out[i].name, expected[i].name);
        EXPECT_EQ(tree.left_out[i].reason, SystemErrorText(expected[i].error));
        EXPECT_TRUE(tree.left_out[i].folder);
    }
    EXPECT_EQ(tree.PhotoCount(), 1u);
    EXPECT_TRUE(LeftOutWarning(tree.left_out).starts_with(Cz("Tyto složky v galerii nebudou:\nhluboko/")));
}

// A name Windows-1250 cannot hold is told as the disk spells it, wherever it is in the tree: the message
// carries it escaped, and the window and the terminal show it whole.
TEST_F(TreeNamesTest, LeftOutNamesAreShownAsTheDiskSpellsThem) {
    AddPhoto("a.jpg");
    AddPhoto("2025/b.jpg");
    AddPhoto("2025/Sníh \xE2\x9D\x84.jpg");
    AddPhoto("Łódź 日本/c.jpg");
    AddPhoto("2025/Hory \xF0\x9F\x8F\x94/d.jpg");
    const AlbumTree tree = Tree();
    ASSERT_EQ(tree.left_out.size(), 3u);
    EXPECT_EQ(tree.left_out[0].name, Cz("2025/Sníh ?.jpg"));  // the text alone, for whoever cannot show more
    EXPECT_EQ(MessageToUtf8(LeftOutWarning(tree.left_out)),
              "Tyto fotografie v galerii nebudou:\n"
              "2025/Sníh \xE2\x9D\x84.jpg: jméno obsahuje znak, který kódování Windows-1250 nemá\n\n"
              "Tyto složky v galerii nebudou:\n"
              "2025/Hory \xF0\x9F\x8F\x94: jméno obsahuje znak, který kódování Windows-1250 nemá\n"
              "Łódź 日本: jméno obsahuje znak, který kódování Windows-1250 nemá");
    ASSERT_EQ(Build(), BuildOutcome::Finished);
    ASSERT_EQ(view.notices.size(), 1u);
    EXPECT_EQ(MessageToUtf16(view.notices[0]), MessageToUtf16(LeftOutWarning(tree.left_out)));
    EXPECT_NE(MessageToUtf16(view.notices[0]).find(u"Łódź 日本"), std::u16string::npos);
}

// A source built into itself holds the gallery's own folders beside its photos and albums, each album's in
// its own folder: they are not albums and never told. A folder of the user's of such a name in a source that
// is not its own target still is.
TEST_F(TreeNamesTest, TheGallerysOwnFoldersInASourceBuiltIntoItselfAreNeverTold) {
    AddPhoto("a.jpg");
    AddPhoto("Léto/b.jpg");
    settings.vzhled = kModernLook;
    settings.php = true;
    settings.diskuse = true;
    Aim(source, source);
    ASSERT_EQ(Build(), BuildOutcome::Finished);
    for (const char* own : {"original", "nahled", "diskuse", "original2x", "nahled2x", "vzhled"})
        ASSERT_TRUE(std::filesystem::exists(source / "Léto" / own)) << own;
    ASSERT_EQ(Build(), BuildOutcome::Finished);
    EXPECT_EQ(view.notices, std::vector<std::string>{});
    EXPECT_EQ(view.summary.photos_reused, 2u);
    EXPECT_TRUE(Tree().left_out.empty());

    Aim(source, folder / "jinam");
    std::filesystem::create_directories(target);
    const AlbumTree elsewhere = Tree();
    // original, nahled and nahled2x hold JPEGs, in Léto and at the top.
    ASSERT_EQ(elsewhere.left_out.size(), 6u) << Cp1250ToUtf8(LeftOutWarning(elsewhere.left_out));
    EXPECT_EQ(elsewhere.left_out[3].name, "nahled");
    EXPECT_EQ(elsewhere.left_out[3].reason, Cz("tak se jmenuje složka nebo soubor galerie"));
}

}  // namespace
}  // namespace lumadrin
