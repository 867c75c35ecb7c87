#include "app/terminal_view.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <csignal>
#include <ostream>

#include "app/cli_common.h"
#include "platform/message_text.h"

extern char** environ;

namespace lumadrin::cli {
namespace {

// The first cancelling signal that arrived, 0 while none has; the one piece of state a signal may touch.
volatile std::sig_atomic_t g_cancel_signal = 0;

void OnCancelSignal(int number) {
    if (g_cancel_signal == 0) g_cancel_signal = number;
}

bool Ignored(const struct sigaction& action) {
    return (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler == SIG_IGN;
}

}  // namespace

TerminalRunView::TerminalRunView(std::ostream& err, bool show_progress)
    : err_(err), show_progress_(show_progress) {
    g_cancel_signal = 0;
    struct sigaction action {};
    action.sa_handler = OnCancelSignal;
    sigemptyset(&action.sa_mask);
    for (int number : kCancelSignals) sigaddset(&action.sa_mask, number);
    // SA_RESETHAND: the first signal asks the run to stop after the photo in hand; a second identical one
    // finds the default disposition and ends the program at once. SA_RESTART: a write the signal interrupts
    // goes on, so the photo in hand is still written whole.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    for (std::size_t i = 0; i < kCancelSignals.size(); ++i) {
        sigaction(kCancelSignals[i], nullptr, &previous_[i]);
        // A signal ignored when the program started (nohup, a background job of a plain shell) stays ignored.
        if (!Ignored(previous_[i])) sigaction(kCancelSignals[i], &action, nullptr);
    }
}

TerminalRunView::~TerminalRunView() {
    for (std::size_t i = 0; i < kCancelSignals.size(); ++i)
        sigaction(kCancelSignals[i], &previous_[i], nullptr);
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
    const int number = g_cancel_signal;
    if (number != 0) cancel_signal_ = number;
    return number != 0;
}

void TerminalRunView::ClearCancelRequest() {
    g_cancel_signal = 0;
}

void TerminalRunView::ShowWarning(const std::string& text) {
    ClearLine();
    err_ << MessageToUtf8(text) << "\n";
}

void TerminalRunView::ShowError(const std::string& text) {
    ClearLine();
    err_ << "lumadrin-cli: " << MessageToUtf8(text) << "\n";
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
