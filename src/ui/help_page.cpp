/*
 * Copies the help page from the program's built-in resources into a file a browser can open;
 * HelpPageFolder picks the folder and WriteHelpPage writes the page there.
 */
#include "ui/help_page.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "platform/text_file.h"
#include "ui/qt_text.h"

namespace lumadrin::ui {

std::filesystem::path HelpPageFolder() {
    // When no cache location is reported, the system's temporary folder is used instead.
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    return PathFromQString(cache.isEmpty() ? QDir::tempPath() : cache);
}

std::filesystem::path WriteHelpPage(const std::filesystem::path& folder) {
    QFile help(QStringLiteral(":/lumadrin/napoveda.html"));
    help.open(QIODevice::ReadOnly);
    const QByteArray html = help.readAll();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path page = folder / "napoveda.html";
    ReplaceFile(page, std::string_view(html.constData(), static_cast<std::size_t>(html.size())));
    return page;
}

}  // namespace lumadrin::ui
