#include "frontend/unix_end.h"

#include <csignal>

#include "platform/signals.h"

void EndIfCut(Reporter& reporter, const OneFile& one) {
    if (one.end != OneFileEnd::Interrupted && one.end != OneFileEnd::OutputGone) return;
    // A "^C" of the console's own would stand beside the terminal's.
    reporter.console.pending.clear();
    EndBySignal(one.end == OneFileEnd::Interrupted ? SIGINT : SIGPIPE);
}
