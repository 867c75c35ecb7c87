/*
 * Writes the build record as text and reads it back. Serialize emits a format line, the derivation
 * line, the page lines and the photo lines, then an end line with the line count and an FNV-1a
 * checksum. Read takes the current file name, or else the earlier one, strips the private first
 * line and hands the text to FromText. FromText runs Parse and turns any parse failure, or any
 * name the build never writes, into an empty foreign record. Photos live in a vector, in the order
 * they were first set, with a name-to-position map beside it for Find and Set.
 */
#include "builder/build_record.h"

#include <charconv>
#include <cstdint>
#include <string_view>

#include <jpeglib.h>

#include "builder/gallery_names.h"
#include "builder/gallery_plan.h"
#include "php/discussion_store.h"
#include "platform/ascii.h"
#include "platform/bounded_read.h"
#include "platform/regular_file.h"
#include "platform/text_file.h"
#include "settings/text_helpers.h"

namespace lumadrin {
namespace {

// Serialize writes format 3 only when some photo has high-density images, and format 2 otherwise;
// format 1 is only ever read.
constexpr std::string_view kFormatLineWithHighDensity = "lumadrin build record 3";
constexpr std::string_view kFormatLine = "lumadrin build record 2";
constexpr std::string_view kFormatLineWithoutPages = "lumadrin build record 1";

#ifdef LIBJPEG_TURBO_VERSION_NUMBER
// The library version is part of the fingerprint, so images made with another JPEG library are
// never vouched for.
constexpr long kJpegLibrary = LIBJPEG_TURBO_VERSION_NUMBER;
#else
constexpr long kJpegLibrary = JPEG_LIB_VERSION;
#endif

// FNV-1a 64 with its standard offset basis and prime; it checksums every byte before the end line.
std::uint64_t Fnv1a64(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 0x100000001b3u;
    }
    return hash;
}

constexpr char kHexDigits[] = "0123456789abcdef";

// Always exactly 16 lowercase digits, zero-padded, most significant first: 0x1f gives
// "000000000000001f". Parse compares the checksum as a string, so a shorter or uppercase checksum
// fails.
std::string HexNumber(std::uint64_t value) {
    std::string hex(16, '0');
    for (int i = 15; i >= 0; --i, value >>= 4) hex[static_cast<std::size_t>(i)] = kHexDigits[value & 15];
    return hex;
}

// The order is device, inode, size, modified, changed, each field after a space; FieldReader::File
// reads them in this same order.
void AppendFile(std::string& line, const FileIdentity& file) {
    for (std::uint64_t value : {file.device, file.inode, file.size}) line += ' ' + std::to_string(value);
    for (std::int64_t value : {file.modified_ns, file.changed_ns}) line += ' ' + std::to_string(value);
}

// Reads the space-separated fields of one line, each parsed whole; any fault leaves `ok` false for good.
class FieldReader {
  public:
    explicit FieldReader(std::string_view line) : rest_(line) {}

    // Splits at the first space. An empty word (a double space, a trailing space, or nothing left)
    // is a fault: in "a  b" the second Word returns "" and clears ok_.
    std::string_view Word() {
        const std::size_t end = rest_.find(' ');
        std::string_view word = rest_.substr(0, end);
        rest_ = end == std::string_view::npos ? std::string_view() : rest_.substr(end + 1);
        if (word.empty()) ok_ = false;
        return word;
    }
    template <typename Number>
    Number Read() {
        const std::string_view word = Word();
        Number value{};
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (error != std::errc() || end != word.data() + word.size()) ok_ = false;
        return value;
    }
    FileIdentity File() {
        FileIdentity file;
        file.device = Read<std::uint64_t>();
        file.inode = Read<std::uint64_t>();
        file.size = Read<std::uint64_t>();
        file.modified_ns = Read<std::int64_t>();
        file.changed_ns = Read<std::int64_t>();
        return file;
    }
    std::string Unhex() {
        std::string bytes;
        if (!BytesOfHex(Word(), bytes)) ok_ = false;
        return bytes;
    }
    // Done needs no fault and no text left; AtEnd only looks at what is left, and Parse uses it to
    // decide whether the optional 2x part follows.
    bool Done() const { return ok_ && rest_.empty(); }
    bool AtEnd() const { return rest_.empty(); }

  private:
    std::string_view rest_;
    bool ok_ = true;
};

// The record's pages and photos from its text; false when the text is no whole record. `fingerprint_matches`
// tells whether it was written for images of `fingerprint`, `foreign_name` whether it names a file the build
// never writes.
bool Parse(std::string_view text, const std::string& fingerprint, BuildRecord& record,
           bool& fingerprint_matches, bool& foreign_name) {
    // The last line holds the count of photo lines and the checksum of everything before it.
    if (!text.ends_with('\n')) return false;
    // Searching from size - 2 skips the final newline, so last is the newline that ends the line
    // before the end line. For "A\nend 0 X\n", last is 1 and body is "A\n", the bytes Serialize
    // hashed.
    const std::size_t last = text.rfind('\n', text.size() - 2);
    if (last == std::string_view::npos) return false;
    const std::string_view body = text.substr(0, last + 1);
    // The length drops the final newline, so the reader sees "end <count> <checksum>" alone.
    FieldReader end(text.substr(last + 1, text.size() - last - 2));
    if (end.Word() != "end") return false;
    const auto count = end.Read<std::size_t>();
    const std::string_view checksum = end.Word();
    if (!end.Done() || checksum != HexNumber(Fnv1a64(body))) return false;

    std::size_t at = 0;
    // Body ends with the newline at last, so find always succeeds here and each line comes without
    // its newline.
    auto next_line = [&body, &at] {
        const std::size_t end_of_line = body.find('\n', at);
        const std::string_view line = body.substr(at, end_of_line - at);
        at = end_of_line + 1;
        return line;
    };
    const std::string_view format = next_line();
    const bool with_high_density = format == kFormatLineWithHighDensity;
    const bool with_pages = format == kFormatLine || with_high_density;
    if (!with_pages && format != kFormatLineWithoutPages) return false;
    if (at >= body.size()) return false;
    const std::string_view derivation = next_line();
    if (!derivation.starts_with("derivation ")) return false;
    // Eleven is the length of "derivation ". A mismatch is no failure: the record stays ours but
    // vouches for no image.
    fingerprint_matches = derivation.substr(11) == fingerprint;
    std::size_t lines = 0;
    std::vector<std::string> pages;
    while (at < body.size()) {
        FieldReader line(next_line());
        const std::string_view kind = line.Word();
        // In format 1 a page line falls through to the kind check below and the whole record is
        // rejected.
        if (kind == "page" && with_pages) {
            std::string page = line.Unhex();
            if (!line.Done()) return false;
            // A name the build never writes: the record may be read, but nothing is done on its word.
            if (!IsRecordedFileName(page)) foreign_name = true;
            pages.push_back(std::move(page));
            ++lines;
            continue;
        }
        if (kind != "photo") return false;
        const std::string name = line.Unhex();
        RecordedPhoto photo;
        photo.source = line.File();
        photo.large_size.width = line.Read<std::int32_t>();
        photo.large_size.height = line.Read<std::int32_t>();
        photo.large = line.File();
        photo.thumbnail = line.File();
        // Even in format 3 the 2x part is optional, because Serialize writes it only for photos
        // that have such images.
        if (with_high_density && !line.AtEnd()) {
            if (line.Word() != "2x") return false;
            photo.large_2x_size.width = line.Read<std::int32_t>();
            photo.large_2x_size.height = line.Read<std::int32_t>();
            photo.large_2x = line.File();
            photo.thumbnail_2x_side = line.Read<std::int32_t>();
            photo.thumbnail_2x = line.File();
        }
        if (!line.Done()) return false;
        if (!IsDerivedImageName(name)) foreign_name = true;
        // A repeated name overwrites the earlier entry, but it still counts as a line, matching
        // what the end line counted.
        record.Set(name, photo);
        ++lines;
    }
    record.SetPages(std::move(pages));
    // A count mismatch rejects the record even though it was filled; FromText then discards it
    // whole.
    return lines == count;
}

}  // namespace

// Settings that change any derived byte change this string, so the record no longer vouches. "
// cropped", " 2x" and " unenlarged" appear only for their non-default cases.
std::string DerivationFingerprint(const DerivationParams& params, bool turn_photos, int derivation_version) {
    return "version " + std::to_string(derivation_version) + " jpeg " + std::to_string(kJpegLibrary) +
           " large " + std::to_string(params.large_side) + " q" + std::to_string(params.large_quality) +
           " thumbnail " + std::to_string(params.thumbnail_side) + " q" +
           std::to_string(params.thumbnail_quality) + " canvas " + ColorToHtml(params.canvas_color) +
           " upright " + (turn_photos ? "1" : "0") +
           (params.thumbnail_shape == ThumbnailShape::kCentreCropped ? " cropped" : "") +
           (params.high_density ? " 2x" : "") + (params.enlarge_small_photos ? "" : " unenlarged");
}

// The first name that exists decides, even if it is damaged: the earlier file is then not
// consulted. A file that cannot be read whole, or is larger than kLargestRecord, counts as
// foreign.
BuildRecord BuildRecord::Read(const std::filesystem::path& target, const std::string& fingerprint) {
    for (const char* name : {kFileName, kEarlierFileName}) {
        if (KindOfEntry(target / name) == EntryKind::Missing) continue;
        const BoundedRead read = ReadBoundedFile(target / name, kLargestRecord);
        BuildRecord record(fingerprint);
        if (read.outcome == BoundedReadOutcome::Read) {
            std::string_view body = read.data;
            // A record without the private line still parses.
            if (body.starts_with(kPrivateFirstLine)) body.remove_prefix(kPrivateFirstLine.size());
            record = FromText(body, fingerprint);
        } else {
            record.state_ = RecordState::kForeign;
        }
        record.path_ = target / name;
        return record;
    }
    return BuildRecord(fingerprint);
}

BuildRecord BuildRecord::FromText(std::string_view text, const std::string& fingerprint) {
    BuildRecord record(fingerprint);
    bool fingerprint_matches = false;
    bool foreign_name = false;
    // A fresh record is returned, so photos that Parse had already set do not survive a rejection.
    if (!Parse(text, fingerprint, record, fingerprint_matches, foreign_name) || foreign_name) {
        BuildRecord foreign(fingerprint);
        foreign.state_ = RecordState::kForeign;
        return foreign;
    }
    record.vouches_ = fingerprint_matches;
    record.state_ = RecordState::kOurs;
    return record;
}

// The pointer points into photos_, so a later Set that grows the vector may invalidate it.
const RecordedPhoto* BuildRecord::Find(const std::string& derived_name) const {
    const auto found = index_.find(derived_name);
    return found == index_.end() ? nullptr : &photos_[found->second].second;
}

// emplace adds nothing for a name already present. The existing entry is then overwritten in place
// and keeps its first position.
void BuildRecord::Set(const std::string& derived_name, const RecordedPhoto& photo) {
    const auto [found, added] = index_.emplace(derived_name, photos_.size());
    if (added) {
        photos_.emplace_back(derived_name, photo);
    } else {
        photos_[found->second].second = photo;
    }
}

std::string BuildRecord::Serialize() const {
    std::string text;
    text.reserve(64 + photos_.size() * 200);
    bool high_density = false;
    for (const auto& [name, photo] : photos_) high_density = high_density || photo.HasHighDensityImages();
    text.append(high_density ? kFormatLineWithHighDensity : kFormatLine)
        .append("\nderivation ")
        .append(fingerprint_)
        .append("\n");
    // Names are written in hex, so a space or newline in a name cannot split a field or a line.
    for (const std::string& page : pages_) text.append("page ").append(LowerHex(page)).append("\n");
    for (const auto& [name, photo] : photos_) {
        text.append("photo ").append(LowerHex(name));
        AppendFile(text, photo.source);
        text.append(" ")
            .append(std::to_string(photo.large_size.width))
            .append(" ")
            .append(std::to_string(photo.large_size.height));
        AppendFile(text, photo.large);
        AppendFile(text, photo.thumbnail);
        if (photo.HasHighDensityImages()) {
            text.append(" 2x ")
                .append(std::to_string(photo.large_2x_size.width))
                .append(" ")
                .append(std::to_string(photo.large_2x_size.height));
            AppendFile(text, photo.large_2x);
            text.append(" ").append(std::to_string(photo.thumbnail_2x_side));
            AppendFile(text, photo.thumbnail_2x);
        }
        text += '\n';
    }
    // The checksum covers every byte so far, including the format line, exactly the body Parse
    // checks.
    const std::string checksum = HexNumber(Fnv1a64(text));
    // The count is pages plus photos, which Parse's lines counter must match.
    text.append("end ")
        .append(std::to_string(pages_.size() + photos_.size()))
        .append(" ")
        .append(checksum)
        .append("\n");
    return text;
}

void BuildRecord::Write(const std::filesystem::path& target, bool durable) const {
    // The private first line sits outside the checksum, and Read strips it before parsing. The
    // earlier file goes only after the new one has replaced the old.
    ReplaceFile(target / kFileName, std::string(kPrivateFirstLine) + Serialize(), durable);
    RemoveWrittenFile(target / kEarlierFileName);
}

}  // namespace lumadrin
