#pragma once
// The captions of a gallery: one row per source photo (name, caption), rows numbered from 1. As readers see
// it the table has at least one row; a row past the end reads as empty. Captions hold no control bytes but
// tab: every way in drops the others (WithoutControlBytes), so pages and popisky.txt never see them.
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "php/caption_data_file.h"

namespace lumadrin {

class SourceImageList;

class CaptionTable {
  public:
    using Row = CaptionRow;

    int RowCount() const { return rows_.empty() ? 1 : static_cast<int>(rows_.size()); }
    const std::string& Name(int row) const;
    const std::string& Caption(int row) const;

    // Sets the caption of an existing row (1-based); a row past the end is added there. The name is kept byte
    // for byte, the caption without control bytes.
    void SetRow(int row, std::string name, std::string caption);
    void SetCaption(int row, std::string caption);
    void Clear() { rows_.clear(); }
    bool HasEntries() const { return !rows_.empty(); }
    // Every row as readers see them: at least one.
    std::vector<CaptionRow> Rows() const { return rows_.empty() ? std::vector<CaptionRow>(1) : rows_; }

    // The caption the build run gives an image: that of the last row with this exact name and a non-empty
    // caption; the file name itself (without control bytes) when there is none.
    std::string CaptionForImage(const std::string& name) const;

  private:
    std::vector<Row> rows_;
};

// The caption of each name that has one in `rows`: that of its last row with a non-empty caption (the views
// point into `rows`). A build looks up thousands of photos in it rather than going through the rows for each.
std::unordered_map<std::string_view, std::string_view> CaptionsOfNames(const std::vector<CaptionRow>& rows);

// A caption as the table keeps it: the bytes below 0x20 dropped, tab excepted.
std::string WithoutControlBytes(std::string text);

// One row per list entry, in list order; the caption is the name up to its first dot.
void SeedCaptionTable(CaptionTable& table, const SourceImageList& images);

// Caption list files: one line per row, name "~" caption, CR LF. Throws Failure on a write error.
// Read as Windows-1250, or as UTF-8 after a byte-order mark (a character Windows-1250 lacks becoming '?').
// A line holds at most some 500 bytes for a photo: even a gallery of tens of thousands of photos stays far
// below 16 MiB, so a larger file was named by mistake and is refused before it is read. So is a file of more
// lines than any gallery has photos: each line can become a row of the table, which takes some 64 bytes
// however short the line, so a file of 16 MiB of short lines would take a gigabyte.
inline constexpr std::size_t kMaxCaptionListSize = 16 * 1024 * 1024;
inline constexpr std::size_t kMaxCaptionListLines = 100'000;
void SaveCaptionList(const std::filesystem::path& path, const CaptionTable& table);

enum class CaptionListLoad {
    Matched,    // at least one line matched a row (or filled the empty table)
    BadFormat,  // first line without "~": the table is unchanged
    NoMatch,    // no line matched a row: the table is unchanged
};
// Throws Failure naming the file when it is missing, no regular file, larger than kMaxCaptionListSize, longer
// than kMaxCaptionListLines or cannot be read; the table is then unchanged.
CaptionListLoad LoadCaptionList(const std::filesystem::path& path, CaptionTable& table);

// The messages of those outcomes (Windows-1250).
std::string CaptionListFormatMessage();
std::string CaptionListNoMatchMessage();

}  // namespace lumadrin
