#include "ui/screen_fit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace lumadrin::ui {

QMargins FrameAllowance(const QScreen& screen) {
    const qreal ratio = screen.devicePixelRatio() > 0 ? screen.devicePixelRatio() : 1.0;
    const auto logical = [ratio](int device) { return static_cast<int>(std::ceil(device / ratio)); };
    return {logical(kFrameAllowance.left()), logical(kFrameAllowance.top()), logical(kFrameAllowance.right()),
            logical(kFrameAllowance.bottom())};
}

namespace {

// At a fractional scale factor the window system's whole device pixels can give a window one logical pixel
// less than it asked for, depending on where the window manager puts it; the options would then scroll for
// that one pixel. The first size the window gets after it is shown is brought back to the size asked for.
class SizeAsAsked : public QObject {
  public:
    SizeAsAsked(QWidget* window, QSize asked) : QObject(window), window_(window), asked_(asked) {
        setObjectName(QStringLiteral("lumadrin-size-as-asked"));
        window->installEventFilter(this);
    }
    void Ask(QSize asked) { asked_ = asked; }
    QSize Asked() const { return asked_; }

    bool eventFilter(QObject*, QEvent* event) override {
        // Checked once the window is on the screen, and again when the window manager first sizes it.
        const bool shown = event->type() == QEvent::Show;
        const bool placed = event->type() == QEvent::Resize && event->spontaneous() && armed_;
        if (shown) armed_ = true;
        if (placed) armed_ = false;
        if (shown || placed) QTimer::singleShot(0, this, &SizeAsAsked::Restore);
        return false;
    }

  private:
    void Restore() {
        if (!window_->isVisible()) return;
        const QSize got = window_->size();
        const QSize short_by = (asked_ - got).expandedTo(QSize(0, 0));
        if (!short_by.isNull() && short_by.width() <= 2 && short_by.height() <= 2) window_->resize(got + short_by);
    }

    QWidget* window_;
    QSize asked_;
    bool armed_ = false;
};

}  // namespace

void FitToScreen(QWidget* window, QSize designed) {
    const QScreen* screen = window->screen();
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        window->resize(designed);
        return;
    }
    const QRect available = screen->availableGeometry();
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                     frame.bottom() - inner.bottom());
    if (!window->isVisible() || margins.isNull()) margins = FrameAllowance(*screen);
    const QSize room = available.size().shrunkBy(margins);
    const QSize size = designed.boundedTo(room).expandedTo(window->minimumSize());
    window->resize(size);
    if (auto* keeper = dynamic_cast<SizeAsAsked*>(window->findChild<QObject*>(
            QStringLiteral("lumadrin-size-as-asked"), Qt::FindDirectChildrenOnly))) {
        keeper->Ask(size);
    } else {
        new SizeAsAsked(window, size);
    }
    const QSize outer = size.grownBy(margins);
    const int x = available.left() + std::max(0, (available.width() - outer.width()) / 2);
    const int y = available.top() + std::max(0, (available.height() - outer.height()) / 2);
    window->move(x, y);  // move() places the frame's top-left corner
}

QSize AskedSize(const QWidget& window) {
    const auto* keeper = dynamic_cast<const SizeAsAsked*>(
        window.findChild<QObject*>(QStringLiteral("lumadrin-size-as-asked"), Qt::FindDirectChildrenOnly));
    return keeper ? keeper->Asked() : window.size();
}

}  // namespace lumadrin::ui
