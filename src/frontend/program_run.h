#pragma once

#include <string>
#include <vector>

#include "platform/console.h"

// One run of the program from banner to completion; returns the exit status
// of every path it ends itself: 0 for usage and success, 1 for user errors.
int RunProgram(const std::vector<std::string>& arguments, Console& console);
