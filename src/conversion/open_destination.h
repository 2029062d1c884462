#pragma once

#include <string>

#include "conversion/conversion_files.h"

// The name that stands for standard output, as source for standard input.
inline constexpr const char* standardStreamName = "-";

// Opens the conversion's destination ("-": standard output) once the console
// is written out (a FIFO waits for its reader). Ready, a failed open (see the
// files' failure; none when Ctrl-C came first), or the destination is the
// source itself.
DestinationOpening OpenConversionDestination(ConversionFiles& files, const std::string& name);
