#pragma once

#include <string>
#include <vector>

#include "cli/reporter.h"

// One run of the program from its command line to its end; returns how it
// ends. The forms made for scripts (-t, "-", -q) switch the reporter to the
// Unix style and end a run cut by Ctrl-C or a closed standard output by the
// signal itself.
RunEnd RunProgram(const std::vector<std::string>& arguments, Reporter& reporter);
