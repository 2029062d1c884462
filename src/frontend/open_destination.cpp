/*
 * Opens standard output or the named file and translates the outcome: nothing when the conversion
 * may go on, otherwise how the run ends.
 */
#include "frontend/open_destination.h"

#include "cli/console_texts.h"

std::optional<RunEnd> OpenDestination(ConversionFiles& files, const std::string& name, Reporter& reporter) {
    FlushConsoleBeforeWait(files.console);
    // Tested before the open, so a Ctrl-C already noticed leaves the destination untouched.
    if (files.console.interrupted) return RunEnd{};
    DestinationOpening opening = name == standardStreamName
                                     ? OpenStandardOutputFor(files.source.file, files.destination, files.failure)
                                     : OpenDestinationFor(files.source.file, name, files.destination, files.failure);
    switch (opening) {
        case DestinationOpening::Ready: return std::nullopt;
        case DestinationOpening::Failed:
        case DestinationOpening::FolderLocked:
        case DestinationOpening::ForeignOwner: return RunEnd{0, files.failure};
        case DestinationOpening::SameFile: break;
    }
    if (reporter.style == MessageStyle::Dos) {
        SetColour(files.console, lightRed);
        ReportRefusal(reporter, Refusal::SameFile, name);
    }
    // The failure stays empty, so in the Unix style only the status tells the caller of this
    // refusal.
    return RunEnd{userErrorStatus, {}};
}
