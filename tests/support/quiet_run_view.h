#pragma once
// A build's view for tests that look at what a run told, not at how it drew its progress.
#include <functional>
#include <string>
#include <vector>

#include "builder/build_run.h"

namespace lumadrin::test {

class QuietRunView : public BuildRunView {
  public:
    void SetRunState(RunState) override {}
    void SetProgressRange(int) override {}
    void SetProgressPosition(int) override {}
    void SetStatusText(const std::string&) override {}
    bool CancelRequested() override { return false; }
    void ClearCancelRequest() override {}
    void ProcessPendingEvents() override {
        if (on_events) on_events(++photos_done);
    }
    void ShowWarning(const std::string& text) override { notices.push_back(text); }
    // Errors are told like the rest, and kept apart too.
    void ShowError(const std::string& text) override {
        notices.push_back(text);
        errors.push_back(text);
    }
    void OpenInBrowser(const std::filesystem::path&) override {}
    void RunEnded(const RunSummary& ended) override { summary = ended; }

    std::vector<std::string> notices;  // warnings, notices and errors, in order
    std::vector<std::string> errors;
    RunSummary summary;
    int photos_done = 0;
    std::function<void(int)> on_events;  // called with the count of photos done, as the run lets events in
};

}  // namespace lumadrin::test
