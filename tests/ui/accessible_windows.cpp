// Every window of the program shown at once, with photos, for what a screen reader sees of them (the AT-SPI
// test, accessibility_tree.py): the main window at both widths, the two pickers, the captions editor, the
// preview and the about window. Prints "ready" once they are on the screen and ends when its standard input
// closes.
#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

#include "ui/about_window.h"
#include "ui/captions_editor.h"
#include "ui/folder_picker.h"
#include "ui/preview_window.h"
#include "window_fixture.h"

using lumadrin::testing::WindowUnderTest;
using lumadrin::testing::WritePhoto;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    WindowUnderTest narrow(false);
    narrow->show();
    WindowUnderTest wide(true);
    lumadrin::ui::TProgramWindows windows(*wide, wide.dialogs);
    const auto photos = wide.photos.path() / "fotky";
    std::filesystem::create_directories(photos);
    for (const char* name : {"kostel.jpg", "les.jpg", "řeka.jpg"}) WritePhoto(photos / name);
    wide->show();
    windows.cestaform->OpenFolder(photos);
    windows.cestaform->potvrditb1Click();
    windows.ShowSourcePicker();
    windows.ShowTargetPicker();
    windows.seznamform->show();  // not exec(): the test reads every window at once
    windows.ShowPreview(photos / "kostel.jpg");
    windows.ShowAbout();

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char byte = 0;
        if (read(STDIN_FILENO, &byte, 1) <= 0) QApplication::quit();
    });
    // "ready" once the event loop runs, every window shown and exposed by then.
    QTimer::singleShot(0, [] {
        std::puts("ready");
        std::fflush(stdout);
    });
    return QApplication::exec();
}
