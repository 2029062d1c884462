#include <string>
#include <vector>

#include "frontend/program_run.h"
#include "platform/console.h"
#include "platform/signals.h"
#include "platform/standard_streams.h"

int main(int argc, char** argv) {
    ReserveStandardStreams();
    InstallSignalHandlers();
    Console console = OpenConsole();
    if (console.colours) RestoreColourOnTermination();
    std::vector<std::string> arguments(argv + 1, argv + argc);
    EndProgram(console, RunProgram(arguments, console));
}
