#include "builder/caption_table.h"

#include "builder/source_list.h"
#include "platform/ascii.h"
#include "platform/cp1250.h"
#include "platform/error.h"
#include "platform/text_file.h"
#include "settings/text_helpers.h"

namespace lumadrin {
namespace {

const std::string& Empty() {
    static const std::string empty;
    return empty;
}

// The lines of a caption list file: ended by LF (a CR before it is dropped with the other end blanks).
std::vector<std::string_view> Lines(std::string_view data) {
    std::vector<std::string_view> lines;
    while (!data.empty()) {
        auto nl = data.find('\n');
        lines.push_back(data.substr(0, nl));
        data = nl == std::string_view::npos ? std::string_view() : data.substr(nl + 1);
    }
    return lines;
}

}  // namespace

const std::string& CaptionTable::Name(int row) const {
    return row >= 1 && row <= static_cast<int>(rows_.size()) ? rows_[static_cast<std::size_t>(row - 1)].name
                                                             : Empty();
}

const std::string& CaptionTable::Caption(int row) const {
    return row >= 1 && row <= static_cast<int>(rows_.size())
               ? rows_[static_cast<std::size_t>(row - 1)].caption
               : Empty();
}

void CaptionTable::SetRow(int row, std::string name, std::string caption) {
    if (row < 1) return;
    auto index = static_cast<std::size_t>(row - 1);
    if (index >= rows_.size()) index = rows_.size(), rows_.emplace_back();
    rows_[index] = {std::move(name), std::move(caption)};
}

void CaptionTable::SetCaption(int row, std::string caption) {
    if (row < 1) return;
    if (rows_.empty() && row == 1) rows_.emplace_back();  // the one empty row readers see
    auto index = static_cast<std::size_t>(row - 1);
    if (index < rows_.size()) rows_[index].caption = std::move(caption);
}

std::string CaptionTable::CaptionForImage(const std::string& name) const {
    const std::string* found = nullptr;
    for (const auto& row : rows_)
        if (row.name == name && !row.caption.empty()) found = &row.caption;
    return found ? *found : name;
}

void SeedCaptionTable(CaptionTable& table, const SourceImageList& images) {
    table.Clear();
    int row = 1;
    for (const auto& name : images.names()) table.SetRow(row++, name, StripFromChar(name, '.'));
}

void SaveCaptionList(const std::filesystem::path& path, const CaptionTable& table) {
    TextFileWriter file(path);
    for (int row = 1; row <= table.RowCount(); ++row)
        file.WriteLine(table.Name(row) + "~" + table.Caption(row));
    file.Close();
}

CaptionListLoad LoadCaptionList(const std::filesystem::path& path, CaptionTable& table) {
    std::string data;
    if (!ReadWholeFile(path, data)) throw Failure("Unable to read " + PathForMessage(path));
    auto lines = Lines(data);
    if (lines.empty() || lines.front().find('~') == std::string_view::npos) return CaptionListLoad::BadFormat;

    // A table without entries (an empty folder was confirmed) takes every pair of the file, in file order.
    if (!table.HasEntries()) {
        int row = 1;
        for (auto line : lines) {
            auto pieces = SplitByChar('~', line);
            table.SetRow(row++, pieces[0], pieces[1]);
        }
        return CaptionListLoad::Matched;
    }

    CaptionTable updated = table;
    bool matched = false;
    for (auto line : lines) {
        auto pieces = SplitByChar('~', line);
        const std::string& name = pieces[0];
        if (name.empty()) continue;
        for (int row = 1; row <= updated.RowCount(); ++row) {
            if (EqualIgnoringAsciiCase(updated.Name(row), name)) {
                updated.SetCaption(row, pieces[1]);
                matched = true;
                break;
            }
        }
    }
    if (!matched) return CaptionListLoad::NoMatch;
    table = std::move(updated);
    return CaptionListLoad::Matched;
}

std::string CaptionListFormatMessage() {
    return Cz("Vybraný soubor nemá správný formát.");
}

std::string CaptionListNoMatchMessage() {
    return Cz("Ve vybraném souboru s popisy nebyl nalezen ani jeden odpovídající pár obrázek-popis.");
}

}  // namespace lumadrin
