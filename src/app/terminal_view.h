#pragma once
// The build run's view in a terminal: a progress bar on stderr (only on a terminal), messages on stderr, and
// Ctrl-C, SIGTERM or SIGHUP as the cancel request, honoured at the run's next poll.
#include <signal.h>

#include <array>
#include <iosfwd>

#include "builder/build_run.h"

namespace lumadrin::cli {

class TerminalRunView : public BuildRunView {
  public:
    TerminalRunView(std::ostream& err, bool show_progress);
    ~TerminalRunView() override;
    TerminalRunView(const TerminalRunView&) = delete;
    TerminalRunView& operator=(const TerminalRunView&) = delete;

    void SetRunState(RunState state) override;
    void SetProgressRange(int count) override;
    void SetProgressPosition(int position) override;
    void SetStatusText(const std::string& text) override;
    bool CancelRequested() override;
    void ClearCancelRequest() override;
    void ProcessPendingEvents() override {}
    void ShowWarning(const std::string& text) override;
    void ShowError(const std::string& text) override;
    void OpenInBrowser(const std::filesystem::path& file) override;
    void RunEnded(const RunSummary& summary) override { summary_ = summary; }

    // How the last run ended.
    const RunSummary& summary() const { return summary_; }

    // The signal behind the last cancel request the run saw (SIGINT, SIGTERM or SIGHUP); 0 while there was
    // none. It outlives ClearCancelRequest(), which the run calls before it reports the cancel.
    int CancelSignal() const { return cancel_signal_; }

  private:
    static constexpr std::array<int, 3> kCancelSignals = {SIGINT, SIGTERM, SIGHUP};

    void Draw();
    void ClearLine();
    std::ostream& err_;
    bool show_progress_;
    int count_ = 0;
    int position_ = 0;
    std::string status_;  // UTF-8
    int cancel_signal_ = 0;
    RunSummary summary_;
    std::array<struct sigaction, kCancelSignals.size()> previous_{};  // restored at the end
};

}  // namespace lumadrin::cli
