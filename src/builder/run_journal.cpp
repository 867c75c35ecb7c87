/*
 * Keeps the run journal. Write puts the private first line before Serialize's text and replaces
 * the file durably; Read strips that line and hands the rest to FromText, which rebuilds the
 * album-to-photos map. Names are stored in hex, so each one fits on one ASCII line. Anything
 * unexpected makes the whole journal foreign rather than partly used.
 */
#include "builder/run_journal.h"

#include "builder/gallery_names.h"
#include "php/discussion_store.h"
#include "platform/bounded_read.h"
#include "platform/regular_file.h"
#include "platform/text_file.h"
#include "platform/ascii.h"

namespace lumadrin {
namespace {

constexpr std::string_view kFormatLine = "lumadrin journal 1";

}  // namespace

RunJournal RunJournal::Read(const std::filesystem::path& target) {
    const std::filesystem::path path = target / kFileName;
    // No file means no unfinished run, so the result is an empty, non-foreign journal.
    if (KindOfEntry(path) == EntryKind::Missing) return {};
    const BoundedRead read = ReadBoundedFile(path, kLargestJournal);
    // A file too large or unreadable is foreign, so nothing is removed on its word.
    if (read.outcome != BoundedReadOutcome::Read) {
        RunJournal foreign;
        foreign.foreign_ = true;
        return foreign;
    }
    std::string_view text = read.data;
    if (text.starts_with(kPrivateFirstLine)) text.remove_prefix(kPrivateFirstLine.size());
    return FromText(text);
}

RunJournal RunJournal::FromText(std::string_view text) {
    RunJournal journal;
    RunJournal foreign;
    foreign.foreign_ = true;
    // A run killed while the journal was written leaves the old journal (it is replaced whole), so a journal
    // is whole or foreign.
    if (!text.starts_with(kFormatLine) || text.size() == kFormatLine.size() ||
        text[kFormatLine.size()] != '\n')
        return foreign;
    text.remove_prefix(kFormatLine.size() + 1);
    std::string album;
    // The top ("") is always entered first, so photos before any album line have a place; a parsed
    // journal is therefore never empty().
    journal.AddAlbum(album);
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // Every line, the last one too, must end in a newline; a cut-off tail makes the journal
        // foreign.
        if (end == std::string_view::npos) return foreign;
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        std::string name;
        if (line.starts_with("album ") && BytesOfHex(line.substr(6), name) && IsAlbumPath(name)) {
            album = std::move(name);
            journal.AddAlbum(album);
        } else if (line.starts_with("photo ") && BytesOfHex(line.substr(6), name) && IsDerivedImageName(name)) {
            // Repeated photo names collapse in the set, and a repeated album line adds to the same
            // entry.
            journal.AddPhoto(album, name);
        } else {
            return foreign;
        }
    }
    return journal;
}

std::vector<std::string> RunJournal::Albums() const {
    std::vector<std::string> albums;
    for (const auto& [album, photos] : albums_)
        if (!album.empty()) albums.push_back(album);
    return albums;
}

const std::set<std::string>& RunJournal::PhotosOf(const std::string& album) const {
    // Static, so the returned reference stays valid for an album the journal does not name.
    static const std::set<std::string> kNone;
    const auto found = albums_.find(album);
    return found == albums_.end() ? kNone : found->second;
}

std::string RunJournal::Serialize() const {
    std::string text(kFormatLine);
    text += '\n';
    // The top's photos come before any album line.
    for (const auto& [album, photos] : albums_) {
        // The top is skipped here; since "" is the map's smallest key, its photos come straight
        // after the format line.
        if (!album.empty()) text.append("album ").append(LowerHex(album)).append("\n");
        for (const std::string& photo : photos) text.append("photo ").append(LowerHex(photo)).append("\n");
    }
    return text;
}

void RunJournal::Write(const std::filesystem::path& target) const {
    ReplaceFile(target / kFileName, std::string(kPrivateFirstLine) + Serialize(), /*durable=*/true);
}

void RunJournal::Remove(const std::filesystem::path& target) { RemoveWrittenFile(target / kFileName); }

}  // namespace lumadrin
