#pragma once
// The windows the main window opens besides its own dialogs: the two folder pickers, the captions editor, the
// preview and the about window. They are created after the main window and attach to it through this
// interface.
#include <filesystem>

namespace lumadrin::ui {

class TCompanionWindows {
  public:
    virtual ~TCompanionWindows() = default;
    virtual void ShowSourcePicker() = 0;    // not modal
    virtual void ShowTargetPicker() = 0;    // not modal
    virtual void ShowCaptionsEditor() = 0;  // modal
    virtual void ShowAbout() = 0;           // not modal
    // Loads the photo and shows it without making the preview modal (a message box when it cannot be read).
    virtual void ShowPreview(const std::filesystem::path& photo) = 0;
};

}  // namespace lumadrin::ui
