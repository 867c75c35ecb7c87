#pragma once
// The widget edge of the system's texts: Windows-1250 bytes inside, UTF-16 in the widgets.
#include <QString>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/cp1250.h"

namespace lumadrin::ui {

QString FromCp1250(std::string_view cp1250);

// A message of the core (Windows-1250, a name in it escaped by NameForMessage) for a widget: the names as the
// disk spells them.
QString FromMessage(std::string_view cp1250_message);

// std::nullopt (and the character in *bad) when a character has no Windows-1250 byte.
std::optional<std::string> ToCp1250(const QString& text, Unmappable* bad = nullptr);

// A Czech literal of the program (UTF-8 in the source) for a widget.
inline QString Ui(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The message shown when a typed character cannot be held by the gallery's texts.
QString UnmappableMessage(char32_t character);

// A failure's message (Windows-1250) about the file or folder `path`, led by the path when the message does
// not name it already (a decoder's "Premature end of JPEG file").
QString MessageAbout(const std::filesystem::path& path, std::string_view message);

// File-system paths chosen in dialogs and paths shown in widgets.
std::filesystem::path PathFromQString(const QString& path);
QString PathToQString(const std::filesystem::path& path);

}  // namespace lumadrin::ui
