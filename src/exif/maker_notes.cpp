/*
 * Provides the maker-note hook as an empty function, so maker entries pass unread.
 */
#include "exif/maker_notes.h"

namespace lumadrin {

void MakerNoteReader::Read(ExifData&, std::string_view, std::uint32_t) noexcept {}

}  // namespace lumadrin
