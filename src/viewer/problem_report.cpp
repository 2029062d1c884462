/*
 * Writes one line with program, name and reason to the console, then flushes it.
 */
#include "viewer/problem_report.h"

void ReportProblem(Reporter& reporter, const std::string& name, const std::string& reason) {
    WriteText(reporter.console, reporter.program + ": ");
    WriteName(reporter.console, name);
    WriteText(reporter.console, ": " + reason + "\n");
    FlushConsole(reporter.console);
}
