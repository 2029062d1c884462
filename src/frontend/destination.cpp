/*
 * Opens the destination so that the source survives even when both names lead to one file: the
 * open leaves the contents alone, and emptying waits for the comparison.
 */
#include "frontend/destination.h"

#include "platform/fatal_error.h"

DestinationOpening OpenDestinationFor(const SourceFile& source, const std::string& name, DestinationFile& destination,
                                      Console& console) {
    // Opening a FIFO waits for its reader.
    FlushConsoleBeforeWait(console);
    if (int error = OpenDestination(name, destination)) FailFileOperation(console, FileOperation::Create, error);
    bool same = false;
    // The two open files are compared, not their names, so the answer holds for the very file that
    // would be emptied.
    if (int error = SameOpenFile(source, destination, same)) FailFileOperation(console, FileOperation::Create, error);
    if (same) {
        CloseDestination(destination);
        return DestinationOpening::SameFile;
    }
    // From here on the old contents are lost, so this has to stay the last step.
    if (int error = EmptyRegularFile(destination)) FailFileOperation(console, FileOperation::Create, error);
    return DestinationOpening::Ready;
}
