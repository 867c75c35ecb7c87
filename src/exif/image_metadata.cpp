// ImageMetadata: the file facts, the JPEG segment scan and the TIFF read.
#include "exif/image_metadata.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <system_error>

#include "platform/ascii.h"
#include "platform/cp1250.h"
#include "platform/regular_file.h"

namespace lumadrin {

class ExifByteSource {
  public:
    virtual ~ExifByteSource() = default;
    // Up to `count` bytes; fewer at the end of the data or on a read error.
    virtual std::size_t Read(char* into, std::size_t count) = 0;
    bool ReadByte(unsigned char& byte) {
        char c = 0;
        if (Read(&c, 1) != 1) return false;
        byte = static_cast<unsigned char>(c);
        return true;
    }
};

namespace {

constexpr unsigned char kPrefix = 0xFF, kSoi = 0xD8, kEoi = 0xD9, kSos = 0xDA;
constexpr unsigned char kApp0 = 0xE0, kApp1 = 0xE1, kApp13 = 0xED, kCom = 0xFE;
constexpr std::size_t kFifthSegment = 5;
constexpr std::size_t kExifSegmentsAllowed = 6;  // an APP1 is taken while fewer than six segments are held
constexpr std::size_t kTiffStart = 8;            // in SegBytes: length, "Exif", 0, one more byte
constexpr std::size_t kTiffHeaderSize = 8;       // byte-order mark, two bytes, IFD0 offset

// The file is read through stdio's buffer, so the byte-wise marker scan costs no system call per byte.
class FileSource : public ExifByteSource {
  public:
    explicit FileSource(const std::filesystem::path& path) {
        int error = 0;
        file_ = OpenRegularFileForReading(path, error);
    }
    std::size_t Read(char* into, std::size_t count) override {
        return file_ ? std::fread(into, 1, count, file_.get()) : 0;
    }

  private:
    FileHandle file_;
};

class BufferSource : public ExifByteSource {
  public:
    explicit BufferSource(std::string_view bytes) : rest_(bytes) {}
    std::size_t Read(char* into, std::size_t count) override {
        std::size_t n = std::min(count, rest_.size());
        rest_.copy(into, n);
        rest_.remove_prefix(n);
        return n;
    }

  private:
    std::string_view rest_;
};

// The extension with its dot, A-Z lower-cased, from the last "." of the name part.
std::string ExtensionOf(std::string_view path) {
    auto name_start = path.find_last_of('/');
    std::string_view name = name_start == std::string_view::npos ? path : path.substr(name_start + 1);
    auto dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string() : AsciiLowerCase(name.substr(dot));
}

LocalDateTime LocalWriteTime(const std::filesystem::path& path) {
    std::error_code ec;
    auto stamp = std::filesystem::last_write_time(path, ec);
    if (ec) return {};
    const std::time_t t = std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(
            std::chrono::file_clock::to_sys(stamp)));
    std::tm local{};
    if (!localtime_r(&t, &local)) return {};
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

}  // namespace

ImageMetadata::ImageMetadata(int detail_level, RegionalSettings regional)
    : DetailLevel(detail_level), Regional(std::move(regional)) {
    Reset();
}

ImageMetadata::~ImageMetadata() = default;

void ImageMetadata::Reset() {
    Segments.clear();
    ExifSeg.reset();
    IptcSeg.reset();
    CommentSeg.reset();
    JfifSeg.reset();
    SourcePath.clear();
    FileStamp = {};
    ByteSize = 0;
    StatusText.clear();
    ExifInfo.reset();
    IptcInfo.reset();
    BigEndian = false;
}

bool ImageMetadata::LoadFromFile(const std::filesystem::path& path) {
    Reset();
    // Only a regular file is read: a pipe or device named like a photo would block or never end.
    if (KindOfFile(path) != FileKind::Regular) return false;
    std::error_code ec;
    SourcePath = Utf8ToCp1250Lossy(path.string());
    FileStamp = LocalWriteTime(path);
    auto size = std::filesystem::file_size(path, ec);
    ByteSize = ec ? 0 : static_cast<std::int32_t>(static_cast<std::uint32_t>(size));
    FileSource source(path);
    return LoadContent(source);
}

bool ImageMetadata::LoadFromBytes(std::string_view bytes, std::string_view file_name) {
    Reset();
    SourcePath = file_name;
    ByteSize = static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes.size()));
    BufferSource source(bytes);
    return LoadContent(source);
}

bool ImageMetadata::LoadContent(ExifByteSource& source) {
    try {
        StatusText = "Not an EXIF file";
        const std::string extension = ExtensionOf(SourcePath);
        bool found = false;
        if (extension == ".jpg" || extension == ".jpeg" || extension == ".jpe")
            found = ScanJpegSegments(source);
        else if (extension == ".tif" || extension == ".tiff" || extension == ".nef")
            found = LoadTiffData(source);
        if (!found) return false;
        StatusText = "<none>";
        return true;
    } catch (const std::exception&) {
        StatusText = "Illegal Exif construction";
        return false;
    }
}

ExifData& ImageMetadata::CreateExifInfo() {
    ExifInfo = std::make_unique<ExifData>(*this, DetailLevel);
    return *ExifInfo;
}

bool ImageMetadata::ScanJpegSegments(ExifByteSource& source) {
    unsigned char first = 0, second = 0;
    if (!source.ReadByte(first) || !source.ReadByte(second) || first != kPrefix || second != kSoi)
        return false;
    try {
        while (Segments.size() < kMaxSegments) {
            // A file that ends before SOS or EOI, and a length that cannot cover itself, end the scan with
            // what was registered so far.
            unsigned char marker = kPrefix;
            do {
                if (!source.ReadByte(marker)) return Registered();
            } while (marker == kPrefix);
            unsigned char high = 0, low = 0;
            if (!source.ReadByte(high) || !source.ReadByte(low)) return Registered();
            const int length = high << 8 | low;
            if (length < 2) return Registered();

            JpegSegment segment;
            segment.Marker = marker;
            segment.SegLength = length;
            segment.SegBytes.resize(static_cast<std::size_t>(length));
            segment.SegBytes[0] = static_cast<char>(high);
            segment.SegBytes[1] = static_cast<char>(low);
            const auto payload = static_cast<std::size_t>(length - 2);
            const std::size_t got = source.Read(segment.SegBytes.data() + 2, payload);
            segment.SegBytes.resize(2 + got);
            Segments.push_back(std::move(segment));
            if (got != payload) continue;  // the next marker read meets the end of the file

            const std::size_t index = Segments.size() - 1;
            if (Segments.size() == kFifthSegment && !Registered()) return false;
            switch (marker) {
                case kEoi:
                case kSos:
                    return Registered();  // the compressed image data is never read
                case kApp0:
                    JfifSeg = index;
                    break;
                case kApp1:
                    if (Segments.size() < kExifSegmentsAllowed && !ExifSeg) {
                        ExifSeg = index;
                        CreateExifInfo();
                        if (!ParseExifSegment()) return Registered();
                    } else {
                        Segments.pop_back();
                    }
                    break;
                case kApp13:
                    if (!IptcSeg) {
                        IptcSeg = index;
                        IptcInfo = std::make_unique<IptcReader>(Segments[index].SegBytes);
                    }
                    break;
                case kCom:
                    CommentSeg = index;
                    break;
                default:
                    break;
            }
        }
    } catch (const Failure&) {
        return false;  // a failure in IFD0 ends the scan
    }
    return Registered();
}

// False when the segment is too short for its headers: the scan then ends, ExifInfo stays empty.
bool ImageMetadata::ParseExifSegment() {
    const std::string& segment = Segments[*ExifSeg].SegBytes;
    if (segment.size() < kTiffStart + kTiffHeaderSize) return false;
    if (segment.compare(2, 5, std::string_view("Exif\0", 5)) != 0) {
        StatusText = "Incorrect Exif header";
        return true;
    }
    const std::string_view mark = std::string_view(segment).substr(kTiffStart, 2);
    if (mark != "II" && mark != "MM") {
        StatusText = "Invalid Exif alignment marker";
        return true;
    }
    ExifData& info = *ExifInfo;
    BigEndian = info.BigEndian = mark == "MM";
    info.Bytes = segment.substr(kTiffStart);
    std::uint32_t ifd0 = info.Read32(4);
    info.WalkDirectory(ifd0 == 0 ? 8 : ifd0, kMainDirectory);
    return true;
}

bool ImageMetadata::LoadTiffData(ExifByteSource& source) {
    std::string data;
    char chunk[4096];
    while (data.size() < kMaxTiffBytes) {  // grown as read: most TIFF data is far below the limit
        const std::size_t wanted = std::min(sizeof chunk, kMaxTiffBytes - data.size());
        const std::size_t got = source.Read(chunk, wanted);
        data.append(chunk, got);
        if (got < wanted) break;
    }
    if (data.size() < 2) return false;
    const std::string_view mark = std::string_view(data).substr(0, 2);
    if (mark != "II" && mark != "MM") return false;

    JpegSegment segment;
    segment.Marker = kApp1;
    segment.SegLength = static_cast<int>(data.size());
    segment.SegBytes = data;  // for a TIFF file: the TIFF data itself
    Segments.push_back(std::move(segment));
    ExifSeg = 0;
    ExifData& info = CreateExifInfo();
    BigEndian = info.BigEndian = mark == "MM";
    info.Bytes = std::move(data);
    info.WalkDirectory(8, kMainDirectory);
    return true;
}

}  // namespace lumadrin
