#pragma once
// The reasons libjpeg gives for a photo it cannot read, in Czech: the messages users meet (a photo cut short,
// corrupt data, no JPEG at all, a colour space or a kind of JPEG the library does not handle, ...). The
// library's own text stays at hand for whoever needs it (a message box's details).
#include <QString>

namespace lumadrin::ui {

// The Czech reason for a libjpeg message; an empty string when the message is none of the table's.
QString CzechJpegReason(const QString& libjpeg_message);

// `text` with every libjpeg message of the table that it holds, one a line ("name: message"), told in
// Czech; `originals` gets the lines as they were, for the details.
QString WithCzechJpegReasons(const QString& text, QString* originals = nullptr);

}  // namespace lumadrin::ui
