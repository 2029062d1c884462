#pragma once

#include <optional>
#include <string>

#include "cli/reporter.h"
#include "frontend/conversion_files.h"

// Opens the conversion's destination once the console is written out (a FIFO
// waits for its reader). Returns how the run ends when it cannot go on: a
// failed open, or the destination is the source itself (refused).
std::optional<RunEnd> OpenDestination(ConversionFiles& files, const std::string& name, Reporter& reporter);
