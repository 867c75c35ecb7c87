#pragma once
// Opening a window no larger than the screen's available area (the screen without panels and docks), centred
// in it.
#include <QMargins>
#include <QSize>

class QScreen;
class QWidget;

namespace lumadrin::ui {

// What the window manager's frame adds around a window whose frame is not known yet (before the first show),
// in the screen's device pixels: enough for a title bar at the usual sizes. Window managers draw frames in
// device pixels, whatever the scale factor of the program.
inline constexpr QMargins kFrameAllowance{4, 30, 4, 4};

// kFrameAllowance in the logical pixels of `screen`, rounded up.
QMargins FrameAllowance(const QScreen& screen);

// Gives `window` the size `designed`, or less where the available area of its screen is smaller (never less
// than its minimum size), and centres its frame in that area. Uses the real frame once the window has one.
// If the window system gives it a pixel or two less than that once it is shown (whole device pixels at a
// fractional scale factor), the window asks for the size again.
void FitToScreen(QWidget* window, QSize designed);

// The size FitToScreen last gave `window` (its size when it has had none).
QSize AskedSize(const QWidget& window);

}  // namespace lumadrin::ui
