// Writes the seed corpora of the text readers' fuzz targets, one folder each under DIR: files as the program
// writes them and the editor-made variants the unit tests use (line ends, byte-order mark, quotes, Czech
// bytes), each behind its target's choice byte where the target has one. Usage: parser_seeds DIR
#include <cstdio>
#include <filesystem>
#include <string>

#include "builder/build_record.h"
#include "builder/run_journal.h"
#include "platform/ascii.h"
#include "builder/caption_table.h"
#include "settings/page_vocabulary.h"
#include "settings/settings_file.h"
#include "support/test_support.h"

using namespace lumadrin;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: parser_seeds DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    int n = 0;
    auto seed = [&](const char* target, const std::string& bytes) {
        std::filesystem::create_directories(dir / target);
        test::WriteFile(dir / target / ("seed-" + std::to_string(n++)), bytes);
    };
    const test::ScratchFolder scratch;

    // Settings: the program's own file, then hand-edited ones.
    GallerySettings settings;
    settings.nazev =
        "Na hor\xE1"
        "ch \"v\xFDlet\"";
    SaveSettings(scratch / "lumadrin.ini", settings);
    const std::string written = test::ReadFile(scratch / "lumadrin.ini");
    const std::string edited[] = {
        written,
        "[hlavni]\r\nnazev=Hory\r\nsloupce=5\r\n[php]\r\nphp=1\r\n",
        "[hlavni]\nnazev=Hory\nsloupce=5\n[php]\nphp=1\n",
        "[hlavni]\rnazev=Hory\rsloupce=5\r[php]\rphp=1",
        "[Hlavni]\r\n NAZEV = \"  Hory \" "
        "\r\nsloupce=0x10\r\nradky=-3\r\n[foreign]\r\nx=y\r\n[php]\r\nphp=yes\r\n",
        "\xEF\xBB\xBF[hlavni]\r\nnazev=B\xC3\xADl\xC3\xA1 \xE2\x82\xAC\r\n[rozsireni]\r\nvzhled=moderni\r\n",
        "sloupce= 12 \r\n[hlavni]\r\nsloupce=12\r\n",
    };
    for (const std::string& file : edited)
        for (int choice : {0, 1, 2, 3}) seed("settings", std::string(1, static_cast<char>(choice)) + file);

    // Page words.
    WritePageWordDefaults(scratch / "jazyk.ini");
    seed("vocabulary", test::ReadFile(scratch / "jazyk.ini"));
    seed("vocabulary", "\xEF\xBB\xBF[jazyk]\ndalsi=dal\xC5\xA1\xC3\xAD\nzpet=\"zp\xC4\x9Bt\"\n");
    seed("vocabulary", "[JAZYK]\rstranka=\rodeslat=  poslat  \r");

    // Caption lists: the program's own and hand-made ones.
    CaptionTable table;
    table.SetRow(1, "a.jpg", "first");
    table.SetRow(2, "Dovolen\xE1.2004.jpg",
                 "Na hor\xE1"
                 "ch");
    table.SetRow(3, "c", "has~tilde");
    table.SetRow(4, "d.jpeg", "");
    SaveCaptionList(scratch / "popisky.txt", table);
    const std::string lists[] = {test::ReadFile(scratch / "popisky.txt"),
                                 "A.JPG~velk\xE1\r\nb.jpg~\r\n~bez jm\xE9na\r\n",
                                 "bez vlnovky\r\na.jpg~x\r\n", "a.jpg~x\nc~y\rd.jpeg~z"};
    for (const std::string& list : lists)
        for (int choice : {0, 1, 2, 3}) seed("captions", std::string(1, static_cast<char>(choice)) + list);

    // Build records: a whole one as written, and its body alone for the target to close.
    BuildRecord record("version 1 jpeg 2 large 800 q85 thumbnail 120 q75 canvas #FFFFFF upright 1");
    RecordedPhoto photo;
    photo.source = {2049, 131, 4000000, 1700000000123456789, 1700000000123456789};
    photo.large_size = {800, 533};
    photo.large = {2049, 4242, 120000, 1700000001000000000, -1};
    photo.thumbnail = {2049, 4243, 9000, 1700000001000000000, 0};
    record.Set("dovolen\xE1.jpg", photo);
    record.Set("x", RecordedPhoto{});
    const std::string text = record.Serialize();
    seed("record", std::string(1, 0) + text);
    seed("record", std::string(1, 1) + text.substr(0, text.rfind("end ")));
    // The same with the modern look's high-density images of one photo (format 3).
    photo.large_2x_size = {1600, 1066};
    photo.large_2x = {2049, 4244, 400000, 1700000001000000000, 0};
    photo.thumbnail_2x_side = 240;
    photo.thumbnail_2x = {2049, 4245, 20000, 1700000001000000000, 0};
    record.Set("dovolen\xE1.jpg", photo);
    record.SetPages({"index.html", "fotografie.js", "vzhled/galerie.js"});
    const std::string modern = record.Serialize();
    seed("record", std::string(1, 0) + modern);
    seed("record", std::string(1, 1) + modern.substr(0, modern.rfind("end ")));

    // Album lists and journals of a run, as a tree build writes them: the first byte picks the reader.
    seed("lists", std::string(1, 0) + "lumadrin albums 1\nalbum " + LowerHex("2025/V\xE1noce") + "\nalbum " +
                      LowerHex("Rodina") + "\n");
    RunJournal journal;
    journal.AddPhoto("", "kostel.jpg");
    journal.AddPhoto("2025/V\xE1noce", "dovolen\xE1.jpg");
    journal.AddAlbum("Nov\xE9");
    seed("lists", std::string(1, 1) + journal.Serialize());

    std::printf("%d seeds in %s\n", n, dir.c_str());
    return 0;
}
