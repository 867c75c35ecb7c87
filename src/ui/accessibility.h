#pragma once
// What a screen reader is told about the program's own widgets (through Qt's accessibility, AT-SPI on Linux):
// the main window is a window and the other windows are dialogs, a colour swatch is a button named by its
// label with its colour in the description, a combo box with a name of its own is announced by that name
// (Qt on Linux names it by its value), and controls the window hides (the narrow window's PHP options, the
// run's cancel flag) are not in the tree.
class QLabel;
class QWidget;

namespace lumadrin::ui {

// Installs the roles above in the application; once is enough, again does nothing.
void InstallAccessibleRoles();

// `label` names `control` (the buddy of its shortcut) and gives a screen reader its name, without the colon.
void LabelControl(QLabel* label, QWidget* control);

}  // namespace lumadrin::ui
