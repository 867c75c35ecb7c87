/*
 * Drives the live main window and the program's other windows through real steps and grabs each
 * one as a PNG picture. SaveWindowScreenshots opens the windows one after another, saving each and
 * then confirming or hiding it before the next. BuildForScreenshot fills in the main window's
 * settings and folders, then starts a build as the window's button does.
 */
#include "app/screenshots.h"

#include <QApplication>
#include <QDir>
#include <QWidget>

#include "builder/caption_table.h"
#include "ui/about_window.h"
#include "ui/captions_editor.h"
#include "ui/folder_picker.h"
#include "ui/main_window.h"
#include "ui/preview_window.h"
#include "ui/program_windows.h"
#include "ui/qt_text.h"

namespace lumadrin::app {
namespace {

bool Save(QWidget* window, const QString& folder, const char* name) {
    // Pending events are handled first, so the window has laid out and painted its new content
    // before it is grabbed.
    QApplication::processEvents();
    return window->grab().save(QDir(folder).filePath(QString::fromLatin1(name)), "PNG");
}

}  // namespace

bool SaveWindowScreenshots(ui::TForm1& form, ui::TProgramWindows& windows, const QString& folder,
                           const std::filesystem::path& captions) {
    // Each save is and-ed into the result, so a single failure makes the result false while the
    // remaining pictures are still taken.
    bool saved = true;
    windows.ShowSourcePicker();
    saved &= Save(windows.cestaform, folder, "source-picker.png");
    windows.cestaform->potvrditb1Click();

    windows.ShowTargetPicker();
    windows.cestadirform->OpenFolder(windows.cestadirform->Folder().parent_path());
    saved &= Save(windows.cestadirform, folder, "target-picker.png");
    windows.cestadirform->hide();

    LoadCaptionList(captions, form.Captions());
    form.CaptionsKeptInFile();  // a file holds them: closing asks nothing
    windows.seznamform->show();  // not exec(): the pictures are taken from here
    windows.seznamform->vl1->setCurrentCell(1, 1);
    saved &= Save(windows.seznamform, folder, "captions-editor.png");
    windows.seznamform->hide();

    // With an empty source list, the preview window is grabbed as it stands, with no photo shown.
    if (!form.SourceList().empty()) windows.ShowPreview(form.SourceList().PathOf(0));
    saved &= Save(windows.obrazekform, folder, "preview.png");
    windows.obrazekform->hide();

    windows.ShowAbout();
    saved &= Save(windows.oprogramuf, folder, "about.png");
    windows.oprogramuf->hide();
    return saved;
}

void BuildForScreenshot(ui::TForm1& form, const std::filesystem::path& target) {
    std::error_code ec;
    // Errors go into ec and are not checked, so a target that cannot be made does not stop the
    // call here.
    std::filesystem::create_directories(target, ec);
    GallerySettings settings = form.Settings();
    settings.otevrit = false;
    form.PutSettings(settings);
    const auto text = [](const std::filesystem::path& path) {
        // When ToCp1250 gives no value, the folder is passed to the form as an empty string.
        return ui::ToCp1250(ui::PathToQString(path)).value_or(std::string());
    };
    form.TakeSourceFolder(text(std::filesystem::current_path(ec)));
    form.TakeTargetFolder(text(target));
    form.vytvoritgaleriibClick();
}

}  // namespace lumadrin::app
