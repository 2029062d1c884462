#pragma once

#include "cli/command_line.h"
#include "cli/reporter.h"

// kelvoran [-s] [-q] SOURCE|- [DESTINATION|-]: one file, the names by the
// two-name form's rules, "-" for standard input or output, errors as
// "kelvoran: NAME: reason", the file's line unless -q or the destination is
// standard output. Returns the exit status.
int RunFilter(const CommandLine& line, Reporter& reporter);
