#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/file_failure.h"
#include "platform/files.h"

// The file a conversion writes, from its opening to its end, never left half
// written. A regular file, or a new name, is written to a new temporary file
// in the same folder (beside a symbolic link's target, so the link stays) and
// renamed over the name only once everything is written; a failure, Ctrl-C or
// a termination signal removes the temporary file, and an existing file stays
// as it was. A new name is written where the file system allows it to a file
// without a name, which gets the name once written and otherwise vanishes by
// itself: one change of the folder instead of three. The new file gets an existing file's permission bits. A device,
// a FIFO or standard output is written directly; so is an existing file in a
// folder that takes no new file, emptied once it is known not to be the
// source. Every failure of the opening is one of the create location.
struct Destination {
    DestinationFile file;
    std::string finalName;      // what the temporary file replaces
    std::string temporaryName;  // empty when written directly
    bool unnamed = false;       // a new file that gets its name once written
    // A temporary file's small writes, held so that a small conversion and
    // its trailer reach the file in one write.
    std::string held;
};

enum class DestinationOpening {
    Ready,     // open for writing
    SameFile,  // the name leads to the open source: nothing was changed
    Failed,    // see the failure
};

DestinationOpening OpenDestinationFor(const SourceFile& source, const std::string& name, Destination& destination,
                                      FileFailure& failure);
// Standard output, written directly; refused when it is the open source.
DestinationOpening OpenStandardOutputFor(const SourceFile& source, Destination& destination, FileFailure& failure);
FileFailure WriteToDestination(Destination& destination, const std::uint8_t* data, std::size_t size);
// The whole conversion is written: what is held is written, the file is
// closed, and a temporary file takes the destination's name (a failure there
// is one of the close location).
FileFailure FinishDestination(Destination& destination);
// A conversion that failed: a temporary file is removed, a direct one left as
// far as it was written.
void AbandonDestination(Destination& destination);
