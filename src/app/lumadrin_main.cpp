// lumadrin: the desktop program.
#include <QApplication>
#include <QIcon>
#include <QScreen>
#include <QTimer>
#include <QTranslator>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/screenshots.h"
#include "platform/settings_folder.h"
#include "platform/version.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"
#include "ui/program_windows.h"
#include "ui/qt_text.h"

namespace {

// The values of a hidden option ("--screenshot FILE", "--screenshot-screen FILE", "--screenshot-windows
// FOLDER CAPTIONS", "--screenshot-built FILE TARGET"), used by tools/screenshot: the pictures (the main
// window, the whole screen with it, the other windows, the main window after a build into TARGET) are saved
// once the main window is shown, and the program closes.
QStringList HiddenOption(int argc, char** argv, const char* name, int values) {
    for (int i = 1; i + values < argc; ++i) {
        if (std::strcmp(argv[i], name) != 0) continue;
        QStringList found;
        for (int v = 1; v <= values; ++v) found << QString::fromLocal8Bit(argv[i + v]);
        return found;
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    // Answered before Qt starts, so that it needs no display and opens no window.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") != 0) continue;
        std::printf("lumadrin %s\n", lumadrin::kProgramVersion);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }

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
    // The other windows, created after the main window and attached to it.
    lumadrin::ui::TProgramWindows windows(form, dialogs);
    form.show();

    const QStringList main_picture = HiddenOption(argc, argv, "--screenshot", 1);
    const QStringList screen_picture = HiddenOption(argc, argv, "--screenshot-screen", 1);
    const QStringList window_pictures = HiddenOption(argc, argv, "--screenshot-windows", 2);
    const QStringList built_picture = HiddenOption(argc, argv, "--screenshot-built", 2);
    if (!main_picture.isEmpty() || !screen_picture.isEmpty() || !window_pictures.isEmpty() ||
        !built_picture.isEmpty()) {
        QTimer::singleShot(500, &form, [&] {
            bool saved = true;
            if (!built_picture.isEmpty()) {
                lumadrin::app::BuildForScreenshot(form, lumadrin::ui::PathFromQString(built_picture[1]));
                QApplication::processEvents();
                saved &= form.grab().save(built_picture[0], "PNG");
            }
            if (!main_picture.isEmpty()) saved &= form.grab().save(main_picture[0], "PNG");
            if (!screen_picture.isEmpty())
                saved &= form.screen()->grabWindow(0).save(screen_picture[0], "PNG");
            if (!window_pictures.isEmpty()) {
                saved &= lumadrin::app::SaveWindowScreenshots(
                    form, windows, window_pictures[0], lumadrin::ui::PathFromQString(window_pictures[1]));
            }
            form.close();
            if (!saved) QCoreApplication::exit(1);
        });
    }
    return app.exec();
}
