/*
 * Writes out the console, gives up with no failure recorded if that was interrupted, then opens
 * standard output or the named file for the source.
 */
#include "conversion/open_destination.h"

DestinationOpening OpenConversionDestination(ConversionFiles& files, const std::string& name) {
    FlushConsoleBeforeWait(*files.console);
    if (files.console->interrupted) return DestinationOpening::Failed;
    return name == standardStreamName ? OpenStandardOutputFor(files.source.file, files.destination, files.failure)
                                      : OpenDestinationFor(files.source.file, name, files.destination, files.failure);
}
