#include "frontend/batch_run.h"

#include <map>
#include <utility>
#include <vector>

#include "cli/target_folder.h"
#include "frontend/asked_formats.h"
#include "frontend/convert_one.h"
#include "frontend/file_lines.h"
#include "frontend/file_names.h"
#include "frontend/program_options.h"
#include "frontend/unix_end.h"
#include "platform/files.h"

namespace {

// The sources that exist, by the file they are (a file named twice, or by
// two links, lists each name), so that a destination is held against them
// at once, and each source is looked up once for every format.
using SourcesByFile = std::map<std::pair<unsigned long long, unsigned long long>, std::vector<std::size_t>>;

SourcesByFile FilesOf(const std::vector<std::string>& sources) {
    SourcesByFile files;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        FileStatus status;
        if (StatusOfName(sources[i], status) == 0) files[{status.device, status.inode}].push_back(i);
    }
    return files;
}

// Two FILEs for one destination, and a destination that would replace one of
// the FILEs: each is told, and nothing is converted.
bool DestinationsAreSafe(const std::vector<std::string>& sources, const SourcesByFile& sourceFiles,
                         const std::vector<std::string>& destinations, Reporter& reporter) {
    bool safe = true;
    std::map<std::string, std::size_t> firstSource;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        auto [found, added] = firstSource.emplace(destinations[i], i);
        if (added) continue;
        ReportProblem(reporter, destinations[i], MadeFromBoth(sources[found->second], sources[i]));
        safe = false;
    }
    for (std::size_t i = 0; i < destinations.size(); ++i) {
        FileStatus destination;
        if (StatusOfName(destinations[i], destination) != 0) continue;
        auto same = sourceFiles.find({destination.device, destination.inode});
        if (same == sourceFiles.end()) continue;
        for (std::size_t k : same->second)
            ReportProblem(reporter, destinations[i],
                          k == i ? RefusalReason(Refusal::SameFile) : OverwritesTheSource(sources[k]));
        safe = false;
    }
    return safe;
}

}  // namespace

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
    // Each format's files are named by its own extension: formats cannot
    // meet, only the files of one format can.
    std::vector<const OutputFormat*> formats = FormatsAskedFor(line).formats;
    std::vector<std::vector<std::string>> destinations(formats.size());
    SourcesByFile sourceFiles = FilesOf(sources);
    bool safe = true;
    for (std::size_t f = 0; f < formats.size(); ++f) {
        for (const std::string& source : sources)
            destinations[f].push_back(TargetName(folder, source, formats[f]->extension));
        safe = DestinationsAreSafe(sources, sourceFiles, destinations[f], reporter) && safe;
    }
    if (!safe) return userErrorStatus;

    Console& console = reporter.console;
    bool quiet = HasOption(line, quietOption);
    ConversionChoice choice = ChoiceOf(line);
    // Every file written counts, a source once for each format.
    std::size_t converted = 0, files = sources.size() * formats.size();
    std::uint64_t sourceBytes = 0, destinationBytes = 0;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        OneSource source{sources[i]};
        for (std::size_t f = 0; f < formats.size(); ++f) {
            const std::string& destination = destinations[f][i];
            if (!quiet) ShowProgress(console, i * formats.size() + f, files, sourceBytes);
            OneFile one = ConvertOneOf(source, destination, choice, *formats[f], reporter);
            if (one.end != OneFileEnd::Converted && one.end != OneFileEnd::Refused) EndOneSource(source);
            if (!quiet) ClearProgress(console);
            EndIfCut(reporter, one);
            if (one.end == OneFileEnd::Refused) {
                ReportProblem(reporter, one.name, one.reason);
                continue;
            }
            ++converted;
            sourceBytes += one.notes.sourceBytes;
            destinationBytes += one.notes.destinationBytes;
            if (!quiet) ShowFileLine(console, sources[i], destination, one.notes);
        }
        EndOneSource(source);
    }
    if (!quiet) ShowSummary(console, converted, files, sourceBytes, destinationBytes);
    return converted == files ? 0 : userErrorStatus;
}
