#pragma once
// Names in messages. A message is Windows-1250 text, but the file or folder it tells of may have a name that
// Windows-1250 cannot hold, or one that is no UTF-8 at all. Such a name goes into the message with each
// character Windows-1250 lacks escaped, and the edges that show messages turn the escapes back: the user
// reads the name as the disk spells it, not a row of '?'.
//
// An escape is the byte 0x81 (one that Windows-1250 leaves undefined, so no text of the program has it), the
// character's code point in hex and ';' ("\x81" "65E5;" for U+65E5); a byte that is no UTF-8 is "\x81" "x",
// two hex digits and ';'. A name's own U+0081 is escaped as well, so that a message made here reads back
// exactly.
#include <string>
#include <string_view>

namespace lumadrin {

// A file-system name (UTF-8, or any bytes) as a message shows it (Windows-1250 with escapes).
std::string NameForMessage(std::string_view name);

// A message for the terminal: UTF-8, a byte that was no UTF-8 printed as it was (the file system's byte).
std::string MessageToUtf8(std::string_view cp1250_message);

// A message for the windows: UTF-16, a byte that was no UTF-8 shown as U+FFFD.
std::u16string MessageToUtf16(std::string_view cp1250_message);

}  // namespace lumadrin
