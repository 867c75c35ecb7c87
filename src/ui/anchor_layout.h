#pragma once
// The windows' layout: every control at its designed place, some of them following the window's right or
// bottom edge or growing with it, so that the designed size shows exactly the designed window and a larger
// one gives its room to the list, table or picture. A window may also be smaller than designed, by as much as
// its growing controls can lose.
#include <QLayout>
#include <QList>
#include <QRect>
#include <QSize>
#include <memory>

namespace lumadrin::ui {

enum Anchor : unsigned {
    kStays = 0,
    kFollowsRight = 1u << 0,   // moves with the right edge
    kFollowsBottom = 1u << 1,  // moves with the bottom edge
    kGrowsWide = 1u << 2,      // its right side follows the right edge
    kGrowsTall = 1u << 3,      // its bottom side follows the bottom edge
    kGrows = kGrowsWide | kGrowsTall,
};

class TAnchorLayout : public QLayout {
  public:
    // `designed`: the size at which every control stands at its designed place; `can_lose`: how much smaller
    // than that the area may get (what the growing controls can give up).
    TAnchorLayout(QWidget* parent, QSize designed, QSize can_lose = QSize(0, 0));
    ~TAnchorLayout() override;

    // Places `widget` (made a child of the layout's widget) at `designed` and anchors it.
    void Put(QWidget* widget, QRect designed, unsigned anchors = kStays);
    QSize Designed() const { return designed_; }
    // The place `widget` was given in the design, or an empty rectangle for a widget not in this layout.
    QRect DesignedPlace(const QWidget* widget) const;

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& area) override;

  private:
    struct Entry {
        std::unique_ptr<QLayoutItem> item;
        QRect designed;
        unsigned anchors;
    };
    QSize designed_;
    QSize can_lose_;
    QList<Entry*> entries_;
};

}  // namespace lumadrin::ui
