#pragma once
// The focus goes back where it was when a window the user opened closes: the window that opened it becomes
// the active one again, with the focus on the control that had it. A window manager otherwise picks any
// window, or none, for the focus.
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace lumadrin::ui {

// For a modal dialog: records the active window and its focused control when made, gives them back when
// destroyed (after the dialog has closed).
class TFocusReturn {
  public:
    TFocusReturn();
    ~TFocusReturn();
    TFocusReturn(const TFocusReturn&) = delete;
    TFocusReturn& operator=(const TFocusReturn&) = delete;

  private:
    QPointer<QWidget> window_;
    QPointer<QWidget> focus_;
};

// For a window that is not modal (a picker, the preview, the about window): each time it is shown it records
// the window and control that had the focus, and gives them back when it hides.
void ReturnFocusWhenHidden(QWidget* window);

}  // namespace lumadrin::ui
