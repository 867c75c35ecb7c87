#pragma once
// obrazekform: a source photo shown larger than a thumbnail, fitted into 640 x 480 and centred. Not modal;
// a click on the picture, Escape or the close button hides it; previewing another photo replaces the picture.
// Glossary: obrazek picture; Image1 the fitted picture.
#include <QWidget>
#include <filesystem>

class QTimer;

namespace lumadrin::ui {

class TDialogs;
class TFittedImage;

inline constexpr int kPreviewBoxWidth = 640;
inline constexpr int kPreviewBoxHeight = 480;
inline constexpr int kPreviewBoxTop = 25;

class Tobrazekform : public QWidget {
    Q_OBJECT
  public:
    Tobrazekform(TDialogs& dialogs, QWidget* parent);

    // Loads the photo into Image1 and shows the window. A photo that cannot be read or decoded is reported
    // by a message box (over the main window) and the window is not shown: false.
    // `upright`: turned as the gallery turns it (the main window's otocit switch).
    bool ShowPhoto(const std::filesystem::path& photo, bool upright);

    TFittedImage* Image1 = nullptr;

  public slots:
    void Image1Click();

  protected:
    // Escape closes (hides) the window, as a click on the picture does.
    void keyPressEvent(QKeyEvent* event) override;
    // A larger window shows the photo enlarged at once, and decoded again for its new size a moment after
    // the resizing stops.
    void resizeEvent(QResizeEvent* event) override;

  private:
    void Sharpen();

    TDialogs& dialogs_;
    QTimer* sharpen_ = nullptr;
    std::filesystem::path photo_;  // the photo shown
    bool upright_ = false;
};

}  // namespace lumadrin::ui
