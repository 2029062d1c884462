/*
 * Converts one source into each format asked for, in two passes. The first settles and checks
 * every destination name and returns at the first refusal; the second converts through one shared
 * source, format by format. Usage errors and name refusals therefore come before any conversion
 * starts. In the second pass a refused format is reported and the others still run.
 */
#include "frontend/filter_run.h"

#include <algorithm>

#include "conversion/open_destination.h"
#include "frontend/asked_formats.h"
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
    std::vector<const OutputFormat*> formats = FormatsAskedFor(line).formats;
    const std::string& source = names[0];
    std::string sourceName =
        Stream(source) || source.empty() ? source : WithDefaultExtension(source, DefaultSourceExtension(line));
    // With a single name, "-" stands for both ends: standard input is converted to standard
    // output. With two names only the second decides.
    bool toStream = Stream(names.size() == 1 ? source : names[1]);
    // A stream is read or written once: it holds one format.
    if (formats.size() > 1 && (Stream(sourceName) || toStream)) {
        ReportUsageError(reporter, std::string(toStream ? "standard output" : "standard input") +
                                       " holds one format; --to names " + std::to_string(formats.size()));
        return usageErrorStatus;
    }
    // Kept in the order of formats, as the second pass pairs the two by index.
    std::vector<std::string> destinations;
    for (const OutputFormat* format : formats) {
        std::string destinationName;
        if (names.size() == 1)
            destinationName = Stream(source) ? source : DerivedDestinationName(sourceName, format->extension);
        else
            destinationName =
                Stream(names[1]) || names[1].empty() ? names[1] : WithDefaultExtension(names[1], format->extension);
        if (destinationName.empty()) {
            ReportRefusal(reporter, Refusal::EmptyDestination, destinationName);
            return userErrorStatus;
        }
        // "out.avt" keeps its extension for every format, so a second format arrives at the same
        // name; "out" gets a different ending from each format with its own extension.
        if (std::find(destinations.begin(), destinations.end(), destinationName) != destinations.end()) {
            ReportProblem(reporter, destinationName, "would be written in two formats; name it without an extension");
            return userErrorStatus;
        }
        // "-" is no file name, so the name checks apply only when both ends are named files.
        if (!Stream(sourceName) && !Stream(destinationName)) {
            if (DenoteSameFile(sourceName, destinationName)) {
                ReportRefusal(reporter, Refusal::SameFile, destinationName);
                return userErrorStatus;
            }
            // An ANSI file in the way is taken for a source, unless ANSI is what is asked for.
            if (format != &ansiFormat && ExistingAnsiFile(destinationName)) {
                ReportRefusal(reporter, Refusal::AnsiDestination, destinationName);
                return userErrorStatus;
            }
        }
        destinations.push_back(destinationName);
    }
    int status = 0;
    // Holds a reference to sourceName, which must outlive it.
    OneSource shared{sourceName};
    for (std::size_t f = 0; f < formats.size(); ++f) {
        const std::string& destinationName = destinations[f];
        OneFile one = ConvertOneOf(shared, destinationName, ChoiceOf(line), *formats[f], reporter);
        // EndIfCut ends the process for these outcomes, so the closing call after the loop would
        // not be reached. After Converted or Refused the source stays open for the next format.
        if (one.end != OneFileEnd::Converted && one.end != OneFileEnd::Refused) EndOneSource(shared);
        EndIfCut(reporter, one);
        if (one.end == OneFileEnd::Refused) {
            ReportProblem(reporter, one.name, one.reason);
            // A later success does not reset this: one refusal among three formats still makes the
            // run return userErrorStatus.
            status = userErrorStatus;
            continue;
        }
        if (!HasOption(line, quietOption) && !Stream(destinationName))
            ShowFileLine(reporter.console, sourceName, destinationName, one.notes);
    }
    EndOneSource(shared);
    return status;
}
