#include "platform/signals.h"

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <initializer_list>

namespace {

// Read by the batch's writer threads too, so an atomic that needs no lock,
// which a handler may set.
std::atomic<bool> breakRequested = false;
static_assert(std::atomic<bool>::is_always_lock_free);
volatile std::sig_atomic_t restoreColour = 0;
// The temporary file being written, set before its flag.
char temporaryFile[4096];
volatile std::sig_atomic_t temporaryFileSet = 0;

void OnBreak(int) { breakRequested.store(true, std::memory_order_relaxed); }

// No half-written file is left, the terminal gets its default foreground, then
// death by the same signal: the default action was restored on entry
// (SA_RESETHAND), and the signal raised here is delivered as the handler returns.
void OnTermination(int signalNumber) {
    if (temporaryFileSet) unlink(temporaryFile);
    if (restoreColour) {
        const char defaultForeground[] = "\x1b[39m";
        ssize_t ignored = write(2, defaultForeground, sizeof defaultForeground - 1);
        (void)ignored;
    }
    raise(signalNumber);
}

void HandleTermination(std::initializer_list<int> signalNumbers) {
    struct sigaction action = {};
    action.sa_handler = OnTermination;
    sigemptyset(&action.sa_mask);
    action.sa_flags = static_cast<int>(SA_RESETHAND);
    for (int signalNumber : signalNumbers) {
        struct sigaction previous;
        // A signal ignored from the start (nohup) stays ignored.
        if (sigaction(signalNumber, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
        sigaction(signalNumber, &action, nullptr);
    }
}

}  // namespace

void InstallSignalHandlers() {
    struct sigaction action = {};
    action.sa_handler = OnBreak;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a read, write or open that waits returns EINTR, and the
    // file layer ends the wait there.
    action.sa_flags = 0;
    sigaction(SIGINT, &action, nullptr);

    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
    sigaction(SIGXFSZ, &ignore, nullptr);
    HandleTermination({SIGTERM, SIGHUP, SIGQUIT});
}

void InstallFileSignalHandlers() {
    std::signal(SIGXFSZ, SIG_IGN);
    HandleTermination({SIGINT, SIGTERM, SIGHUP, SIGQUIT});
}

void RestoreColourOnTermination() { restoreColour = 1; }

void RemoveOnTermination(const std::string& name) {
    temporaryFileSet = 0;
    if (name.empty() || name.size() >= sizeof temporaryFile) return;
    std::memcpy(temporaryFile, name.c_str(), name.size() + 1);
    temporaryFileSet = 1;
}

namespace {

sigset_t heldBefore;

}  // namespace

void HoldTerminationSignals() {
    sigset_t held;
    sigemptyset(&held);
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&held, signalNumber);
    sigprocmask(SIG_BLOCK, &held, &heldBefore);
}

void ReleaseTerminationSignals() { sigprocmask(SIG_SETMASK, &heldBefore, nullptr); }

void EndBySignal(int signalNumber) {
    std::signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

bool BreakRequested() { return breakRequested.load(std::memory_order_relaxed); }
