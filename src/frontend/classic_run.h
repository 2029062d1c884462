#pragma once

#include "cli/command_line.h"
#include "cli/reporter.h"

// kelvoran [-s] source[.ans] [destination.avt]: the banner, the names by the
// first-dot rule, the header, the marks and the DOS messages; returns how the
// run ends.
RunEnd RunClassic(const CommandLine& line, Reporter& reporter);
