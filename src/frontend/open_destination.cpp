#include "frontend/open_destination.h"

#include "cli/console_texts.h"

std::optional<RunEnd> OpenDestination(ConversionFiles& files, const std::string& name, Reporter& reporter) {
    FlushConsoleBeforeWait(files.console);
    if (files.console.interrupted) return RunEnd{};
    switch (OpenDestinationFor(files.source.file, name, files.destination, files.failure)) {
        case DestinationOpening::Ready: return std::nullopt;
        case DestinationOpening::Failed: return RunEnd{0, files.failure};
        case DestinationOpening::SameFile: break;
    }
    SetColour(files.console, lightRed);
    ReportRefusal(reporter, Refusal::SameFile, name);
    return RunEnd{userErrorStatus, {}};
}
