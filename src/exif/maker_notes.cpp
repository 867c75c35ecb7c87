#include "exif/maker_notes.h"

namespace lumadrin {

void TMakerNoteReader::Read(TImageInfo&, std::string_view, std::uint32_t) noexcept {}

}  // namespace lumadrin
