#include "frontend/batch_run.h"

#include <deque>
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
#include "platform/file_writers.h"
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

// What the run has converted so far, for its summary.
struct Tally {
    std::size_t converted = 0;
    std::uint64_t sourceBytes = 0;
    std::uint64_t destinationBytes = 0;
};

// A file's end told on the console, in the order of the files.
void Tell(Reporter& reporter, bool quiet, const std::string& source, const std::string& destination, const OneFile& one,
          Tally& tally) {
    EndIfCut(reporter, one);
    if (one.end == OneFileEnd::Refused) {
        ReportProblem(reporter, one.name, one.reason);
        return;
    }
    ++tally.converted;
    tally.sourceBytes += one.notes.sourceBytes;
    tally.destinationBytes += one.notes.destinationBytes;
    if (!quiet) ShowFileLine(reporter.console, source, destination, one.notes);
}

// A file handed over to the writers and not told yet.
struct Untold {
    const std::string& source;
    const std::string& destination;
    OneFile one;
};

// How many files handed over may wait to be told while the run goes on, so
// that the writers always have some to make while one of them waits for the
// folder. Each holds at most 64 KiB, and a page of at most 65,536 cells.
constexpr std::size_t untoldAtMost = 48;

// Files handed over are told once the writers have finished them, the oldest
// first: all but `kept` of them, waiting for each.
void TellFinished(FileWriters& writers, std::deque<Untold>& untold, std::size_t kept, Reporter& reporter, bool quiet,
                  Tally& tally) {
    while (untold.size() > kept) {
        Untold& oldest = untold.front();
        OneFile one = FinishedFile(std::move(oldest.one), TakeFinishedFile(writers), oldest.destination);
        Tell(reporter, quiet, oldest.source, oldest.destination, one, tally);
        untold.pop_front();
    }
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

    bool quiet = HasOption(line, quietOption);
    ConversionChoice choice = ChoiceOf(line);
    // A progress line counts the files told, each before the next is begun:
    // there the run makes its files itself, as waiting for a writer to make
    // each one in turn takes longer.
    bool progress = !quiet && ShowsProgress(reporter.console);
    FileWriters writers;
    FileWriters* handTo = !progress && StartFileWriters(writers, formats.size()) ? &writers : nullptr;
    std::deque<Untold> untold;
    // Every file written counts, a source once for each format.
    Tally tally;
    std::size_t files = sources.size() * formats.size();
    for (std::size_t i = 0; i < sources.size(); ++i) {
        OneSource source{sources[i], handTo};
        for (std::size_t f = 0; f < formats.size(); ++f) {
            const std::string& destination = destinations[f][i];
            if (!quiet) ShowProgress(reporter.console, i * formats.size() + f, files, tally.sourceBytes);
            OneFile one = ConvertOneOf(source, destination, choice, *formats[f], reporter, f);
            if (one.end != OneFileEnd::Converted && one.end != OneFileEnd::Refused) EndOneSource(source);
            if (!quiet) ClearProgress(reporter.console);
            if (one.handedOver) {
                untold.push_back({sources[i], destination, std::move(one)});
                TellFinished(writers, untold, untoldAtMost, reporter, quiet, tally);
                continue;
            }
            TellFinished(writers, untold, 0, reporter, quiet, tally);
            Tell(reporter, quiet, sources[i], destination, one, tally);
        }
        EndOneSource(source);
    }
    TellFinished(writers, untold, 0, reporter, quiet, tally);
    StopFileWriters(writers);
    if (!quiet) ShowSummary(reporter.console, tally.converted, files, tally.sourceBytes, tally.destinationBytes);
    return tally.converted == files ? 0 : userErrorStatus;
}
