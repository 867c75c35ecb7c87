#include "ui/help_page.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QStringList>
#include <QTextDocument>

#include "platform/text_file.h"
#include "ui/qt_text.h"

namespace lumadrin::ui {

QString HelpPageHtml(const QString& readme) {
    const QStringList lines = readme.split(QLatin1Char('\n'));
    QStringList section;
    bool inside = false;
    for (const QString& line : lines) {
        if (line.startsWith(QStringLiteral("## "))) {
            if (inside) break;
            inside = line.trimmed() == QStringLiteral("## Desktop program");
        }
        // The pictures live beside the README, not beside the page.
        if (inside && !line.startsWith(QStringLiteral("!["))) section << line;
    }
    QTextDocument page;
    page.setMarkdown(section.join(QLatin1Char('\n')));
    page.setMetaInformation(QTextDocument::DocumentTitle, Ui("Lumadrin – nápověda"));
    return page.toHtml();
}

std::filesystem::path HelpPageFolder() {
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    return PathFromQString(cache.isEmpty() ? QDir::tempPath() : cache);
}

std::filesystem::path WriteHelpPage(const std::filesystem::path& folder) {
    QFile readme(QStringLiteral(":/lumadrin/README.md"));
    readme.open(QIODevice::ReadOnly);
    const QByteArray html = HelpPageHtml(QString::fromUtf8(readme.readAll())).toUtf8();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path page = folder / "napoveda.html";
    ReplaceFile(page, std::string_view(html.constData(), static_cast<std::size_t>(html.size())));
    return page;
}

}  // namespace lumadrin::ui
