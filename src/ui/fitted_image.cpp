/*
 * Fits a picture into a box by PlaceInBox's rule and prepares a photo for that box: decoded at a
 * reduced scale, then scaled once to the fitted size. The widget paints its stored picture at the
 * rectangle computed from its current size, so a resized box rescales while painting.
 */
#include "ui/fitted_image.h"

#include <QMouseEvent>
#include <QPainter>

#include "builder/preview_decode.h"

namespace lumadrin::ui {

QRect FitPicture(QSize picture, QSize box) {
    const BoxPlacement placed = PlaceInBox(picture.width(), picture.height(), box.width(), box.height());
    return {placed.left, placed.top, placed.width, placed.height};
}

PreviewPicture LoadPreviewPicture(const std::filesystem::path& photo, QSize box, bool upright) {
    const BoxPicture decoded = DecodeForBox(photo, box.width(), box.height(), upright);
    const QSize size(decoded.photo_width, decoded.photo_height);
    // A view of the decoded rows; scaling makes the picture's own copy.
    const QImage rows(decoded.rgb.data(), decoded.width, decoded.height, qsizetype{decoded.width} * 3,
                      QImage::Format_RGB888);
    // The target comes from the photo's own size, so proportions are already kept and the decoded
    // rows are stretched to exactly that size.
    return {rows.scaled(FitPicture(size, box).size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation), size};
}

TFittedImage::TFittedImage(QWidget* parent) : QWidget(parent) {}

void TFittedImage::SetPicture(PreviewPicture picture) {
    picture_ = std::move(picture);
    update();
}

void TFittedImage::paintEvent(QPaintEvent*) {
    if (picture_.image.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(PictureRect(), picture_.image);
}

void TFittedImage::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    // A press that is dragged out of the box before release does not count as a click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit Clicked();
}

}  // namespace lumadrin::ui
