#pragma once
// oprogramuf: what the program is, with two clickable lines: the home page (opens in the browser) and the
// contact (starts an e-mail). Not modal; closing only hides it.
// Glossary: oprogramu "about the program"; Label1 what the program is, Label2 its licence, Label9 the home
// page's caption, Label3 the home page, Label4 the contact; VersionLabel the program's version.
#include <QWidget>

class QLabel;

namespace lumadrin::ui {

class TClickLabel;
class TDialogs;

inline constexpr int kAboutClientWidth = 312;
inline constexpr int kAboutClientHeight = 173;

class Toprogramuf : public QWidget {
    Q_OBJECT
  public:
    Toprogramuf(TDialogs& dialogs, QWidget* parent);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    TClickLabel* Label4 = nullptr;
    QLabel* Label9 = nullptr;
    TClickLabel* Label3 = nullptr;
    QLabel* VersionLabel = nullptr;

  public slots:
    // Through the desktop's default handlers; a link they cannot open is not reported.
    void Label3Click();
    void Label4Click();

  protected:
    // Escape closes (hides) the window.
    void keyPressEvent(QKeyEvent* event) override;

  private:
    TDialogs& dialogs_;
};

}  // namespace lumadrin::ui
