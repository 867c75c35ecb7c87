/*
 * Creates the companion windows of the main window and registers itself with it through
 * SetCompanions until destroyed. Each Show method opens one window: the pickers start at the text
 * of the matching field, the captions editor runs modally, and the others are shown without
 * blocking.
 */
#include "ui/program_windows.h"

#include "ui/about_window.h"
#include "ui/captions_editor.h"
#include "ui/focus_return.h"
#include "ui/folder_picker.h"
#include "ui/main_window.h"
#include "ui/preview_window.h"

namespace lumadrin::ui {
namespace {

// raise and activateWindow bring a window that is already open but behind others to the front,
// with keyboard focus.
void ShowNotModal(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace

TProgramWindows::TProgramWindows(TForm1& form, TDialogs& dialogs)
    : cestaform(new Tcestaform(form, dialogs)),
      cestadirform(new Tcestadirform(form, dialogs)),
      oprogramuf(new Toprogramuf(dialogs, &form)),
      obrazekform(new Tobrazekform(dialogs, &form)),
      seznamform(new Tseznamform(form, dialogs)),
      form_(form) {
    form_.SetCompanions(this);
    // seznamform is not in this list; its modal exec is wrapped in a TFocusReturn instead.
    for (QWidget* window : std::initializer_list<QWidget*>{cestaform, cestadirform, oprogramuf, obrazekform})
        ReturnFocusWhenHidden(window);
}

TProgramWindows::~TProgramWindows() {
    // The main window must not keep a pointer to companions that are gone.
    form_.SetCompanions(nullptr);
}

void TProgramWindows::ShowSourcePicker() {
    cestaform->ShowAt(form_.SourceFieldText());
    ShowNotModal(cestaform);
}

void TProgramWindows::ShowTargetPicker() {
    cestadirform->ShowAt(form_.TargetFieldText());
    ShowNotModal(cestadirform);
}

void TProgramWindows::ShowCaptionsEditor() {
    const TFocusReturn focus_return;
    seznamform->exec();
}

void TProgramWindows::ShowAbout() {
    ShowNotModal(oprogramuf);
}

void TProgramWindows::ShowPreview(const std::filesystem::path& photo) {
    // The preview turns the photo upright only when the main window's setting says so.
    obrazekform->ShowPhoto(photo, form_.TurnsPhotosUpright());
}

}  // namespace lumadrin::ui
