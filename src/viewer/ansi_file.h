#pragma once

#include <string>

#include "cli/reporter.h"
#include "viewer/drawn_file.h"

// Writes the drawn page as ANSI, its SAUCE record kept behind it (now
// describing ANSI text), to standard output when the name is empty, else to
// the file, which is refused when it is the source. Returns the exit status.
int WriteAnsiFile(DrawnFile& drawn, const std::string& outputName, Reporter& reporter);
