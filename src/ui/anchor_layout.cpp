#include "ui/anchor_layout.h"

#include <QWidget>
#include <QWidgetItem>

namespace lumadrin::ui {

TAnchorLayout::TAnchorLayout(QWidget* parent, QSize designed, QSize can_lose)
    : QLayout(parent), designed_(designed), can_lose_(can_lose) {
    setContentsMargins(0, 0, 0, 0);
}

TAnchorLayout::~TAnchorLayout() {
    qDeleteAll(entries_);
}

void TAnchorLayout::Put(QWidget* widget, QRect designed, unsigned anchors) {
    addChildWidget(widget);
    entries_.append(new Entry{std::make_unique<QWidgetItem>(widget), designed, anchors});
    widget->setGeometry(designed);
    invalidate();
}

QRect TAnchorLayout::DesignedPlace(const QWidget* widget) const {
    for (const Entry* entry : entries_)
        if (entry->item->widget() == widget) return entry->designed;
    return {};
}

void TAnchorLayout::addItem(QLayoutItem* item) {
    // Items come through Put(), which knows their place; one added otherwise stands at its own geometry.
    entries_.append(new Entry{std::unique_ptr<QLayoutItem>(item), item->geometry(), kStays});
}

QLayoutItem* TAnchorLayout::itemAt(int index) const {
    return index >= 0 && index < entries_.size() ? entries_[index]->item.get() : nullptr;
}

QLayoutItem* TAnchorLayout::takeAt(int index) {
    if (index < 0 || index >= entries_.size()) return nullptr;
    Entry* entry = entries_.takeAt(index);
    QLayoutItem* item = entry->item.release();
    delete entry;
    return item;
}

int TAnchorLayout::count() const {
    return static_cast<int>(entries_.size());
}

QSize TAnchorLayout::sizeHint() const {
    return designed_;
}

QSize TAnchorLayout::minimumSize() const {
    return designed_ - can_lose_;
}

void TAnchorLayout::setGeometry(const QRect& given) {
    QLayout::setGeometry(given);
    // Designed places are in the widget's own coordinates, whatever margins it keeps for its layout (a
    // group box keeps its title's).
    const QRect area = parentWidget() ? parentWidget()->rect() : given;
    const int dx = area.width() - designed_.width();
    const int dy = area.height() - designed_.height();
    for (const Entry* entry : entries_) {
        QRect place = entry->designed.translated(area.topLeft());
        if (entry->anchors & kFollowsRight) place.translate(dx, 0);
        if (entry->anchors & kFollowsBottom) place.translate(0, dy);
        if (entry->anchors & kGrowsWide) place.setWidth(place.width() + dx);
        if (entry->anchors & kGrowsTall) place.setHeight(place.height() + dy);
        // The designed size exactly: a widget item would shape it by its size policy and hint instead.
        if (QWidget* widget = entry->item->widget()) {
            widget->setGeometry(place);
        } else {
            entry->item->setGeometry(place);
        }
    }
}

}  // namespace lumadrin::ui
