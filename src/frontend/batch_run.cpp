#include "frontend/batch_run.h"

#include "cli/target_folder.h"
#include "frontend/convert_one.h"
#include "frontend/file_lines.h"
#include "frontend/file_names.h"
#include "frontend/program_options.h"
#include "frontend/unix_end.h"
#include "platform/files.h"

int RunBatch(const CommandLine& line, Reporter& reporter) {
    const std::vector<std::string>& sources = line.names;
    std::string folder = *OptionArgument(line, targetOption);
    if (sources.empty()) {
        ReportUsageError(reporter, "missing file operand");
        return usageErrorStatus;
    }
    if (int error = IsFolder(folder)) {
        ReportFileError(reporter, folder, error);
        return userErrorStatus;
    }
    std::vector<std::string> destinations;
    for (const std::string& source : sources)
        destinations.push_back(TargetName(folder, source, avatarFormat.extension));
    if (!TargetsAreSafe(sources, destinations, reporter)) return userErrorStatus;

    Console& console = reporter.console;
    bool quiet = HasOption(line, quietOption);
    Engine engine = EngineAskedFor(line);
    std::size_t converted = 0;
    std::uint64_t sourceBytes = 0, destinationBytes = 0;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        if (!quiet) ShowProgress(console, i, sources.size(), sourceBytes);
        OneFile one = ConvertOne(sources[i], destinations[i], engine, reporter);
        if (!quiet) ClearProgress(console);
        EndIfCut(reporter, one);
        if (one.end == OneFileEnd::Refused) {
            ReportProblem(reporter, one.name, one.reason);
            continue;
        }
        ++converted;
        sourceBytes += one.notes.sourceBytes;
        destinationBytes += one.notes.destinationBytes;
        if (!quiet) ShowFileLine(console, sources[i], destinations[i], one.notes);
    }
    if (!quiet) ShowSummary(console, converted, sources.size(), sourceBytes, destinationBytes);
    return converted == sources.size() ? 0 : userErrorStatus;
}
