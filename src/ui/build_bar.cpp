/*
 * Builds the bottom bar as a vertical stack: a strip of two buttons placed by TAnchorLayout, a
 * progress bar, and a status bar whose one stretching panel is a TStatusLine. SetProgressRange
 * stores the photo count and restarts the timer, and SetProgressPosition relies on both for its "N
 * z M" text and its time estimate. ShowRunEnd writes the summary and, after a finished run, links
 * the target folder to the gallery's index page.
 */
#include "ui/build_bar.h"

#include <QFont>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "ui/anchor_layout.h"
#include "ui/main_window_layout.h"
#include "ui/qt_text.h"
#include <algorithm>
#include "ui/run_summary_text.h"
#include "ui/widgets.h"

namespace lumadrin::ui {
namespace {

constexpr int kStatusTop = kClientHeight - kStatusHeight;  // the status line, to the bottom
constexpr int kProgressTop = kStatusTop - kProgressHeight;
constexpr int kButtonsWidth = 260;  // "Vytvořit galerii" and "Storno" with their margins

}  // namespace

TBuildBar::TBuildBar(int client_width, QWidget* parent) : QWidget(parent) {
    auto* bar_layout = new QVBoxLayout(this);
    bar_layout->setContentsMargins(0, 0, 0, 0);
    bar_layout->setSpacing(0);
    auto* buttons = new QWidget(this);
    // The strip spans from kButtonsTop down to the progress bar. It may lose all width except
    // kButtonsWidth. Example: a client_width of 600 can lose 340, leaving a minimum width of 260.
    auto* buttons_layout = new TAnchorLayout(buttons, QSize(client_width, kProgressTop - kButtonsTop),
                                             QSize(client_width - kButtonsWidth, 0));
    const auto place_button = [buttons_layout](QWidget* control, QRect designed) {
        // Designed places are in the window client's coordinates, so they are shifted up by
        // kButtonsTop into the strip's own coordinates.
        buttons_layout->Put(control, designed.translated(0, -kButtonsTop));
    };
    vytvoritgaleriib = MakeButton(buttons, "Vytvořit galerii", QStyle::SP_DialogApplyButton, {});
    place_button(vytvoritgaleriib, {5, 470, 160, 36});
    QFont bold = vytvoritgaleriib->font();
    bold.setPixelSize(13);
    bold.setBold(true);
    vytvoritgaleriib->setFont(bold);
    stornob = new QPushButton(Ui("Storno"), buttons);
    place_button(stornob, {180, 475, 75, 25});
    stornob->setCursor(Qt::PointingHandCursor);
    // Storno stays disabled until SetRunning(true).
    stornob->setEnabled(false);

    pb1 = new QProgressBar(this);
    pb1->setAccessibleName(Ui("průběh vytváření galerie"));
    pb1->setTextVisible(false);
    pb1->setRange(0, 100);
    pb1->setValue(0);
    pb1->setFixedHeight(kProgressHeight);
    sb1 = new QStatusBar(this);
    sb1->setAccessibleName(Ui("stav"));
    sb1->setSizeGripEnabled(false);
    // This fixed height equals kStatusHeight.
    sb1->setFixedHeight(kClientHeight - kStatusTop);
    bar_layout->addWidget(buttons);
    bar_layout->addWidget(pb1);
    bar_layout->addWidget(sb1);
    status_text_ = new TStatusLine(sb1);
    status_text_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // A click on the status line's link is passed on as this bar's GalleryLinkActivated signal.
    connect(status_text_, &QLabel::linkActivated, this, &TBuildBar::GalleryLinkActivated);
    sb1->addWidget(status_text_, 1);
}

void TBuildBar::SetRunning(bool running) {
    stornob->setEnabled(running);
    vytvoritgaleriib->setEnabled(!running);
    // Hides the "N z M" text when idle, while the last value stays on the bar.
    if (!running) pb1->setTextVisible(false);
}

void TBuildBar::SetProgressRange(int count) {
    // A bar whose range is 0 to 0 shows a busy animation in Qt; an empty run shows an empty bar instead.
    pb1->setRange(0, count > 0 ? count : 1);
    // count_ keeps the real count, even 0, which turns the text and the estimate off.
    count_ = count;
    started_.start();
}

void TBuildBar::SetProgressPosition(int position) {
    pb1->setValue(position);
    pb1->setTextVisible(count_ > 0);
    if (count_ <= 0) return;
    QString text = Ui("%1 z %2").arg(position).arg(count_);
    // The time left once a few seconds of the run tell how long a photo takes.
    const qint64 elapsed = started_.isValid() ? started_.elapsed() : 0;
    // No estimate at position 0 (which would divide by zero), at the end, or in the first
    // kEstimateAfterMs.
    if (position > 0 && position < count_ && elapsed >= kEstimateAfterMs) {
        // The estimate is the time per done photo times the photos remaining, in seconds. Example:
        // after 6000 ms with 10 of 40 done, it is 6000×30/10/1000 = 18 s. For 90 s it shows
        // (90+30)/60 = 2 min, and an estimate of 0 shows as 1 s.
        const qint64 left = elapsed * (count_ - position) / position / 1000;
        text += left < 60 ? Ui(", zbývá asi %1 s").arg(std::max<qint64>(left, 1))
                          : Ui(", zbývá asi %1 min").arg((left + 30) / 60);
    }
    pb1->setFormat(text);
}

void TBuildBar::SetStatusText(const QString& text) {
    status_text_->SetPlainText(text);
}

void TBuildBar::ShowRunEnd(const RunSummary& summary) {
    const QString text = RunSummaryText(summary, false);
    // Cancelled or failed runs get plain text with no link.
    if (summary.outcome != BuildOutcome::Finished) {
        status_text_->SetPlainText(text);
        return;
    }
    // The target folder, at the end of the text, is the link to the gallery.
    const QString target = PathToQString(summary.target);
    // As many characters as the target path has are cut from the end, so the rest stays plain and
    // the path is the link text pointing to index.html.
    status_text_->SetLinkText(text.left(text.size() - target.size()), target,
                              PathToQString(summary.target / "index.html"));
}

}  // namespace lumadrin::ui
