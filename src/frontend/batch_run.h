#pragma once

#include "cli/command_line.h"
#include "cli/reporter.h"

// kelvoran [-s] [-q] -t DIR FILE...: every FILE into DIR/NAME.avt in one run.
// Nothing is written when DIR is no folder, when two FILEs would give one
// destination or a destination is one of the FILEs; then each FILE is
// converted as a one-file run converts it, a failing one gets its error line
// and the others go on. Returns 0 when all were converted, else 1.
int RunBatch(const CommandLine& line, Reporter& reporter);
