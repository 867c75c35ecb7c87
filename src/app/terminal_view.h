#pragma once
// The build run's view in a terminal: a progress bar on stderr (only on a terminal), messages on stderr, and
// Ctrl-C as the cancel request, honoured at the run's next poll.
#include <iosfwd>

#include "builder/build_run.h"

namespace lumadrin::cli {

class TerminalRunView : public TBuildRunView {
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

  private:
    void Draw();
    void ClearLine();
    std::ostream& err_;
    bool show_progress_;
    int count_ = 0;
    int position_ = 0;
    std::string status_;  // UTF-8
};

}  // namespace lumadrin::cli
