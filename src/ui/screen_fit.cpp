#include "ui/screen_fit.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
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
    const QSize outer = size.grownBy(margins);
    const int x = available.left() + std::max(0, (available.width() - outer.width()) / 2);
    const int y = available.top() + std::max(0, (available.height() - outer.height()) / 2);
    window->move(x, y);  // move() places the frame's top-left corner
}

}  // namespace lumadrin::ui
