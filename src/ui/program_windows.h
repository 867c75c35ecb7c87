#pragma once
// The windows the main window opens, created right after it in the order of the design (source picker,
// target picker, about, preview, captions editor) and attached to it. They are the main window's children:
// hidden until asked for, closed only by hiding, and gone with it. This object must not outlive the main
// window.
// Glossary: cestaform source picker, cestadirform target picker, oprogramuf about window, obrazekform
// preview, seznamform captions editor.
#include <filesystem>

#include "ui/companion_windows.h"

namespace lumadrin::ui {

class TDialogs;
class TForm1;
class Tcestadirform;
class Tcestaform;
class Tobrazekform;
class Toprogramuf;
class Tseznamform;

class TProgramWindows final : public TCompanionWindows {
  public:
    TProgramWindows(TForm1& form, TDialogs& dialogs);
    ~TProgramWindows() override;
    TProgramWindows(const TProgramWindows&) = delete;
    TProgramWindows& operator=(const TProgramWindows&) = delete;

    void ShowSourcePicker() override;
    void ShowTargetPicker() override;
    void ShowCaptionsEditor() override;
    void ShowAbout() override;
    void ShowPreview(const std::filesystem::path& photo) override;

    Tcestaform* const cestaform;
    Tcestadirform* const cestadirform;
    Toprogramuf* const oprogramuf;
    Tobrazekform* const obrazekform;
    Tseznamform* const seznamform;

  private:
    TForm1& form_;
};

}  // namespace lumadrin::ui
