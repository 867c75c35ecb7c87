/*
 * Qt controls adjusted for the main window. Each subclass overrides a few event handlers, either
 * to add a signal (Exited, Refused, Pressed, Clicked, Opened) or to change what a key or click
 * does. The free functions build buttons, send Enter to buttons and fit text into a given number
 * of lines. TTextField and TSpinField emit Exited only when IsExitWithinWindow says focus moved
 * inside the window. TStatusLine keeps its text in before_, link_text_ and link_, and Relayout
 * rebuilds the shown lines from them after every set and every resize.
 */
#include "ui/widgets.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTextLayout>
#include <QToolButton>
#include <algorithm>
#include <limits>

#include "settings/text_helpers.h"
#include "ui/dialogs.h"
#include "ui/qt_text.h"

namespace lumadrin::ui {

namespace {

// Qt's tool buttons take Space only.
class EnterClicksToolButtons : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only an unmodified Return or Enter is handled; every other event passes on untouched.
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            key->modifiers() != Qt::NoModifier)
            return false;
        // The cast relies on the filter being installed only on tool buttons, as
        // PressButtonsByEnter does. Returning true consumes the key, so the button does not also
        // process it.
        static_cast<QToolButton*>(watched)->click();
        return true;
    }
};

}  // namespace

QPushButton* MakeButton(QWidget* parent, const char* text, QStyle::StandardPixmap picture, QRect geometry) {
    auto* button = new QPushButton(parent->style()->standardIcon(picture), Ui(text), parent);
    button->setGeometry(geometry);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

void PressButtonsByEnter(QWidget* window) {
    // With autoDefault set, a push button clicks itself on Return or Enter. Only buttons that
    // exist at the time of the call are covered.
    for (QPushButton* button : window->findChildren<QPushButton*>()) button->setAutoDefault(true);
    // A single filter, owned by the window, serves all of the window's tool buttons.
    auto* filter = new EnterClicksToolButtons(window);
    for (QToolButton* button : window->findChildren<QToolButton*>()) button->installEventFilter(filter);
}

bool IsExitWithinWindow(const QFocusEvent* event) {
    // ActiveWindowFocusReason means the whole window lost activation, and PopupFocusReason means a
    // popup took the focus. Every other reason counts as a move within the window.
    return event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
}

TTextField::TTextField(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textEdited, this, &TTextField::CheckEdit);
}

// If the conversion fails anyway, the result is an empty string.
std::string TTextField::Text1250() const {
    // Every text that reaches the field has passed CheckEdit or came from Windows-1250.
    return ToCp1250(text()).value_or(std::string());
}

void TTextField::SetText1250(const std::string& text) {
    // accepted_ is the baseline that CheckEdit restores, so it is set first. setText does not emit
    // textEdited, so CheckEdit does not run for program-set text.
    accepted_ = FromCp1250(text);
    setText(accepted_);
}

void TTextField::CheckEdit(const QString& text) {
    Unmappable bad{};
    if (ToCp1250(text, &bad)) {
        accepted_ = text;
        return;
    }
    // On a refused edit the cursor moves back by as many characters as the edit added. A bad
    // character typed at position 5 leaves the cursor at 6, and it returns to 5; a 3-character
    // paste at 2 leaves it at 5, and it returns to 2. An edit that shrank the text does not move
    // the cursor, and the result is never below 0.
    const auto grown = static_cast<int>(text.size() - accepted_.size());
    const int cursor = cursorPosition() - (grown > 0 ? grown : 0);
    setText(accepted_);
    setCursorPosition(cursor < 0 ? 0 : cursor);
    emit Refused(UnmappableMessage(bad.character));
}

void TTextField::focusOutEvent(QFocusEvent* event) {
    // The base handler runs first, so Exited follows QLineEdit's own focus-out work.
    QLineEdit::focusOutEvent(event);
    if (IsExitWithinWindow(event)) emit Exited();
}

TSpinField::TSpinField(IntegerRange range, QWidget* parent) : QSpinBox(parent), range_(range) {
    // The field itself accepts any whole number; the range is applied on leaving it.
    setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    setValue(range_.min);
}

std::int32_t TSpinField::Value() const {
    std::int32_t value = 0;
    // cleanText drops any prefix, suffix and surrounding spaces. A text that TryParseInteger
    // rejects reads as range_.min.
    if (!TryParseInteger(cleanText().toStdString(), value)) return range_.min;
    return value;
}

void TSpinField::SetValue(std::int32_t value) {
    // The spin box's own range is the whole int range, so range_.Clamp is the only limit.
    setValue(range_.Clamp(value));
}

void TSpinField::stepBy(int steps) {
    // The sum is taken in 64 bits so that a typed value near the int limits cannot overflow. With
    // the range 1..10, a typed 50 stepped up once becomes 10.
    const std::int64_t stepped = std::int64_t{Value()} + steps;
    SetValue(static_cast<std::int32_t>(std::clamp<std::int64_t>(stepped, range_.min, range_.max)));
    // Selecting the text lets typing right after an arrow press replace the value.
    selectAll();
}

QAbstractSpinBox::StepEnabled TSpinField::stepEnabled() const {
    // The check reads the typed text, so the arrows follow a value that is out of range while it
    // is still being typed. At 50 in the range 1..10, only down is enabled.
    const std::int32_t value = Value();
    StepEnabled enabled = StepNone;
    if (value < range_.max) enabled |= StepUpEnabled;
    if (value > range_.min) enabled |= StepDownEnabled;
    return enabled;
}

void TSpinField::focusOutEvent(QFocusEvent* event) {
    // Exited comes before the clamp, so the exit handler sees the value as typed. Focus lost to
    // another window or a popup leaves the text alone.
    if (IsExitWithinWindow(event)) {
        emit Exited();
        SetValue(Value());
    }
    // The base handler runs last, on the already clamped text.
    QSpinBox::focusOutEvent(event);
}

void TMouseCheckBox::mouseReleaseEvent(QMouseEvent* event) {
    QCheckBox::mouseReleaseEvent(event);
    emit MouseReleased();
}

TColorSwatch::TColorSwatch(QWidget* parent) : QWidget(parent) {
    // Mouse tracking delivers move events even with no button held, so hovering refreshes the
    // tooltip.
    setMouseTracking(true);
    // StrongFocus makes the swatch reachable by Tab and by click, which keyPressEvent needs.
    setFocusPolicy(Qt::StrongFocus);
}

void TColorSwatch::SetColor(std::int32_t color) {
    color_ = color;
    update();
}

void TColorSwatch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The edge is the black left around a filled inside: a line drawn on the last logical pixel falls
    // outside the widget at fractional scale factors (1.5), and the swatch would lose its right and bottom.
    painter.fillRect(rect(), Qt::black);
    // The fill is inset one pixel on every side and leaves the black around it as the edge.
    painter.fillRect(rect().adjusted(1, 1, -1, -1), ColorFromValue(color_));
    if (hasFocus()) {
        // A dashed line of black on white shows on every colour, dark or white, and tints none.
        const QRectF mark = QRectF(rect()).adjusted(3.5, 3.5, -3.5, -3.5);
        painter.setPen(QPen(Qt::white, 1));
        // White is drawn first and the dashes over it, so the gaps between the dashes show white.
        painter.drawRect(mark);
        painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
        painter.drawRect(mark);
    }
}

void TColorSwatch::mousePressEvent(QMouseEvent* event) {
    // Any mouse button counts. The press is accepted so that it does not reach the parent.
    event->accept();
    emit Pressed();
}

void TColorSwatch::keyPressEvent(QKeyEvent* event) {
    const bool choose =
        event->modifiers() == Qt::NoModifier &&
        (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter);
    if (!choose) {
        // Any other key goes to QWidget, which ignores it so that the parent can handle it.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    // The tooltip is set here too, because otherwise only pointer moves refresh it.
    setToolTip(QString::fromLatin1(ColorToHtml(color_)));
    emit Pressed();
}

void TColorSwatch::mouseMoveEvent(QMouseEvent* event) {
    setToolTip(QString::fromLatin1(ColorToHtml(color_)));
    QWidget::mouseMoveEvent(event);
}

TFileList::TFileList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void TFileList::paintEvent(QPaintEvent* event) {
    QListWidget::paintEvent(event);
    // The frame is drawn only for an empty list that has the focus. It is painted on the viewport
    // after the base painting, so it lies on top.
    if (count() > 0 || !hasFocus()) return;
    QPainter painter(viewport());
    const QRectF mark = QRectF(viewport()->rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(mark);
    painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    painter.drawRect(mark);
}

void TFileList::focusInEvent(QFocusEvent* event) {
    QListWidget::focusInEvent(event);
    // Each focus change repaints the viewport, so the empty-list frame appears and disappears.
    viewport()->update();
}

void TFileList::focusOutEvent(QFocusEvent* event) {
    QListWidget::focusOutEvent(event);
    viewport()->update();
}

int TFileList::SelectedRow() const {
    const auto selected = selectedItems();
    // Single selection leaves at most one selected item.
    return selected.isEmpty() ? -1 : row(selected.constFirst());
}

void TFileList::mousePressEvent(QMouseEvent* event) {
    // The context menu acts on the selected entry, so a right click first selects the entry under the
    // pointer; on empty space it selects nothing, and the menu's actions then do nothing.
    if (event->button() == Qt::RightButton) {
        const QModelIndex index = indexAt(event->position().toPoint());
        if (index.isValid()) {
            // A right press is never passed to the base class, so it starts no drag or rubber
            // band.
            setCurrentIndex(index);
        } else {
            clearSelection();
        }
        event->accept();
        return;
    }
    QListWidget::mousePressEvent(event);
}

void TFileList::mouseDoubleClickEvent(QMouseEvent* event) {
    QListWidget::mouseDoubleClickEvent(event);
    // This fires for a left double click anywhere in the list, on an item or not, after the base
    // handling. The signal carries no row.
    if (event->button() == Qt::LeftButton) emit DoubleClicked();
}

TFolderList::TFolderList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void TFolderList::mouseDoubleClickEvent(QMouseEvent* event) {
    QListWidget::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton) return;
    // Unlike TFileList, only a double click on an item reports, with that item's row; empty space
    // does nothing.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid()) emit Opened(index.row());
}

void TFolderList::keyPressEvent(QKeyEvent* event) {
    // Modifiers are not checked here. Enter with no current row goes to the base class.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentRow() >= 0) {
        event->accept();
        emit EnterPressed(currentRow());
        return;
    }
    QListWidget::keyPressEvent(event);
}

namespace {

// Lays the text out with no height limit, one QTextLine per line at `width`. Each line's text is
// trimmed of the spaces where it broke.
QStringList WrappedLines(const QString& text, const QFont& font, int width) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

}  // namespace

QStringList FitLines(const QString& text, const QFont& font, int width, int max_lines) {
    // A width of zero or less gives the whole text as a single line.
    if (width <= 0) return {text};
    const QFontMetrics metrics(font);
    QStringList lines = WrappedLines(text, font, width);
    if (lines.size() <= max_lines) return lines;
    // The widest middle cut whose text still takes no more lines.
    int fits = width;
    // The elision budget is bisected between fits (one line's width) and too_wide (just over
    // max_lines full lines). For width 200 and 2 lines, the search runs between 200 and 401 and
    // takes about 8 layouts.
    int too_wide = width * max_lines + 1;
    while (too_wide - fits > 1) {
        const int budget = (fits + too_wide) / 2;
        if (WrappedLines(metrics.elidedText(text, Qt::ElideMiddle, budget), font, width).size() <=
            max_lines) {
            fits = budget;
        } else {
            too_wide = budget;
        }
    }
    lines = WrappedLines(metrics.elidedText(text, Qt::ElideMiddle, fits), font, width);
    // mid caps the result at max_lines in case the final wrap still yields more.
    return lines.mid(0, max_lines);
}

TStatusLine::TStatusLine(QWidget* parent) : QLabel(parent) {
    setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // The Ignored horizontal policy lets the layout give the label any width. Relayout then fits
    // the text to that width on resize.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    SetPlainText(QString());
}

QSize TStatusLine::sizeHint() const {
    // Width 0 means the label never asks for room. The height is the base label's minimum for the
    // text it currently shows.
    return {0, QLabel::minimumSizeHint().height()};
}

QSize TStatusLine::minimumSizeHint() const {
    return {0, 0};
}

void TStatusLine::SetPlainText(const QString& text) {
    before_ = text;
    link_text_.clear();
    link_.clear();
    Relayout();
}

void TStatusLine::SetLinkText(const QString& before, const QString& link_text, const QString& link) {
    before_ = before;
    link_text_ = link_text;
    link_ = link;
    Relayout();
}

void TStatusLine::Relayout() {
    const QString full = FullText();
    // An empty line is not a Tab stop.
    setFocusPolicy(full.isEmpty() ? Qt::NoFocus : Qt::StrongFocus);
    setToolTip(full);
    // Usable width: the contents minus the margin on both sides and 2 pixels more.
    const int width = contentsRect().width() - 2 * margin() - 2;
    const QFontMetrics metrics(font());
    if (link_.isEmpty()) {
        // Without a link, FitLines gives at most two lines, cut in the middle where needed.
        shown_lines_ = FitLines(full, font(), width, 2);
        setTextFormat(Qt::PlainText);
        setText(shown_lines_.join(QLatin1Char('\n')));
        return;
    }
    // The link (a folder) keeps a line of its own when the whole does not fit on one.
    if (width <= 0 || metrics.horizontalAdvance(full) <= width) {
        shown_lines_ = QStringList{full};
    } else {
        shown_lines_ = QStringList{metrics.elidedText(before_.trimmed(), Qt::ElideRight, width),
                                   metrics.elidedText(link_text_, Qt::ElideMiddle, width)};
    }
    const QString shown_link = shown_lines_.size() == 1 ? link_text_ : shown_lines_[1];
    // One line uses the untrimmed before_ and the full link text. Two lines use the elided forms
    // joined by a line break.
    const QString lead = shown_lines_.size() == 1 ? before_ : shown_lines_[0] + QStringLiteral("\n");
    setTextFormat(Qt::RichText);
    // Rich text treats "\n" as a space, so the escaped break becomes <br>. The link target and its
    // text are escaped for the attribute and the anchor.
    setText(lead.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")) +
            QStringLiteral("<a href=\"%1\">%2</a>").arg(link_.toHtmlEscaped(), shown_link.toHtmlEscaped()));
}

void TStatusLine::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    // Every resize recomputes the shown lines for the new width.
    Relayout();
}

void TStatusLine::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!hasFocus()) return;
    QPainter painter(this);
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    // The focus frame sits one pixel inside the contents.
    focus.rect = contentsRect().adjusted(1, 1, -1, -1);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
}

void TStatusLine::keyPressEvent(QKeyEvent* event) {
    const bool open =
        event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
    if (open && !link_.isEmpty() && event->modifiers() == Qt::NoModifier) {
        event->accept();
        // linkActivated is emitted with link_, the same signal QLabel sends for a click on the
        // link.
        emit linkActivated(link_);
        return;
    }
    QLabel::keyPressEvent(event);
}

TClickLabel::TClickLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    // StrongFocus makes the label a Tab stop for the keyboard path.
    setFocusPolicy(Qt::StrongFocus);
}

void TClickLabel::keyPressEvent(QKeyEvent* event) {
    const bool press =
        event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
    if (press && event->modifiers() == Qt::NoModifier) {
        event->accept();
        emit Clicked();
        return;
    }
    QLabel::keyPressEvent(event);
}

void TClickLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!hasFocus()) return;
    QPainter painter(this);
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    // Unlike TStatusLine's, this frame takes the whole widget rect set by initFrom.
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
}

void TClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // Only a left release that lands inside the label counts, so dragging off before releasing
    // cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit Clicked();
}

}  // namespace lumadrin::ui
