#include "ui/widgets.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <algorithm>
#include <limits>

#include "settings/text_helpers.h"
#include "ui/dialogs.h"
#include "ui/qt_text.h"

namespace lumadrin::ui {

bool IsExitWithinWindow(const QFocusEvent* event) {
    return event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
}

TTextField::TTextField(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textEdited, this, &TTextField::CheckEdit);
}

std::string TTextField::Text1250() const {
    // Every text that reaches the field has passed CheckEdit or came from Windows-1250.
    return ToCp1250(text()).value_or(std::string());
}

void TTextField::SetText1250(const std::string& text) {
    accepted_ = FromCp1250(text);
    setText(accepted_);
}

void TTextField::CheckEdit(const QString& text) {
    Unmappable bad{};
    if (ToCp1250(text, &bad)) {
        accepted_ = text;
        return;
    }
    const auto grown = static_cast<int>(text.size() - accepted_.size());
    const int cursor = cursorPosition() - (grown > 0 ? grown : 0);
    setText(accepted_);
    setCursorPosition(cursor < 0 ? 0 : cursor);
    emit Refused(UnmappableMessage(bad.character));
}

void TTextField::focusOutEvent(QFocusEvent* event) {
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
    if (!TryParseInteger(cleanText().toStdString(), value)) return range_.min;
    return value;
}

void TSpinField::SetValue(std::int32_t value) {
    setValue(range_.Clamp(value));
}

void TSpinField::stepBy(int steps) {
    const std::int64_t stepped = std::int64_t{Value()} + steps;
    SetValue(static_cast<std::int32_t>(std::clamp<std::int64_t>(stepped, range_.min, range_.max)));
    selectAll();
}

QAbstractSpinBox::StepEnabled TSpinField::stepEnabled() const {
    const std::int32_t value = Value();
    StepEnabled enabled = StepNone;
    if (value < range_.max) enabled |= StepUpEnabled;
    if (value > range_.min) enabled |= StepDownEnabled;
    return enabled;
}

void TSpinField::focusOutEvent(QFocusEvent* event) {
    if (IsExitWithinWindow(event)) {
        emit Exited();
        SetValue(Value());
    }
    QSpinBox::focusOutEvent(event);
}

void TMouseCheckBox::mouseReleaseEvent(QMouseEvent* event) {
    QCheckBox::mouseReleaseEvent(event);
    emit MouseReleased();
}

TColorSwatch::TColorSwatch(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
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
    painter.fillRect(rect().adjusted(1, 1, -1, -1), ColorFromValue(color_));
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(3, 3, -3, -3);
        focus.backgroundColor = ColorFromValue(color_);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

void TColorSwatch::mousePressEvent(QMouseEvent* event) {
    event->accept();
    emit Pressed();
}

void TColorSwatch::keyPressEvent(QKeyEvent* event) {
    const bool choose =
        event->modifiers() == Qt::NoModifier &&
        (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter);
    if (!choose) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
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

int TFileList::SelectedRow() const {
    const auto selected = selectedItems();
    return selected.isEmpty() ? -1 : row(selected.constFirst());
}

void TFileList::mousePressEvent(QMouseEvent* event) {
    // The context menu acts on the selected entry, so a right click first selects the entry under the
    // pointer; on empty space it selects nothing, and the menu's actions then do nothing.
    if (event->button() == Qt::RightButton) {
        const QModelIndex index = indexAt(event->position().toPoint());
        if (index.isValid()) {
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
    if (event->button() == Qt::LeftButton) emit DoubleClicked();
}

TFolderList::TFolderList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void TFolderList::mouseDoubleClickEvent(QMouseEvent* event) {
    QListWidget::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton) return;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid()) emit Opened(index.row());
}

void TFolderList::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentRow() >= 0) {
        event->accept();
        emit EnterPressed(currentRow());
        return;
    }
    QListWidget::keyPressEvent(event);
}

TStatusLine::TStatusLine(QWidget* parent) : QLabel(parent) {
    setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    SetPlainText(QString());
}

void TStatusLine::SetPlainText(const QString& text) {
    link_.clear();
    setFocusPolicy(Qt::NoFocus);
    setTextFormat(Qt::PlainText);
    setToolTip(QString());
    setText(text);
}

void TStatusLine::SetLinkText(const QString& rich, const QString& plain, const QString& link) {
    link_ = link;
    setFocusPolicy(link.isEmpty() ? Qt::NoFocus : Qt::StrongFocus);
    setTextFormat(Qt::RichText);
    setToolTip(plain);
    setText(rich);
}

void TStatusLine::keyPressEvent(QKeyEvent* event) {
    const bool open =
        event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
    if (open && !link_.isEmpty() && event->modifiers() == Qt::NoModifier) {
        event->accept();
        emit linkActivated(link_);
        return;
    }
    QLabel::keyPressEvent(event);
}

void TClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit Clicked();
}

}  // namespace lumadrin::ui
