#pragma once

#include "cli/reporter.h"
#include "frontend/convert_one.h"

// A file cut short by Ctrl-C or by standard output's reader going away ends
// the whole run at once, by that signal, with nothing more on the console.
void EndIfCut(Reporter& reporter, const OneFile& one);
