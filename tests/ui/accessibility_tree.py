#!/usr/bin/python3
"""What a screen reader finds in every window of the program, through AT-SPI (pyatspi).

accessibility_tree.py HELPER: starts HELPER (ui_accessible_windows), which shows every window with photos and
prints "ready", then walks the accessible tree of each window and fails on:
- a window of the wrong role (the main window a frame, every other one a dialog);
- a control (a node the keyboard can reach, or a list, table or progress bar) without a name, or named by a
  group it lies in, or a combo box named by its value, or of a role that says nothing (filler, panel);
- a control the window does not show (hidden controls have no place in the tree);
- a colour swatch that is not a button with its colour in the description.
Run by with-desktop (a virtual display, a window manager and the accessibility bus)."""
import os
import subprocess
import sys

try:
    import pyatspi
except ImportError:
    print("accessibility_tree.py: Python's pyatspi is not installed (scripts/install-deps --tests installs "
          "python3-pyatspi)", file=sys.stderr)
    sys.exit(77 if os.environ.get("LUMADRIN_SKIP_MISSING_TOOLS") == "1" else 1)

CONTROL_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_TEXT,
    pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_LIST, pyatspi.ROLE_TABLE,
    pyatspi.ROLE_TREE, pyatspi.ROLE_PROGRESS_BAR, pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_SLIDER,
}
SILENT_ROLES = {pyatspi.ROLE_FILLER, pyatspi.ROLE_PANEL, pyatspi.ROLE_UNKNOWN}
# The rows and cells of lists and tables are named by what they hold; menus by their items.
ITEM_ROLES = {pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_TABLE_CELL, pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_MENU,
              pyatspi.ROLE_TABLE_COLUMN_HEADER, pyatspi.ROLE_TABLE_ROW_HEADER}


def find_application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def value_of(node):
    try:
        return node.queryText().getText(0, -1)
    except NotImplementedError:
        return None


def check_window(window, faults):
    title = window.name
    expected = pyatspi.ROLE_FRAME if title.startswith("Vytvoř webovou galerii") else pyatspi.ROLE_DIALOG
    if window.getRole() != expected:
        wanted = "frame" if expected == pyatspi.ROLE_FRAME else "dialog"
        faults.append(f"window '{title}': role {window.getRoleName()}, not {wanted}")
    controls = 0
    swatches = 0

    def walk(node, groups, inside_item):
        nonlocal controls, swatches
        role = node.getRole()
        state = node.getState()
        focusable = state.contains(pyatspi.STATE_FOCUSABLE)
        is_control = not inside_item and role not in ITEM_ROLES and (focusable or role in CONTROL_ROLES)
        where = f"window '{title}': {node.getRoleName()} '{node.name}'"
        if is_control:
            controls += 1
            if not state.contains(pyatspi.STATE_VISIBLE):
                faults.append(f"{where} is in the tree but hidden")
            if not node.name.strip():
                faults.append(f"{where} has no name ({'/'.join(groups) or 'top'})")
            elif node.name in groups:
                faults.append(f"{where} is named by its group")
            if role in SILENT_ROLES and node is not window:
                faults.append(f"{where} has a role that says nothing")
            if role == pyatspi.ROLE_COMBO_BOX and node.name and node.name == node.description:
                faults.append(f"{where} is named by its value")
            if node.description.startswith("barva #"):
                swatches += 1
                if role != pyatspi.ROLE_PUSH_BUTTON:
                    faults.append(f"{where}: a colour swatch, not a button")
        # A combo box's popup list and a table's cells are its own parts, not controls of the window.
        below_item = inside_item or role in (pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_TABLE, pyatspi.ROLE_LIST,
                                             pyatspi.ROLE_MENU_BAR)
        child_groups = groups + [node.name] if role in (pyatspi.ROLE_PANEL, pyatspi.ROLE_FILLER) and node.name \
            and node is not window else groups
        for i in range(node.childCount):
            child = node.getChildAtIndex(i)
            if child is not None:
                walk(child, child_groups, below_item)

    walk(window, [], False)
    return controls, swatches


def main():
    helper = subprocess.Popen([sys.argv[1]], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    try:
        if helper.stdout.readline().strip() != "ready":
            print("the windows did not open", file=sys.stderr)
            return 1
        app = find_application(helper.pid)
        if app is None:
            print("the program is not on the accessibility bus", file=sys.stderr)
            return 1
        faults = []
        seen = {}
        for i in range(app.childCount):
            window = app.getChildAtIndex(i)
            if window is None:
                continue
            controls, swatches = check_window(window, faults)
            key = window.name.split(":")[0]
            seen[key] = seen.get(key, 0) + 1
            print(f"{window.getRoleName()} '{window.name}': {controls} controls, {swatches} colour swatches")
        expected = {"Vytvoř webovou galerii": 2, "Vybrat zdrojovou složku": 1, "Vybrat cílovou složku": 1,
                    "Popisky k obrázkům": 1, "orientační náhled": 1, "O programu": 1}
        for title, count in expected.items():
            if seen.get(title, 0) != count:
                faults.append(f"{count} window(s) '{title}' expected, {seen.get(title, 0)} found")
        for fault in faults:
            print("FAIL:", fault)
        return 1 if faults else 0
    finally:
        helper.stdin.close()
        helper.wait()


if __name__ == "__main__":
    sys.exit(main())
