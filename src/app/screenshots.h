#pragma once
// Pictures of the program's windows with real content, for the documentation (the hidden options
// "--screenshot FILE" and "--screenshot-windows FOLDER CAPTIONS", "--screenshot-built FILE TARGET" of
// lumadrin, used by tools/screenshot).
#include <QString>
#include <filesystem>

namespace lumadrin::ui {
class TForm1;
class TProgramWindows;
}  // namespace lumadrin::ui

namespace lumadrin::app {

// Goes the road of a gallery in the windows, starting in the working folder: the source picker (confirmed),
// the target picker one level up, the captions editor with `captions` loaded and a photo previewed, the
// preview of the first photo and the about window; saves each as a PNG into `folder`. False when a picture
// could not be saved.
bool SaveWindowScreenshots(ui::TForm1& form, ui::TProgramWindows& windows, const QString& folder,
                           const std::filesystem::path& captions);

// Builds a gallery of the photos of the working folder into `target` (made when missing) as "Vytvořit
// galerii" does, without opening it in the browser: the window then shows how the run ended.
void BuildForScreenshot(ui::TForm1& form, const std::filesystem::path& target);

}  // namespace lumadrin::app
