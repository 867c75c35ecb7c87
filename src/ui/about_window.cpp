/*
 * Builds the fixed-size about window from labels at absolute positions, each sized to its text,
 * and centres the version line afterwards. Clicking the home-page or contact label asks TDialogs
 * to open the address. A plain Escape closes the window.
 */
#include "ui/about_window.h"

#include <QKeyEvent>
#include <QLabel>

#include "php/program_identity.h"
#include "platform/version.h"
#include "ui/dialogs.h"
#include "ui/qt_text.h"
#include "ui/screen_fit.h"
#include "ui/widgets.h"

namespace lumadrin::ui {
namespace {

// Point sizes of the design at the usual 96 dots per inch, as the main window sets its 8-point font.
void SetFontSize(QLabel* label, int pixels, bool bold = false) {
    // Starting from the label's current font keeps the inherited family and changes only the size
    // and weight.
    QFont font = label->font();
    font.setPixelSize(pixels);
    font.setBold(bold);
    label->setFont(font);
}

// One helper creates both plain and clickable labels, each owned by `parent` through Qt's parent
// tree.
template <typename Label>
Label* PlaceLabel(QWidget* parent, const QString& text, int x, int y) {
    auto* label = new Label(text, parent);
    label->move(x, y);
    return label;
}

}  // namespace

Toprogramuf::Toprogramuf(TDialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      dialogs_(dialogs) {
    setObjectName(QStringLiteral("oprogramuf"));
    setAttribute(Qt::WA_WindowPropagation);  // the main window's font
    setWindowTitle(Ui("O programu"));
    setFixedSize(kAboutClientWidth, kAboutClientHeight);

    Label1 = PlaceLabel<QLabel>(this, Ui("Nástroj pro tvorbu obrázkových galerií"), 15, 15);
    SetFontSize(Label1, 16);
    Label2 = PlaceLabel<QLabel>(this, Ui("freeware"), 115, 50);
    SetFontSize(Label2, 16, true);
    Label2->setStyleSheet(QStringLiteral("color: #FF0000;"));
    Label4 = PlaceLabel<TClickLabel>(this, Ui("napište nám: %1").arg(QString::fromLatin1(kContactAddress)),
                                     60, 80);
    Label4->setCursor(Qt::PointingHandCursor);
    Label9 = PlaceLabel<QLabel>(this, Ui("Domovská stránka:"), 105, 120);
    SetFontSize(Label9, 13);
    Label3 = PlaceLabel<TClickLabel>(this, QString::fromLatin1(kHomePageUrl), 89, 142);
    SetFontSize(Label3, 13, true);
    Label3->setStyleSheet(QStringLiteral("color: #0000FF;"));
    Label3->setCursor(Qt::PointingHandCursor);
    // In the free line between the contact and the home page, centred.
    VersionLabel = PlaceLabel<QLabel>(this, Ui("verze %1").arg(QString::fromLatin1(kProgramVersion)), 0, 100);
    // The casts give the braced list a single element type. adjustSize must run before centring,
    // because widths come from the text.
    for (QLabel* label :
         {Label1, Label2, static_cast<QLabel*>(Label4), Label9, static_cast<QLabel*>(Label3), VersionLabel})
        label->adjustSize();
    // For a version label 60 pixels wide, x = (312 - 60) / 2 = 126.
    VersionLabel->move((kAboutClientWidth - VersionLabel->width()) / 2, VersionLabel->y());

    connect(Label3, &TClickLabel::Clicked, this, &Toprogramuf::Label3Click);
    connect(Label4, &TClickLabel::Clicked, this, &Toprogramuf::Label4Click);
    // Runs last, once the fixed size is set.
    FitToScreen(this, size());
}

void Toprogramuf::keyPressEvent(QKeyEvent* event) {
    // Only Escape without modifiers closes. Shift+Escape and the like reach QWidget's default
    // handling below.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Toprogramuf::Label3Click() {
    dialogs_.OpenAddress(QString::fromLatin1(kHomePageUrl));
}

void Toprogramuf::Label4Click() {
    // The mailto: prefix makes the desktop start an e-mail rather than open a page.
    dialogs_.OpenAddress(QStringLiteral("mailto:") + QString::fromLatin1(kContactAddress));
}

}  // namespace lumadrin::ui
