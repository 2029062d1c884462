/*
 * Reads the command line, picks the message style and hands the run to one of three forms: batch,
 * filter or classic. The checks run in a fixed order, and the first that applies ends the run. The
 * style is settled before the first report because it shapes how errors are told; some checks
 * switch it to Unix themselves, since their options do not leave the classic form.
 */
#include "frontend/program_run.h"

#include <algorithm>

#include "cli/console_texts.h"
#include "cli/target_folder.h"
#include "cli/version.h"
#include "conversion/open_destination.h"
#include "frontend/asked_formats.h"
#include "frontend/batch_run.h"
#include "frontend/classic_run.h"
#include "frontend/filter_run.h"
#include "frontend/program_options.h"

namespace {

// Writes to descriptor 1 through a console of its own, so the reporter's console and its settings
// are not involved.
void ShowHelp() {
    Console output = OpenConsoleOn(1);
    output.unixLineEnds = true;
    ShowUsage(output);
    ShowOptions(output);
    CloseConsole(output);
}

void ShowVersion() {
    Console output = OpenConsoleOn(1);
    WriteText(output, std::string("kelvoran ") + programVersion + "\n");
    FlushConsole(output);
}

bool NamesAStandardStream(const std::vector<std::string>& names) {
    return std::find(names.begin(), names.end(), standardStreamName) != names.end();
}

// The two-name form as it always was: none of the options and names of the
// forms made for scripts.
bool HasClassicForm(const CommandLine& line) {
    // --screen, --crlf, --from and --bare-lf are not tested here: "--screen PIC OUT" remains a
    // classic run, while adding -q makes it a filter run.
    return line.error.empty() && !HasOption(line, helpOption) && !HasOption(line, versionOption) &&
           !HasOption(line, targetOption) && !HasOption(line, quietOption) && !HasOption(line, toOption) &&
           !NamesAStandardStream(line.names);
}

// Two target folders: which one was meant is not for the program to guess.
std::string TargetGivenTwice(const CommandLine& line) {
    std::vector<std::string> folders;
    for (const FoundOption& option : line.options)
        if (option.id == targetOption) folders.push_back(option.argument);
    // An empty result means no error, as with the other checks RunProgram makes.
    if (folders.size() < 2) return "";
    return SecondTargetFolder(folders[0], folders[1]);
}

}  // namespace

RunEnd RunProgram(const std::vector<std::string>& arguments, Reporter& reporter) {
    CommandLine line = ReadCommandLine(arguments, programOptions);
    if (!HasClassicForm(line)) reporter.style = MessageStyle::Unix;
    if (!line.error.empty()) {
        ReportUsageError(reporter, line.error);
        return {usageErrorStatus, {}};
    }
    // Help comes before version and before every check of option arguments, so "--help --bare-lf
    // x" still shows the help.
    if (HasOption(line, helpOption)) {
        ShowHelp();
        return {};
    }
    if (HasOption(line, versionOption)) {
        ShowVersion();
        return {};
    }
    if (std::string twice = TargetGivenTwice(line); !twice.empty()) {
        reporter.style = MessageStyle::Unix;
        ReportUsageError(reporter, twice);
        return {usageErrorStatus, {}};
    }
    if (std::string error = BareLineFeedError(line); !error.empty()) {
        // --bare-lf alone keeps the classic form, so the style has to be switched before the error
        // is told.
        reporter.style = MessageStyle::Unix;
        ReportUsageError(reporter, error);
        return {usageErrorStatus, {}};
    }
    if (std::string error = FormatsAskedFor(line).error; !error.empty()) {
        ReportUsageError(reporter, error);
        return {usageErrorStatus, {}};
    }
    // SourceFormatAskedFor returns null for an unknown name as well as for a missing option.
    // Refusing unknown names here lets later code read null as "each source's own format".
    if (std::optional<std::string> from = OptionArgument(line, fromOption); from && !FormatNamed(*from)) {
        ReportUsageError(reporter, "invalid argument '" + *from + "' for '--from' (" + FormatNames() + ")");
        return {usageErrorStatus, {}};
    }
    // Only a bare "kelvoran" shows the usage screen: options with no file are a mistake.
    if (!line.options.empty() && line.names.empty()) {
        reporter.style = MessageStyle::Unix;
        ReportUsageError(reporter, "missing file operand");
        return {usageErrorStatus, {}};
    }
    // Has to stand before the style test: -t also sets the Unix style, so a batch would otherwise
    // go to RunFilter.
    if (HasOption(line, targetOption)) return {RunBatch(line, reporter), {}};
    if (reporter.style == MessageStyle::Unix) return {RunFilter(line, reporter), {}};
    return RunClassic(line, reporter);
}
