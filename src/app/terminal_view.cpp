#include "app/terminal_view.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <csignal>
#include <ostream>

#include "app/cli_common.h"

extern char** environ;

namespace lumadrin::cli {
namespace {

volatile std::sig_atomic_t g_interrupted = 0;  // set by Ctrl-C; the one piece of state a signal may touch

void OnInterrupt(int) {
    g_interrupted = 1;
    std::signal(SIGINT, SIG_DFL);  // a second Ctrl-C ends the program at once
}

}  // namespace

TerminalRunView::TerminalRunView(std::ostream& err, bool show_progress)
    : err_(err), show_progress_(show_progress) {
    g_interrupted = 0;
    std::signal(SIGINT, OnInterrupt);
}

TerminalRunView::~TerminalRunView() {
    std::signal(SIGINT, SIG_DFL);
}

void TerminalRunView::SetRunState(RunState state) {
    if (state == RunState::Idle) ClearLine();
}

void TerminalRunView::SetProgressRange(int count) {
    count_ = count;
}

void TerminalRunView::SetProgressPosition(int position) {
    position_ = position;
    Draw();
}

void TerminalRunView::SetStatusText(const std::string& text) {
    status_ = ToTerminal(text);
    if (status_.empty()) {
        ClearLine();  // the run has ended
    } else {
        Draw();
    }
}

bool TerminalRunView::CancelRequested() {
    return g_interrupted != 0;
}

void TerminalRunView::ClearCancelRequest() {
    g_interrupted = 0;
}

void TerminalRunView::ShowWarning(const std::string& text) {
    ClearLine();
    err_ << ToTerminal(text) << "\n";
}

void TerminalRunView::ShowError(const std::string& text) {
    ClearLine();
    err_ << "lumadrin-cli: " << ToTerminal(text) << "\n";
}

void TerminalRunView::OpenInBrowser(const std::filesystem::path& file) {
    // Handed to the desktop's default handler; whether that works is not the run's concern.
    std::string path = file.string();
    char program[] = "xdg-open";
    char* argv[] = {program, path.data(), nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) == 0) {
        int status;
        waitpid(pid, &status, 0);
    }
}

void TerminalRunView::Draw() {
    if (!show_progress_ || count_ <= 0 || status_.empty()) return;
    constexpr int kWidth = 30;
    int filled = kWidth * position_ / count_;
    err_ << "\r\033[K[" << std::string(static_cast<std::size_t>(filled), '#')
         << std::string(static_cast<std::size_t>(kWidth - filled), ' ') << "] " << position_ + 1 << "/"
         << count_ << " " << status_ << std::flush;
}

void TerminalRunView::ClearLine() {
    if (show_progress_) err_ << "\r\033[K" << std::flush;
}

}  // namespace lumadrin::cli
