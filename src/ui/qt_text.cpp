/*
 * Converts between the core's Windows-1250 byte strings and QStrings, and between file-system
 * paths and QStrings through Qt's local file-name encoding.
 */
#include "ui/qt_text.h"

#include <QFile>

#include "platform/message_text.h"

namespace lumadrin::ui {

QString FromCp1250(std::string_view cp1250) {
    return QString::fromStdU16String(Cp1250ToUtf16(cp1250));
}

QString FromMessage(std::string_view cp1250_message) {
    return QString::fromStdU16String(MessageToUtf16(cp1250_message));
}

std::optional<std::string> ToCp1250(const QString& text, Unmappable* bad) {
    return Utf16ToCp1250(text.toStdU16String(), bad);
}

QString UnmappableMessage(char32_t character) {
    return Ui("Znak %1 nelze zapsat: texty galerie jsou v kódování Windows-1250, které jej neobsahuje.")
        .arg(QString::fromStdString(DescribeCharacter(character)));
}

std::filesystem::path PathFromQString(const QString& path) {
    // encodeName gives the name's bytes in the local 8-bit encoding, which become the path's
    // bytes.
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

QString PathToQString(const std::filesystem::path& path) {
    return QFile::decodeName(path.native().c_str());
}

QString MessageAbout(const std::filesystem::path& path, std::string_view message) {
    const QString text = FromCp1250(message);
    const QString shown = PathToQString(path);
    // A message that already names the path is kept as it is. Otherwise the path leads:
    // "/fotky/a.jpg: Premature end of JPEG file".
    if (text.contains(shown)) return text;
    return shown + QStringLiteral(": ") + text;
}

}  // namespace lumadrin::ui
