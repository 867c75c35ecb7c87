// libFuzzer target: caption list files over untrusted bytes, loaded into a table. The first byte chooses the
// table: bit 0 an empty one, else one row per name below (as a source folder would seed it); bit 1 saves the
// loaded table and loads that file into a fresh table of the same rows, which must give the same rows. (A
// caption read from between two "~" may end in blanks or control bytes, which the file's line end then trims:
// only those may be lost.)
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "builder/caption_table.h"
#include "platform/error.h"
#include "support/fuzz_input.h"

namespace {

lumadrin::CaptionTable StartingTable(bool empty) {
    lumadrin::CaptionTable table;
    if (empty) return table;
    const char* names[] = {"a.jpg", "B.JPG", "Dovolen\xE1.2004.jpg", "c", "d.jpeg"};
    int row = 1;
    for (const char* name : names) {
        const std::string text = name;
        table.SetRow(row++, text, text.substr(0, text.find('.')));
    }
    return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lumadrin;
    if (size == 0) return 0;
    const std::uint8_t choice = data[0];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::filesystem::path path = fuzz::InputFile("popisky.txt", bytes);

    CaptionTable table = StartingTable(choice & 1);
    const CaptionListLoad outcome = LoadCaptionList(path, table);
    volatile std::size_t sink = static_cast<std::size_t>(outcome);
    for (int row = 0; row <= table.RowCount() + 1; ++row)
        sink = sink + table.Name(row).size() + table.Caption(row).size();
    for (const auto& row : table.Rows()) sink = sink + table.CaptionForImage(row.name).size();

    if ((choice & 2) && table.HasEntries()) {
        const std::filesystem::path saved = fuzz::InputFolder() / "saved.txt";
        SaveCaptionList(saved, table);
        CaptionTable again = StartingTable(choice & 1);
        LoadCaptionList(saved, again);
        if (again.RowCount() != table.RowCount()) std::abort();
        for (int row = 1; row <= table.RowCount(); ++row) {
            std::string_view caption = table.Caption(row);
            while (!caption.empty() && static_cast<unsigned char>(caption.back()) <= 0x20)
                caption.remove_suffix(1);
            if (again.Name(row) != table.Name(row) || again.Caption(row) != caption) std::abort();
        }
    }
    return 0;
}
