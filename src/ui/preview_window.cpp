#include "ui/preview_window.h"

#include <QKeyEvent>
#include <QResizeEvent>
#include <QTimer>
#include <exception>

#include "ui/anchor_layout.h"
#include "ui/dialogs.h"
#include "ui/fitted_image.h"
#include "ui/jpeg_reasons.h"
#include "ui/qt_text.h"
#include "ui/screen_fit.h"

namespace lumadrin::ui {

Tobrazekform::Tobrazekform(TDialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      dialogs_(dialogs) {
    setObjectName(QStringLiteral("obrazekform"));
    setAttribute(Qt::WA_WindowPropagation);  // the main window's font
    setWindowTitle(Ui("orientační náhled:"));
    setFocusPolicy(Qt::StrongFocus);
    // The picture box and the strip above it. The box takes what the window gains or loses; the picture is
    // fitted into whatever box there is.
    const QSize designed(kPreviewBoxWidth, kPreviewBoxTop + kPreviewBoxHeight);
    auto* layout = new TAnchorLayout(this, designed, QSize(kPreviewBoxWidth - 160, kPreviewBoxHeight - 120));
    Image1 = new TFittedImage(this);
    layout->Put(Image1, {0, kPreviewBoxTop, kPreviewBoxWidth, kPreviewBoxHeight}, kGrows);
    Image1->setCursor(Qt::PointingHandCursor);
    Image1->setToolTip(Ui("Zavřít"));
    connect(Image1, &TFittedImage::Clicked, this, &Tobrazekform::Image1Click);
    sharpen_ = new QTimer(this);
    sharpen_->setSingleShot(true);
    sharpen_->setInterval(200);
    connect(sharpen_, &QTimer::timeout, this, &Tobrazekform::Sharpen);
    FitToScreen(this, designed);
}

bool Tobrazekform::ShowPhoto(const std::filesystem::path& photo, bool upright) {
    try {
        Image1->SetPicture(LoadPreviewPicture(photo, Image1->size(), upright));
    } catch (const std::exception& e) {
        dialogs_.Error(parentWidget(), WithCzechJpegReasons(MessageAbout(photo, e.what())));
        return false;
    }
    photo_ = photo;
    upright_ = upright;
    setWindowTitle(Ui("orientační náhled:") + QLatin1Char(' ') + PathToQString(photo.filename()));
    show();
    raise();
    // Escape and the other keys reach it at once, without a click or Alt+Tab first.
    activateWindow();
    setFocus(Qt::OtherFocusReason);
    return true;
}

void Tobrazekform::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!photo_.empty()) sharpen_->start();
}

void Tobrazekform::Sharpen() {
    if (Image1->ImageSize().width() >= Image1->PictureRect().width()) return;
    try {
        Image1->SetPicture(LoadPreviewPicture(photo_, Image1->size(), upright_));
    } catch (const std::exception&) {
        // Read a moment ago; gone or changed since, the picture shown stays as it is.
    }
}

void Tobrazekform::Image1Click() {
    close();
}

void Tobrazekform::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace lumadrin::ui
