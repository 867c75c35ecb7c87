#pragma once
// The kinds of control the main window is made of, where Qt's own differ from what the window needs.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QStringList>
#include <QStyle>
#include <QWidget>
#include <cstdint>
#include <string>

#include "settings/gallery_settings.h"

class QPushButton;

namespace lumadrin::ui {

// A button with a standard picture and a hand cursor, as the windows' buttons are.
QPushButton* MakeButton(QWidget* parent, const char* text, QStyle::StandardPixmap picture, QRect geometry);

// Enter presses whichever push button of `window` has the focus, as Space does.
void PressButtonsByEnter(QWidget* window);

// True when focus moved to another control of the same window (not to another window or a popup), the moment
// at which a field's exit handler runs.
bool IsExitWithinWindow(const QFocusEvent* event);

// A text field whose text is Windows-1250 for the core. A typed or pasted character that Windows-1250 cannot
// hold is refused: the text stays as it was and Refused() tells why.
class TTextField : public QLineEdit {
    Q_OBJECT
  public:
    explicit TTextField(QWidget* parent);
    std::string Text1250() const;
    void SetText1250(const std::string& text);

  signals:
    void Refused(const QString& message);
    void Exited();

  protected:
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void CheckEdit(const QString& text);
    QString accepted_;
};

// An integer field with a range that, unlike QSpinBox, keeps what is typed until the focus leaves: the exit
// handler sees the typed value, then an out-of-range value is clamped. A text that is not a whole number
// counts as the minimum. Values set by the program are clamped at once.
class TSpinField : public QSpinBox {
    Q_OBJECT
  public:
    TSpinField(IntegerRange range, QWidget* parent);
    std::int32_t Value() const;
    void SetValue(std::int32_t value);
    IntegerRange Range() const { return range_; }

  signals:
    void Exited();

  protected:
    void stepBy(int steps) override;
    StepEnabled stepEnabled() const override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    IntegerRange range_;
};

// A check box that reports the release of a mouse button over it, after the click has toggled it; keyboard
// toggles and programmatic changes do not report.
class TMouseCheckBox : public QCheckBox {
    Q_OBJECT
  public:
    TMouseCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {}

  signals:
    void MouseReleased();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// A rectangle filled with a colour value (0x00BBGGRR); any mouse button pressed on it, or Space or Enter
// while it has the focus, reports Pressed(). Its tooltip is the colour's HTML form, refreshed when the
// pointer moves over it.
class TColorSwatch : public QWidget {
    Q_OBJECT
  public:
    explicit TColorSwatch(QWidget* parent);
    std::int32_t Color() const { return color_; }
    void SetColor(std::int32_t color);

  signals:
    void Pressed();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    std::int32_t color_ = 0xFFFFFF;
};

// The list of source photos. A right click opens the context menu without changing the selection; a double
// click anywhere on the list reports DoubleClicked().
class TFileList : public QListWidget {
    Q_OBJECT
  public:
    explicit TFileList(QWidget* parent);
    // The selected row, or -1.
    int SelectedRow() const;

  signals:
    void DoubleClicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // An empty list shows the focus too: a dashed frame inside its edge.
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

// A folder list: a double click on a line reports Opened(row), Enter on the current line EnterPressed(row); a
// single click only selects.
class TFolderList : public QListWidget {
    Q_OBJECT
  public:
    explicit TFolderList(QWidget* parent);

  signals:
    void Opened(int row);
    void EnterPressed(int row);

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// The status line's text. It never asks for more width than it has: a text longer than one line wraps to a
// second, and one longer than two is cut in the middle ("…"); the whole text is its tooltip. While it holds
// a link, Enter or Space opens the link as a click on it does (linkActivated). It takes the focus while it
// shows a text, and shows when it has it.
class TStatusLine : public QLabel {
    Q_OBJECT
  public:
    explicit TStatusLine(QWidget* parent);
    // Plain text and no link.
    void SetPlainText(const QString& text);
    // `before` followed by `link_text`, which is a link to `link`.
    void SetLinkText(const QString& before, const QString& link_text, const QString& link);
    // The whole text, as the tooltip shows it.
    QString FullText() const { return before_ + link_text_; }
    // The lines shown, as plain text.
    QStringList ShownLines() const { return shown_lines_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void Relayout();

    QString before_;     // the plain text, or what stands before the link
    QString link_text_;  // the link's text
    QString link_;
    QStringList shown_lines_;
};

// `text` in at most `max_lines` lines of `width` pixels: wrapped at spaces (or anywhere in a long word), and
// when it needs more lines, cut in the middle ("…") as little as needed.
QStringList FitLines(const QString& text, const QFont& font, int width, int max_lines);

// A label that reports a click of the left button on it, or Enter or Space while it has the focus (a Tab
// stop, drawn with a focus frame).
class TClickLabel : public QLabel {
    Q_OBJECT
  public:
    TClickLabel(const QString& text, QWidget* parent);

  signals:
    void Clicked();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace lumadrin::ui
