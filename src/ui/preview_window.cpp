#include "ui/preview_window.h"

#include <QScreen>
#include <exception>

#include "ui/dialogs.h"
#include "ui/fitted_image.h"
#include "ui/qt_text.h"

namespace lumadrin::ui {

Tobrazekform::Tobrazekform(TDialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      dialogs_(dialogs) {
    setObjectName(QStringLiteral("obrazekform"));
    setAttribute(Qt::WA_WindowPropagation);  // the main window's font
    setWindowTitle(Ui("orientační náhled:"));
    // The window's size follows its contents: the picture box and the strip above it.
    setFixedSize(kPreviewBoxWidth, kPreviewBoxTop + kPreviewBoxHeight);
    Image1 = new TFittedImage(this);
    Image1->setGeometry(0, kPreviewBoxTop, kPreviewBoxWidth, kPreviewBoxHeight);
    Image1->setCursor(Qt::PointingHandCursor);
    Image1->setToolTip(Ui("Zavřít"));
    connect(Image1, &TFittedImage::Clicked, this, &Tobrazekform::Image1Click);
    if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
}

bool Tobrazekform::ShowPhoto(const std::filesystem::path& photo, bool upright) {
    try {
        Image1->SetPicture(LoadPreviewPicture(photo, Image1->size(), upright));
    } catch (const std::exception& e) {
        dialogs_.Error(parentWidget(), FromCp1250(e.what()));
        return false;
    }
    show();
    raise();
    return true;
}

void Tobrazekform::Image1Click() {
    close();
}

}  // namespace lumadrin::ui
