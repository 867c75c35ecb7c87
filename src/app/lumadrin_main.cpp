// lumadrin: the desktop program.
#include <QApplication>
#include <QIcon>
#include <QTimer>
#include <QTranslator>
#include <cstring>
#include <string>

#include "platform/settings_folder.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"

namespace {

// The value of a hidden option "--screenshot FILE": the main window is saved as a picture once shown, and the
// program closes (used by tools/screenshot).
QString ScreenshotFile(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--screenshot") == 0) return QString::fromLocal8Bit(argv[i + 1]);
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);  // takes away Qt's own options, so that "php" is judged on what remains
    app.setWindowIcon(QIcon(QStringLiteral(":/lumadrin/lumadrin.png")));

    // Standard buttons and dialogs in Czech, as the rest of the interface.
    QTranslator qt_translator;
    lumadrin::ui::InstallCzechQtTexts(qt_translator);

    lumadrin::ui::TQtDialogs dialogs;
    lumadrin::ui::TStartup startup;
    startup.php_argument = lumadrin::ui::FirstArgumentIsPhp(argc, argv);
    startup.settings_folder = lumadrin::ProgramSettingsFolder();
    lumadrin::ui::TForm1 form(startup, dialogs);
    // Closing the main window ends the program, whatever other windows are open.
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(&form, &lumadrin::ui::TForm1::Closed, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    form.show();

    if (const QString file = ScreenshotFile(argc, argv); !file.isEmpty()) {
        QTimer::singleShot(500, &form, [&form, file] {
            const bool saved = form.grab().save(file, "PNG");
            form.close();
            if (!saved) QCoreApplication::exit(1);
        });
    }
    return app.exec();
}
