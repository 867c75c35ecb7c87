#include "builder/caption_table.h"

#include <algorithm>
#include <unordered_map>

#include "builder/source_list.h"
#include "platform/ascii.h"
#include "platform/bounded_read.h"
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

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Calls `take` with each line of a caption list, without its LF (a CR before it is dropped with the other
// end blanks). The lines are views of the file's bytes: a file of millions of short lines costs no more
// than its bytes.
template <typename Take>
void ForEachLine(std::string_view data, Take take) {
    while (!data.empty()) {
        const auto nl = data.find('\n');
        take(data.substr(0, nl));
        data = nl == std::string_view::npos ? std::string_view() : data.substr(nl + 1);
    }
}

struct Pair {
    std::string name, caption;
};

// The first two pieces of SplitByChar('~', line): the ends trimmed of bytes up to 0x20, then cut at the
// first two "~", each piece at most 255 bytes. Only those two are made, however many "~" follow. A line of
// a UTF-8 file is converted first (a line that is no valid UTF-8 keeps its bytes, as in settings files).
Pair NameAndCaption(std::string_view line, bool utf8) {
    std::string converted;
    if (utf8 && IsValidUtf8(line)) line = converted = Utf8ToCp1250Lossy(line);
    const auto first = line.find('~');
    if (first == std::string_view::npos) return {};
    auto is_trimmed = [](char ch) { return static_cast<unsigned char>(ch) <= 0x20; };
    while (!line.empty() && is_trimmed(line.front())) line.remove_prefix(1);
    while (!line.empty() && is_trimmed(line.back())) line.remove_suffix(1);
    const auto cut = [](std::string_view piece) {
        return std::string(piece.substr(0, ParsedString::kMaxPieceLength));
    };
    const auto name_end = line.find('~');
    const std::string_view rest = line.substr(name_end + 1);
    return {cut(line.substr(0, name_end)), cut(rest.substr(0, rest.find('~')))};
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
    rows_[index] = {std::move(name), WithoutControlBytes(std::move(caption))};
}

void CaptionTable::SetCaption(int row, std::string caption) {
    if (row < 1) return;
    if (rows_.empty() && row == 1) rows_.emplace_back();  // the one empty row readers see
    auto index = static_cast<std::size_t>(row - 1);
    if (index < rows_.size()) rows_[index].caption = WithoutControlBytes(std::move(caption));
}

std::string CaptionTable::CaptionForImage(const std::string& name) const {
    const std::string* found = nullptr;
    for (const auto& row : rows_)
        if (row.name == name && !row.caption.empty()) found = &row.caption;
    return found ? *found : WithoutControlBytes(name);
}

std::unordered_map<std::string_view, std::string_view> CaptionsOfNames(const std::vector<CaptionRow>& rows) {
    std::unordered_map<std::string_view, std::string_view> captions;
    for (const CaptionRow& row : rows)
        if (!row.caption.empty()) captions[row.name] = row.caption;
    return captions;
}

std::string WithoutControlBytes(std::string text) {
    // A page or popisky.txt has no use for them, and a NUL or line break would end the text early there.
    text.erase(std::remove_if(text.begin(), text.end(),
                              [](char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\t'; }),
               text.end());
    return text;
}

void SeedCaptionTable(CaptionTable& table, const SourceImageList& images) {
    table.Clear();
    int row = 1;
    for (const auto& name : images.names()) table.SetRow(row++, name, StripFromChar(name, '.'));
}

void SaveCaptionList(const std::filesystem::path& path, const CaptionTable& table) {
    // A first name that begins with the bytes of a UTF-8 mark would be read back as one: such a list is
    // written as UTF-8 with the mark, which reads back as the same text.
    const bool utf8 = table.RowCount() >= 1 && table.Name(1).starts_with(kUtf8ByteOrderMark);
    TextFileWriter file(path);
    if (utf8) file.Write(kUtf8ByteOrderMark);
    for (int row = 1; row <= table.RowCount(); ++row) {
        const std::string line = table.Name(row) + "~" + table.Caption(row);
        file.WriteLine(utf8 ? Cp1250ToUtf8(line) : line);
    }
    file.Close();
}

CaptionListLoad LoadCaptionList(const std::filesystem::path& path, CaptionTable& table) {
    const BoundedRead read = ReadBoundedFile(path, kMaxCaptionListSize);
    if (read.outcome != BoundedReadOutcome::Read)
        throw Failure(UnreadMessage(Cz("Seznam popisků"), path, read, kMaxCaptionListSize));
    std::string_view data = read.data;
    // An editor's UTF-8 file: its mark is no part of the first line.
    const bool utf8 = data.starts_with(kUtf8ByteOrderMark);
    if (utf8) data.remove_prefix(kUtf8ByteOrderMark.size());
    if (data.substr(0, data.find('\n')).find('~') == std::string_view::npos)
        return CaptionListLoad::BadFormat;
    const auto lines =
        static_cast<std::size_t>(std::count(data.begin(), data.end(), '\n')) + (data.ends_with('\n') ? 0 : 1);
    static_assert(kMaxCaptionListLines == 100'000, "the message below states the limit");
    if (lines > kMaxCaptionListLines)
        throw Failure(Cz("Seznam popisků ") + PathForMessage(path) +
                      Cz(" má víc než 100 000 řádků a nebude načten."));

    // A table without entries (an empty folder was confirmed) takes every pair of the file, in file order.
    if (!table.HasEntries()) {
        int row = 1;
        ForEachLine(data, [&](std::string_view line) {
            auto [name, caption] = NameAndCaption(line, utf8);
            table.SetRow(row++, std::move(name), std::move(caption));
        });
        return CaptionListLoad::Matched;
    }

    // The first row of each name, ignoring ASCII case, as the rows are searched from row 1 on.
    std::unordered_map<std::string, int> first_row;
    for (int row = table.RowCount(); row >= 1; --row) first_row[AsciiLowerCase(table.Name(row))] = row;
    CaptionTable updated = table;
    bool matched = false;
    ForEachLine(data, [&](std::string_view line) {
        auto [name, caption] = NameAndCaption(line, utf8);
        if (name.empty()) return;
        const auto found = first_row.find(AsciiLowerCase(name));
        if (found == first_row.end()) return;
        updated.SetCaption(found->second, std::move(caption));
        matched = true;
    });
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
