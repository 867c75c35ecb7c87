/*
 * Gives the activation and the focus back once a window closes. TFocusReturn records them when
 * made and gives them back when destroyed. For non-modal windows an event filter parented to the
 * window records them on each Show and gives them back on Hide. QPointer turns a record into null
 * if that widget is destroyed meanwhile.
 */
#include "ui/focus_return.h"

#include <QApplication>
#include <QEvent>

namespace lumadrin::ui {
namespace {

void GiveBack(QWidget* window, QWidget* focus) {
    // Nothing is done when the recorded window is gone or no longer shown.
    if (window == nullptr || !window->isVisible()) return;
    window->activateWindow();
    // The focus is restored only to a control still usable inside that same window.
    if (focus != nullptr && focus->isVisible() && focus->isEnabled() && focus->window() == window)
        focus->setFocus(Qt::ActiveWindowFocusReason);
}

class FocusReturnOnHide : public QObject {
  public:
    explicit FocusReturnOnHide(QWidget* window) : QObject(window) { window->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // A window that is already active when shown records nothing.
        if (event->type() == QEvent::Show && !static_cast<QWidget*>(watched)->isActiveWindow()) {
            window_ = QApplication::activeWindow();
            focus_ = QApplication::focusWidget();
            // Recording the shown window itself would hand the focus back to the window that is
            // closing.
            if (window_ == watched) window_ = nullptr;
        } else if (event->type() == QEvent::Hide && watched->isWidgetType() &&
                   static_cast<QWidget*>(watched)->isHidden()) {
            GiveBack(window_, focus_);
            window_ = nullptr;
            focus_ = nullptr;
        }
        return false;
    }

  private:
    QPointer<QWidget> window_;
    QPointer<QWidget> focus_;
};

}  // namespace

TFocusReturn::TFocusReturn() : window_(QApplication::activeWindow()), focus_(QApplication::focusWidget()) {}

TFocusReturn::~TFocusReturn() {
    GiveBack(window_, focus_);
}

void ReturnFocusWhenHidden(QWidget* window) {
    // Parented to the window, so the filter is deleted together with it.
    new FocusReturnOnHide(window);
}

}  // namespace lumadrin::ui
