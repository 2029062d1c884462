#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/file_failure.h"
#include "platform/files.h"

// The file a conversion writes, from its opening to its end. Opened for
// writing without truncating and created when missing; only once it is known
// not to be the open source is a regular file emptied, so that no path, link
// or race between the name checks and the open can truncate the source.
// Every failure is one of the create location.
struct Destination {
    DestinationFile file;
};

enum class DestinationOpening {
    Ready,     // open for writing; a regular file has been emptied
    SameFile,  // the name leads to the open source: nothing was changed
    Failed,    // see the failure
};

DestinationOpening OpenDestinationFor(const SourceFile& source, const std::string& name, Destination& destination,
                                      FileFailure& failure);
FileFailure WriteToDestination(Destination& destination, const std::uint8_t* data, std::size_t size);
// The whole conversion is written: the file is closed.
FileFailure FinishDestination(Destination& destination);
// A conversion that failed leaves the file as far as it was written.
void AbandonDestination(Destination& destination);
