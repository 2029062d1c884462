#include "platform/interrupt.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t breakRequested = 0;

void OnBreak(int) { breakRequested = 1; }

}  // namespace

void InstallBreakHandler() {
    struct sigaction action = {};
    action.sa_handler = OnBreak;
    sigemptyset(&action.sa_mask);
    // Reads and writes interrupted by the signal resume instead of failing.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);

    // A console on a closed pipe must not end the conversion.
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
}

bool BreakRequested() { return breakRequested != 0; }
