#pragma once

#include <optional>
#include <string>

#include "cli/reporter.h"
#include "frontend/conversion_files.h"

// The name that stands for standard output, as source for standard input.
inline constexpr const char* standardStreamName = "-";

// Opens the conversion's destination ("-": standard output) once the console
// is written out (a FIFO waits for its reader). Returns how the run ends when
// it cannot go on: a failed open, or the destination is the source itself
// (refused with userErrorStatus, told on the console in the DOS style only).
std::optional<RunEnd> OpenDestination(ConversionFiles& files, const std::string& name, Reporter& reporter);
