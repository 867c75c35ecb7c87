#pragma once
// The IPTC reader beside the EXIF reader. The system only creates it for the first APP13 segment and never
// asks it to parse, so it merely keeps the segment it was made for.
#include <string>
#include <utility>

namespace lumadrin {

class IptcReader {
  public:
    explicit IptcReader(std::string segment_bytes) : segment_bytes_(std::move(segment_bytes)) {}
    const std::string& SegmentBytes() const { return segment_bytes_; }

  private:
    std::string segment_bytes_;
};

}  // namespace lumadrin
