#include "platform/signals.h"

#include <unistd.h>

#include <csignal>
#include <initializer_list>

namespace {

volatile std::sig_atomic_t breakRequested = 0;

void OnBreak(int) { breakRequested = 1; }

// The terminal's default foreground, then death by the same signal: the
// default action was restored on entry (SA_RESETHAND), and the signal raised
// here is delivered as the handler returns.
void OnTermination(int signalNumber) {
    const char defaultForeground[] = "\x1b[39m";
    ssize_t ignored = write(2, defaultForeground, sizeof defaultForeground - 1);
    (void)ignored;
    raise(signalNumber);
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
}

void RestoreColourOnTermination() {
    struct sigaction action = {};
    action.sa_handler = OnTermination;
    sigemptyset(&action.sa_mask);
    action.sa_flags = static_cast<int>(SA_RESETHAND);
    for (int signalNumber : {SIGTERM, SIGHUP, SIGQUIT}) {
        struct sigaction previous;
        // A signal ignored from the start (nohup) stays ignored.
        if (sigaction(signalNumber, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
        sigaction(signalNumber, &action, nullptr);
    }
}

bool BreakRequested() { return breakRequested != 0; }
