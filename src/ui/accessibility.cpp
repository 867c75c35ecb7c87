/*
 * Installs a Qt accessibility factory that picks an accessible interface by each object's exact
 * class name. The main window, the listed dialogs, the options panel and tool bars get an
 * interface whose child list leaves out hidden widgets. Colour swatches become buttons whose press
 * action emits Pressed, and named combo boxes report their current text as the value. Any other
 * class gets null, so Qt uses its default interface.
 */
#include "ui/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLabel>
#include <QStringList>

#include "settings/text_helpers.h"
#include "ui/widgets.h"

namespace lumadrin::ui {
namespace {

// A widget whose hidden children a screen reader does not see: the tree holds only what the window shows.
class ShownChildrenAccessible : public QAccessibleWidget {
  public:
    ShownChildrenAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    // The child count, child lookup and child index all go through ShownChildren, so their indices
    // agree even though the list is rebuilt on every call.
    int childCount() const override { return static_cast<int>(ShownChildren().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QAccessibleInterface*> children = ShownChildren();
        return index >= 0 && index < children.size() ? children[index] : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return static_cast<int>(ShownChildren().indexOf(const_cast<QAccessibleInterface*>(child)));
    }

  private:
    QList<QAccessibleInterface*> ShownChildren() const {
        QList<QAccessibleInterface*> shown;
        // Walks the base class's full child list. Example: of three children with the middle one
        // hidden, child(1) returns the base's third child.
        for (int i = 0; i < QAccessibleWidget::childCount(); ++i) {
            QAccessibleInterface* child = QAccessibleWidget::child(i);
            const auto* widget = child ? qobject_cast<const QWidget*>(child->object()) : nullptr;
            // Null interfaces are dropped, and so are widgets hidden themselves. Children that are
            // not widgets are kept.
            if (child && !(widget && widget->isHidden())) shown << child;
        }
        return shown;
    }
};

// A colour swatch: a button that opens the colour dialog.
class SwatchAccessible : public QAccessibleWidget {
  public:
    explicit SwatchAccessible(TColorSwatch* swatch) : QAccessibleWidget(swatch, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override {
        // The description is the word "barva" followed by the swatch's colour in HTML form. The
        // other texts come from the base class.
        if (t == QAccessible::Description)
            return QStringLiteral("barva ") + QString::fromLatin1(ColorToHtml(Swatch()->Color()));
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override {
        return QStringList(pressAction()) << QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == pressAction()) {
            // The press acts as a click on the swatch through its Pressed signal, so the base
            // class's action handling is not reached.
            emit Swatch()->Pressed();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

  private:
    // This cast holds because the factory creates this interface only for the TColorSwatch class
    // name.
    TColorSwatch* Swatch() const { return static_cast<TColorSwatch*>(widget()); }
};

// A combo box announced by its own name, its choice as the value.
class NamedComboAccessible : public QAccessibleWidget {
  public:
    explicit NamedComboAccessible(QComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        // The name still comes from the base class (the accessible name), and only the value is
        // the choice.
        if (t == QAccessible::Value) return Combo()->currentText();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override {
        return QStringList(showMenuAction()) << QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == showMenuAction()) {
            Combo()->showPopup();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

  private:
    QComboBox* Combo() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* AccessibleOf(const QString& class_name, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    // Non-widget objects get no interface from this factory.
    if (!widget) return nullptr;
    static const QStringList dialogs{QStringLiteral("lumadrin::ui::TFolderPicker"),
                                     QStringLiteral("lumadrin::ui::Toprogramuf"),
                                     QStringLiteral("lumadrin::ui::Tobrazekform")};
    if (class_name == QLatin1String("lumadrin::ui::TForm1"))
        return new ShownChildrenAccessible(widget, QAccessible::Window);
    if (dialogs.contains(class_name)) return new ShownChildrenAccessible(widget, QAccessible::Dialog);
    if (class_name == QLatin1String("lumadrin::ui::TOptionsPanel"))
        return new ShownChildrenAccessible(widget, QAccessible::Client);
    // The tool bar's extension button, hidden while the bar has room, has no name.
    if (class_name == QLatin1String("QToolBar")) return new ShownChildrenAccessible(widget, QAccessible::ToolBar);
    if (class_name == QLatin1String("lumadrin::ui::TColorSwatch"))
        return new SwatchAccessible(static_cast<TColorSwatch*>(widget));
    // Only combo boxes given an accessible name (for instance by LabelControl) get this interface.
    // Unnamed ones keep Qt's default.
    if (class_name == QLatin1String("QComboBox") && !widget->accessibleName().isEmpty())
        return new NamedComboAccessible(static_cast<QComboBox*>(widget));
    return nullptr;
}

}  // namespace

void InstallAccessibleRoles() {
    // The static flag registers the factory only once per process.
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(AccessibleOf);
}

void LabelControl(QLabel* label, QWidget* control) {
    label->setBuddy(control);
    QString name = label->text();
    // Every '&' is removed, including an escaped "&&". Then one trailing colon is cut before
    // trimming, so "Ti&tle:" becomes "Title", but "Title: " keeps its colon.
    name.remove(QLatin1Char('&'));
    if (name.endsWith(QLatin1Char(':'))) name.chop(1);
    control->setAccessibleName(name.trimmed());
}

}  // namespace lumadrin::ui
