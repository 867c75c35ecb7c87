#pragma once
// The captions of a gallery: one row per source photo (name, caption), rows numbered from 1. As readers see
// it the table has at least one row; a row past the end reads as empty.
#include <filesystem>
#include <string>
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

    // Sets the caption of an existing row (1-based); a row past the end is added there.
    void SetRow(int row, std::string name, std::string caption);
    void SetCaption(int row, std::string caption);
    void Clear() { rows_.clear(); }
    bool HasEntries() const { return !rows_.empty(); }
    // Every row as readers see them: at least one.
    std::vector<CaptionRow> Rows() const { return rows_.empty() ? std::vector<CaptionRow>(1) : rows_; }

    // The caption the build run gives an image: that of the last row with this exact name and a non-empty
    // caption; the file name itself when there is none.
    std::string CaptionForImage(const std::string& name) const;

  private:
    std::vector<Row> rows_;
};

// One row per list entry, in list order; the caption is the name up to its first dot.
void SeedCaptionTable(CaptionTable& table, const SourceImageList& images);

// Caption list files: one line per row, name "~" caption, CR LF. Throws Failure on a write error.
void SaveCaptionList(const std::filesystem::path& path, const CaptionTable& table);

enum class CaptionListLoad {
    Matched,    // at least one line matched a row (or filled the empty table)
    BadFormat,  // first line without "~": the table is unchanged
    NoMatch,    // no line matched a row: the table is unchanged
};
// Throws Failure when the file cannot be opened or read.
CaptionListLoad LoadCaptionList(const std::filesystem::path& path, CaptionTable& table);

// The messages of those outcomes (Windows-1250).
std::string CaptionListFormatMessage();
std::string CaptionListNoMatchMessage();

}  // namespace lumadrin
