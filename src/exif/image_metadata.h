#pragma once
// The EXIF reader: the segments of a JPEG file or the data of a TIFF file, the EXIF block's
// directories walked into a tag list, and the handful of fields the gallery reads directly.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "exif/byte_reader.h"
#include "exif/iptc_reader.h"
#include "exif/tag_tables.h"
#include "platform/regional.h"

namespace lumadrin {

class ImageMetadata;
class ExifByteSource;  // sequential reads from a file or a buffer (image_metadata.cpp)

// What the directory walk builds.
inline constexpr int kDetailTagList = 255;   // value texts and the tag list (the gallery's level)
inline constexpr int kDetailValueTexts = 2;  // value texts only

// One JPEG segment.
struct JpegSegment {
    std::string SegBytes;  // the two length bytes, then the payload, as in the file
    int Marker = 0;        // the byte after FF
    int SegLength = 0;     // the length field, counting its own two bytes
};

// A local date and time; the cleared value is the platform's day zero, 1899-12-30.
struct LocalDateTime {
    int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0;
    bool operator==(const LocalDateTime&) const = default;
};

// The parsed EXIF data of one image. Its buffer (Bytes) is the TIFF data that every read addresses.
class ExifData : public ByteReader {
  public:
    ExifData(ImageMetadata& container, int detail_level);
    virtual ~ExifData() = default;
    ExifData(const ExifData&) = delete;
    ExifData& operator=(const ExifData&) = delete;

    std::vector<TagEntry> Tags;  // every listed entry, in walk order
    ImageMetadata* Container;
    std::string ExifVersionText;  // at most 6 bytes
    std::string CameraMake;       // at most 32
    std::string CameraModel;      // at most 40
    std::string PhotoDateTime;    // at most 20
    std::int32_t PixelHeight = 0;
    std::int32_t PixelWidth = 0;
    std::int32_t FlashValue = 0;
    int DetailLevel;

    // The first entry named `name` (A-Z compared without case): its index, or -1; its value text, or empty.
    virtual int IndexOfTag(std::string_view name) const;
    virtual std::string ValueOfTag(std::string_view name) const;

    // The summary lines, CR LF between them.
    std::string SummaryText() const;

    // Walks the directory at TIFF offset `offset` of `kind` (kMainDirectory or kGpsDirectory), depth-first
    // into its sub-directories. A failure of an entry ends this directory's walk and propagates to the
    // caller.
    void WalkDirectory(std::uint32_t offset, int kind);

  private:
    void WalkDirectoryAt(std::uint32_t offset, int kind, int depth);
    void WalkSubDirectory(std::uint32_t pointer_pos, int kind, int depth) noexcept;

    std::set<std::uint32_t> visited_directories_;
};

// The per-file object: created with a detail level and the regional settings (decimal separator, short date)
// that its texts use; loaded once; read; destroyed.
class ImageMetadata : public ByteReader {
  public:
    static constexpr std::size_t kMaxSegments = 20;
    static constexpr std::size_t kMaxTiffBytes = 256008;

    ImageMetadata(int detail_level, RegionalSettings regional);
    ~ImageMetadata();
    ImageMetadata(const ImageMetadata&) = delete;
    ImageMetadata& operator=(const ImageMetadata&) = delete;

    std::vector<JpegSegment> Segments;  // at most 20, in file order
    int DetailLevel;
    std::optional<std::size_t> ExifSeg;  // indices into Segments
    std::optional<std::size_t> IptcSeg;
    std::optional<std::size_t> CommentSeg;
    std::optional<std::size_t> JfifSeg;
    std::string SourcePath;  // Windows-1250
    LocalDateTime FileStamp;
    std::int32_t ByteSize = 0;
    std::string StatusText;
    std::unique_ptr<ExifData> ExifInfo;
    std::unique_ptr<IptcReader> IptcInfo;
    RegionalSettings Regional;

    int SegmentsHeld() const { return static_cast<int>(Segments.size()); }

    // True when the file holds an EXIF, an IPTC or a comment segment (a TIFF file: when it starts with a
    // byte-order mark). Never throws; StatusText tells what happened.
    bool LoadFromFile(const std::filesystem::path& path);
    // As LoadFromFile for an existing file named `file_name` (Windows-1250; its extension chooses JPEG or
    // TIFF) whose content is `bytes`; FileStamp stays cleared.
    bool LoadFromBytes(std::string_view bytes, std::string_view file_name);

    bool ExifFound() const { return ExifSeg.has_value(); }
    void Reset();

  private:
    bool LoadContent(ExifByteSource& source);
    bool ScanJpegSegments(ExifByteSource& source);
    bool LoadTiffData(ExifByteSource& source);
    bool ParseExifSegment();
    bool Registered() const { return ExifSeg || IptcSeg || CommentSeg; }
    ExifData& CreateExifInfo();
};

}  // namespace lumadrin
