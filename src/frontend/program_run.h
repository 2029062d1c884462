#pragma once

#include <string>
#include <vector>

#include "cli/reporter.h"

// One run of the program from banner to completion; returns how it ends.
RunEnd RunProgram(const std::vector<std::string>& arguments, Reporter& reporter);
