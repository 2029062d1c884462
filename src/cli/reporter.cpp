/*
 * Words what went wrong for the user and turns the end of a run into its exit status. A Reporter
 * carries the console, the message style and the program's name through all calls. Only refusals
 * differ by style; the other reports have the Unix form in both. EndOfRun comes last, since it
 * closes the console that the reports write to.
 */
#include "cli/reporter.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/error_numbers.h"
#include "platform/files.h"

const char* RefusalReason(Refusal refusal) {
    switch (refusal) {
        case Refusal::SameFile: return "would overwrite its source";
        case Refusal::OpenSource: return "cannot be opened";
        case Refusal::AnsiDestination: return "is an ANSI file, not a destination";
        case Refusal::ArtTooTall: return "art too tall for --screen";
        case Refusal::PageTooTall: return "art too tall for the page";
        case Refusal::EmptyDestination: return "destination name is empty";
        case Refusal::FileBeingRead: return "is the file being read";
        case Refusal::FolderLocked: return "its folder is not writable, so it cannot be replaced whole";
        case Refusal::ForeignOwner: return "belongs to another user or group, which a replacement would not keep";
    }
    // A value with no case above gets an empty reason; running off the end of the function would
    // be undefined.
    return "";
}

// Gives only the reason, without the name it is about: that goes separately to ReportProblem,
// which puts it in front.
std::string MadeFromBoth(std::string_view first, std::string_view second) {
    return "would be made from both " + std::string(first) + " and " + std::string(second);
}

std::string OverwritesTheSource(std::string_view source) { return "would overwrite the source " + std::string(source); }

namespace {

// The two-name form's texts, as the PC program wrote them.
const char* DosText(Refusal refusal) {
    switch (refusal) {
        case Refusal::SameFile: return "Error, file cannot overwrite itself.";
        case Refusal::OpenSource: return "Error opening source file!";
        case Refusal::AnsiDestination: return "Error, destination is an ANSI file.";
        case Refusal::ArtTooTall: return "Error, art too tall for --screen.";
        case Refusal::EmptyDestination: return "Error, destination name is empty.";
        case Refusal::FolderLocked: return "Error, destination folder is not writable.";
        case Refusal::ForeignOwner: return "Error, destination belongs to another user.";
        // Refusals without a text of their own here, such as PageTooTall, fall back to the Unix
        // reason. It then stands alone, without the name it was written to follow.
        default: return RefusalReason(refusal);
    }
}

}  // namespace

namespace {

// Builds "program: name: reason" and a line end, for instance "kelvoran: a.ans: cannot be opened",
// and flushes so that the message is out before the work goes on.
void UnixMessage(Reporter& reporter, std::string_view name, std::string_view reason) {
    WriteText(reporter.console, reporter.program);
    WriteText(reporter.console, ": ");
    // An empty name is shown as the shell would write it.
    if (name.empty()) WriteText(reporter.console, "''");
    WriteName(reporter.console, name);
    WriteText(reporter.console, ": ");
    WriteText(reporter.console, reason);
    WriteText(reporter.console, "\n");
    FlushConsole(reporter.console);
}

}  // namespace

Reporter MakeReporter(MessageStyle style, std::string program) {
    return Reporter{OpenConsole(), style, std::move(program)};
}

void ReportRefusal(Reporter& reporter, Refusal refusal, std::string_view name) {
    // The Unix form names the file; the texts below leave the name out.
    if (reporter.style == MessageStyle::Unix) return UnixMessage(reporter, name, RefusalReason(refusal));
    WriteText(reporter.console, DosText(refusal));
    WriteText(reporter.console, "\r\r\n");
}

void ReportFileError(Reporter& reporter, std::string_view name, int error) {
    // The error has to be an errno value. The text strerror returns may be overwritten by its next
    // call, so it is written at once and not kept.
    UnixMessage(reporter, name, std::strerror(error));
}

// The opening decides the message first, and the failure is read only for Ready and Failed, so a
// caller passing either of these must have filled in its error.
void ReportUnwritten(Reporter& reporter, std::string_view name, DestinationOpening opening,
                     const FileFailure& failure) {
    switch (opening) {
        // Worded as the FileBeingRead refusal, not as the SameFile one, which says "would
        // overwrite its source".
        case DestinationOpening::SameFile: return UnixMessage(reporter, name, "is the file being read");
        case DestinationOpening::FolderLocked: return UnixMessage(reporter, name, RefusalReason(Refusal::FolderLocked));
        case DestinationOpening::ForeignOwner: return UnixMessage(reporter, name, RefusalReason(Refusal::ForeignOwner));
        case DestinationOpening::Ready:
        case DestinationOpening::Failed: break;
    }
    UnixMessage(reporter, name, std::strerror(failure.error));
}

void ReportProblem(Reporter& reporter, std::string_view name, std::string_view reason) {
    UnixMessage(reporter, name, reason);
}

void ReportUsageError(Reporter& reporter, std::string_view reason) {
    WriteText(reporter.console, reporter.program + ": ");
    WriteText(reporter.console, reason);
    WriteText(reporter.console, "\nTry '" + reporter.program + " --help'.\n");
    FlushConsole(reporter.console);
}

// An interruption outranks a failure, and a failure outranks the status the run worked out for
// itself. The console is closed on every path, so nothing may be reported through it afterwards.
int EndOfRun(Reporter& reporter, const RunEnd& end) {
    const FileFailure& failure = end.failure;
    // A read or write ended by Ctrl-C arrives as EINTR, so it is shown as a break and not as a
    // file error.
    if (failure.error == EINTR) ShowBreak(reporter.console);
    if (reporter.console.interrupted) {
        CloseConsole(reporter.console);
        return interruptedStatus;
    }
    // Closed before the report, which goes straight to descriptor 1 and not through the console,
    // so that the console's own text comes first.
    CloseConsole(reporter.console);
    if (!Failed(failure)) return end.status;
    // The same number appears in the report and becomes the exit status, as the help text promises
    // for the two-name form.
    int number = ErrorNumber(failure.error, failure.operation);
    std::string report = RuntimeErrorReport(number, failure.operation);
    WriteAllBytes(1, report.data(), report.size());
    return number;
}
