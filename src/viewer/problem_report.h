#pragma once

#include <string>

#include "cli/reporter.h"

// "kelvoran-view: NAME: reason" on standard error, the name shown safely.
void ReportProblem(Reporter& reporter, const std::string& name, const std::string& reason);
