#pragma once
// The main window's design in client pixels: its widths, the menu on top, the options, the build's bar
// (buttons, progress bar, status line) at the bottom.

namespace lumadrin::ui {

inline constexpr int kNarrowOuterWidth = 500;
inline constexpr int kWideOuterWidth = 750;
inline constexpr int kFrameWidth = 8;    // left and right window borders together
inline constexpr int kMenuHeight = 25;   // the options start right below it
inline constexpr int kButtonsTop = 465;  // the row of the build's buttons, below the groups and the list
inline constexpr int kProgressHeight = 16;
// The status line below the progress bar has room for two lines of text, so that a long message wraps
// rather than widening the window.
inline constexpr int kStatusHeight = 33;
inline constexpr int kClientHeight = 529 + kStatusHeight;

}  // namespace lumadrin::ui
