#pragma once
// The build's bar at the bottom of the main window, in view however low the window: "Vytvořit galerii"
// (vytvoritgaleriib) and "Storno" (stornob), the progress bar (pb1) and the status line (sb1), which says
// what the run does and how it ended.
#include <QElapsedTimer>
#include <QString>
#include <QWidget>
#include <string>

#include "builder/build_run.h"

class QProgressBar;
class QPushButton;
class QStatusBar;

namespace lumadrin::ui {

class TStatusLine;

class TBuildBar : public QWidget {
    Q_OBJECT
  public:
    TBuildBar(int client_width, QWidget* parent);

    // Running: "Storno" enabled, "Vytvořit galerii" disabled; idle the other way round.
    void SetRunning(bool running);
    // The bar shows "N z M" and, once it can be estimated, the time left.
    void SetProgressRange(int count);
    void SetProgressPosition(int position);
    void SetStatusText(const QString& text);
    // The status line says how the run ended; after a finished run the target folder is the link to the
    // gallery.
    void ShowRunEnd(const RunSummary& summary);
    TStatusLine* StatusLine() const { return status_text_; }

    QPushButton* vytvoritgaleriib = nullptr;
    QPushButton* stornob = nullptr;
    QProgressBar* pb1 = nullptr;
    QStatusBar* sb1 = nullptr;

  signals:
    // A click (or Enter, Space) on the link of a finished run: the gallery's index.html.
    void GalleryLinkActivated(const QString& index);

  private:
    static constexpr qint64 kEstimateAfterMs = 3000;
    TStatusLine* status_text_ = nullptr;  // the one panel of sb1
    int count_ = 0;                       // photos of the run, for "N z M"
    QElapsedTimer started_;
};

}  // namespace lumadrin::ui
