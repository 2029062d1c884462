#pragma once

#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/destination.h"
#include "platform/file_failure.h"

// Where a program's errors and its end are told: the converter's DOS console
// texts (a message in the colour in force, the fatal report, "^C"), or the
// Unix form "program: NAME: reason" on standard error.
enum class MessageStyle { Dos, Unix };

struct Reporter {
    Console console;
    MessageStyle style = MessageStyle::Dos;
    std::string program;  // the Unix messages' first word
};

// The user errors of both programs, each told in the one text of its style
// below: the run ends with userErrorStatus, nothing created or changed.
enum class Refusal {
    SameFile,
    OpenSource,
    AnsiDestination,
    ArtTooTall,   // the converter's screen engine
    PageTooTall,  // the viewer
    EmptyDestination,
    FileBeingRead,  // an output that is one of the files read
    FolderLocked,   // an existing destination that cannot be replaced whole
    ForeignOwner,   // an existing destination whose owner a replacement would not keep
};

// The exit statuses of both programs.
inline constexpr int userErrorStatus = 1;  // a file not converted, drawn or written
// A command line that cannot be read; for --compare also a file that cannot
// be drawn, as cmp has it (1 is "they differ").
inline constexpr int usageErrorStatus = 2;
inline constexpr int troubleStatus = 2;
inline constexpr int interruptedStatus = 255;      // the two-name form cut by Ctrl-C, as on the PC
inline constexpr int viewerBreakStatus = 128 + 2;  // the viewer cut by Ctrl-C (SIGINT), as a shell has it

Reporter MakeReporter(MessageStyle style, std::string program);
void ReportRefusal(Reporter& reporter, Refusal refusal, std::string_view name);
// The reason of a refusal in the form "program: NAME: reason".
const char* RefusalReason(Refusal refusal);
// Two sources, or two files drawn, for one output.
std::string MadeFromBoth(std::string_view first, std::string_view second);
// A destination that is another of the run's sources.
std::string OverwritesTheSource(std::string_view source);
// The file could not be read: its name and the system's text for the errno.
void ReportFileError(Reporter& reporter, std::string_view name, int error);
// A destination that was not written, "program: NAME: reason": the file
// being read, a refused replacement, or the system's text for the failure.
void ReportUnwritten(Reporter& reporter, std::string_view name, DestinationOpening opening, const FileFailure& failure);
// "program: NAME: reason" with a reason of the program's own.
void ReportProblem(Reporter& reporter, std::string_view name, std::string_view reason);
// "program: reason" and "Try 'program --help'.", for a command line that
// cannot be read; the caller ends with usageErrorStatus.
void ReportUsageError(Reporter& reporter, std::string_view reason);
// How a run ended: the status of every path it ends itself (0 for usage and
// success, userErrorStatus for user errors), or a failure that decides it.
struct RunEnd {
    int status = 0;
    FileFailure failure;
};

// Ends the run in one place: a failed file operation gets the fatal report
// and its error number, Ctrl-C "^C" and 255; otherwise the status stands. The
// console is written out; returns the exit status.
int EndOfRun(Reporter& reporter, const RunEnd& end);
