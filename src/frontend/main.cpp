/*
 * Turns one process invocation into one exit status. Streams and signal handlers are prepared
 * before any output, RunProgram does the work, and the reporter's style, which that run may
 * change, decides how the process ends.
 */
#include <unistd.h>

#include <string>
#include <vector>

#include "cli/reporter.h"
#include "frontend/program_run.h"
#include "platform/signals.h"
#include "platform/standard_streams.h"

int main(int argc, char** argv) {
    ReserveStandardStreams();
    InstallSignalHandlers();
    Reporter reporter = MakeReporter(MessageStyle::Dos, "kelvoran");
    if (reporter.console.colours) RestoreColourOnTermination();
    std::vector<std::string> arguments(argv + 1, argv + argc);
    RunEnd end = RunProgram(arguments, reporter);
    // The run ends here alone; the destination is never flushed by an exit.
    if (reporter.style == MessageStyle::Unix) {
        FlushConsole(reporter.console);
        _exit(end.status);
    }
    _exit(EndOfRun(reporter, end));
}
