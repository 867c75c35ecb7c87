#pragma once
// A photo shown in a fixed box: scaled to fit, proportions kept, centred; small photos are enlarged the same
// way. Used by the preview window and the captions editor.
#include <QImage>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <filesystem>

namespace lumadrin::ui {

// Where a picture of `picture` size lands in `box` (the rule of PlaceInBox). Empty for an empty picture.
QRect FitPicture(QSize picture, QSize box);

// A source photo made ready for a box: `image` is already at the fitted size; `size` is the photo's own.
struct PreviewPicture {
    QImage image;
    QSize size;
};

// Decodes `photo` for showing in `box` as the build reads it, at a reduced scale that still covers the fitted
// size (DecodeForBox), and scales it to that size. Throws Failure (the build's message for the same file)
// when the file cannot be opened or decoded.
PreviewPicture LoadPreviewPicture(const std::filesystem::path& photo, QSize box, bool upright = false);

// The box itself: paints its picture at FitPicture of the picture's own size.
class TFittedImage : public QWidget {
    Q_OBJECT
  public:
    explicit TFittedImage(QWidget* parent);
    void SetPicture(PreviewPicture picture);
    QSize PictureSize() const { return picture_.size; }
    // The size of the picture as decoded and scaled for the box it was loaded for.
    QSize ImageSize() const { return picture_.image.size(); }
    // Where the picture is painted, in the box's coordinates.
    QRect PictureRect() const { return FitPicture(picture_.size, size()); }

  signals:
    void Clicked();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    PreviewPicture picture_;
};

}  // namespace lumadrin::ui
