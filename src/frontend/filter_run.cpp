#include "frontend/filter_run.h"

#include "conversion/open_destination.h"
#include "frontend/convert_one.h"
#include "frontend/file_lines.h"
#include "frontend/file_names.h"
#include "frontend/program_options.h"
#include "frontend/unix_end.h"

namespace {

bool Stream(const std::string& name) { return name == standardStreamName; }

}  // namespace

int RunFilter(const CommandLine& line, Reporter& reporter) {
    const std::vector<std::string>& names = line.names;
    if (names.empty()) {
        ReportUsageError(reporter, "missing file operand");
        return usageErrorStatus;
    }
    if (names.size() > 2) {
        ReportUsageError(reporter, "extra operand '" + names[2] + "'");
        return usageErrorStatus;
    }
    const std::string& source = names[0];
    std::string sourceName = Stream(source) || source.empty() ? source : WithDefaultExtension(source, "ans");
    std::string destinationName;
    if (names.size() == 1)
        destinationName = Stream(source) ? source : DerivedDestinationName(sourceName, avatarFormat.extension);
    else
        destinationName =
            Stream(names[1]) || names[1].empty() ? names[1] : WithDefaultExtension(names[1], avatarFormat.extension);

    if (destinationName.empty()) {
        ReportProblem(reporter, destinationName, "destination name is empty");
        return userErrorStatus;
    }
    if (!Stream(sourceName) && !Stream(destinationName)) {
        if (DenoteSameFile(sourceName, destinationName)) {
            ReportProblem(reporter, destinationName, "would overwrite its source");
            return userErrorStatus;
        }
        if (ExistingAnsiFile(destinationName)) {
            ReportProblem(reporter, destinationName, "is an ANSI file, not a destination");
            return userErrorStatus;
        }
    }
    OneFile one = ConvertOne(sourceName, destinationName, ChoiceOf(line), reporter);
    EndIfCut(reporter, one);
    if (one.end == OneFileEnd::Refused) {
        ReportProblem(reporter, one.name, one.reason);
        return userErrorStatus;
    }
    if (!HasOption(line, quietOption) && !Stream(destinationName))
        ShowFileLine(reporter.console, sourceName, destinationName, one.notes);
    return 0;
}
