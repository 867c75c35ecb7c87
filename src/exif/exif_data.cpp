// ExifData: the directory walk with its tag actions, and the look-ups by name.
#include <cmath>

#include "exif/image_metadata.h"
#include "exif/maker_notes.h"
#include "exif/value_texts.h"
#include "platform/ascii.h"

namespace lumadrin {
namespace {

// A directory starts with a 2-byte entry count. Each entry then holds tag (2 bytes), format (2),
// component count (4), and value or value offset (4), matching the reads at entry, +2, +4 and +8.
constexpr std::size_t kEntrySize = 12;
// Directories nest four deep in real files. The record of visited offsets already stops loops; the depth
// limit keeps a chain of thousands of distinct directories from exhausting the stack.
constexpr int kMaxDirectoryDepth = 32;

enum Tag : std::uint16_t {
    kImageWidth = 0x0100,
    kImageLength = 0x0101,
    kMake = 0x010F,
    kModel = 0x0110,
    kDateTime = 0x0132,
    kSubIfds = 0x014A,
    kExifOffset = 0x8769,
    kGpsInfo = 0x8825,
    kExifVersion = 0x9000,
    kDateTimeOriginal = 0x9003,
    kFlash = 0x9209,
    kMakerNote = 0x927C,
    kExifImageWidth = 0xA002,
    kExifImageLength = 0xA003,
    kInteroperabilityOffset = 0xA005,
};

// Nearest integer, halves to the even neighbour; the low 32 bits of it.
std::int32_t RoundToInt32(double value) {
    const double rounded = std::nearbyint(value);
    // Values at or above about 9.2e18 would overflow int64, so they give 0, as do NaN and
    // infinities. Within range only the low 32 bits are kept: 4294967297.0 gives 1.
    if (!std::isfinite(rounded) || std::fabs(rounded) >= 9.2e18) return 0;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(rounded)));
}

std::string Cut(const std::string& text, std::size_t length) {
    return text.substr(0, length);
}

}  // namespace

ExifData::ExifData(ImageMetadata& container, int detail_level)
    : Container(&container), DetailLevel(detail_level) {
    FillDisplayNames();
}

// Compares TagName ignoring ASCII case. Of duplicate names the first one wins. Tags is filled only
// at kDetailTagList, so at other levels this returns -1.
int ExifData::IndexOfTag(std::string_view name) const {
    for (std::size_t i = 0; i < Tags.size(); ++i)
        if (EqualIgnoringAsciiCase(Tags[i].TagName, name)) return static_cast<int>(i);
    return -1;
}

// Gives an empty string both for a missing tag and for a tag whose value text is empty.
std::string ExifData::ValueOfTag(std::string_view name) const {
    int index = IndexOfTag(name);
    return index < 0 ? std::string() : Tags[static_cast<std::size_t>(index)].ValueText;
}

// Starts a walk at depth 0. Exceptions from this top directory reach the caller, unlike those from
// sub-directories.
void ExifData::WalkDirectory(std::uint32_t offset, int kind) {
    WalkDirectoryAt(offset, kind, 0);
}

// Reading the pointer itself can throw ByteRangeError when it lies past the buffer. That also
// lands in the catch, so a bad pointer skips only that sub-directory and the parent walk continues
// with its next entry.
void ExifData::WalkSubDirectory(std::uint32_t pointer_pos, int kind, int depth) noexcept {
    try {
        WalkDirectoryAt(Read32(pointer_pos), kind, depth + 1);
    } catch (const std::exception&) {
        // A failure inside a sub-directory ends that walk only.
    }
}

void ExifData::WalkDirectoryAt(std::uint32_t offset, int kind, int depth) {
    // The offset is recorded before the size check, so even a malformed directory is tried only
    // once. Depth counts nesting from the top directory.
    if (depth > kMaxDirectoryDepth || !visited_directories_.insert(offset).second) return;
    const std::uint64_t size = Bytes.size();
    // The whole entry table must fit in the buffer: a count of 3 at offset 8 needs 8 + 2 + 36 = 46
    // bytes. The sum is done in 64 bits so a large offset cannot wrap around. On failure only this
    // directory stops, and values found earlier stay.
    if (!Holds(offset, 2) || offset + 2 + kEntrySize * std::uint64_t{Read16(offset)} > size) {
        Container->StatusText = "Illegally sized directory";
        return;
    }
    // Value texts are produced only at these two levels. At other levels value_text stays empty,
    // so make, model and date are also empty.
    const bool with_texts = DetailLevel == kDetailValueTexts || DetailLevel == kDetailTagList;
    const std::size_t count = Read16(offset);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t entry = offset + 2 + kEntrySize * i;
        const std::uint16_t tag = Read16(entry);
        const std::uint16_t format = Read16(entry + 2);
        const std::uint64_t components = Read32(entry + 4);
        // components is 64-bit, so a count near 2^32 multiplied by the format size cannot
        // overflow. An entry with zero components is skipped as well.
        const std::uint64_t byte_count = components * FormatSize(format);  // 0 for codes above 12: skipped
        if (byte_count == 0) continue;
        // A value of up to four bytes sits in the entry's last four bytes. A larger value sits at
        // the offset stored there.
        const std::uint32_t value_pos =
            byte_count <= 4 ? static_cast<std::uint32_t>(entry + 8) : Read32(entry + 8);
        std::string_view raw;
        // A value starting past the end leaves raw empty. One that runs past the end is clamped by
        // substr, so the conversions see a shorter view.
        if (value_pos < size) raw = std::string_view(Bytes).substr(value_pos, byte_count);

        // The real look-up happens only at the text levels. The tag-list append below runs at one
        // of those levels, so it never sees this placeholder row.
        TagEntry row = FindTagRow(0, 0);
        std::string value_text;
        if (with_texts) {
            row = FindTagRow(tag, kind);
            value_text = ValueTextOf(raw, format, row, BigEndian, Container->Regional.decimal_separator);
        }

        switch (tag) {
            case kImageWidth:
            case kExifImageWidth:
                PixelWidth = RoundToInt32(NumericValueOf(raw, format, BigEndian));
                break;
            case kImageLength:
            case kExifImageLength:
                PixelHeight = RoundToInt32(NumericValueOf(raw, format, BigEndian));
                break;
            case kMake:
                CameraMake = Cut(value_text, 32);
                break;
            case kModel:
                CameraModel = Cut(value_text, 40);
                break;
            case kDateTime:
            case kDateTimeOriginal:
                PhotoDateTime = Cut(value_text, 20);
                break;
            case kExifVersion:
                // Takes the first six raw bytes, or fewer when the value is shorter.
                ExifVersionText = std::string(raw.substr(0, 6));
                break;
            case kFlash:
                FlashValue = RoundToInt32(NumericValueOf(raw, format, BigEndian));
                break;
            case kExifOffset:
            case kSubIfds:
            case kInteroperabilityOffset:
                // value_pos holds the sub-directory's offset, and WalkSubDirectory reads the
                // pointer from there. EXIF, sub-IFD and interoperability directories use the main
                // tag table, while GPS uses its own.
                WalkSubDirectory(value_pos, kMainDirectory, depth);
                break;
            case kGpsInfo:
                WalkSubDirectory(value_pos, kGpsDirectory, depth);
                break;
            case kMakerNote:
                // The maker note reader gets the raw value together with its position inside
                // Bytes.
                MakerNoteReader::Read(*this, raw, value_pos);
                break;
            default:
                break;
        }

        // Only rows that FindTagRow recognised (nonzero TagId) enter the list. value_text is moved
        // here, which is safe because nothing later in the loop body uses it.
        if (DetailLevel == kDetailTagList && row.TagId != 0) {
            try {
                row.FormatCode = format;
                row.ValueText = std::move(value_text);
                row.RawBytes = std::string(raw);
                row.RawLength = static_cast<std::int32_t>(raw.size());
                row.ValuePos = static_cast<std::int32_t>(value_pos);
                row.FromMakerNote = 0;
                Tags.push_back(std::move(row));
            } catch (const std::exception&) {
                // A failure while appending is ignored.
            }
        }
    }
}

}  // namespace lumadrin
