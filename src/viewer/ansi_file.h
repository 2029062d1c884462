#pragma once

#include <string>

#include "cli/reporter.h"
#include "viewer/standard_output.h"
#include "viewer/viewed_art.h"

// Writes the drawn page as ANSI, its SAUCE record kept behind it (now
// describing ANSI text), to standard output when the output name is empty,
// else to that file; either is refused when it is the file the art was read
// from. Returns the exit status; a failed write to standard output is left in
// `out`.
int WriteAnsiFile(const ViewedArt& art, const std::string& outputName, Reporter& reporter, StandardOutput& out);
