#pragma once

#include <string>

#include "platform/console.h"
#include "platform/files.h"

enum class DestinationOpening {
    Ready,     // open for writing; a regular file has been emptied
    SameFile,  // the name leads to the open source: nothing was changed
};

// Opens the destination for the open source: for writing and without
// truncating, created when missing. Only once it is known not to be the
// source itself is a regular file emptied, so that no path, link or race
// between the name checks and the open can truncate the source. A failed open
// or truncation ends the program with the fatal report at the create location.
DestinationOpening OpenDestinationFor(const SourceFile& source, const std::string& name, DestinationFile& destination,
                                      Console& console);
