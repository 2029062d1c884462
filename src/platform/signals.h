#pragma once

#include <string>

// Ctrl-C (SIGINT) stands in for the PC's Ctrl-Break: the handler only records
// the request; the console acts on it at its next output, and a read, write
// or open that waits is interrupted so that it acts there.
// Also ignores the signals that would end the program instead of failing a
// write: a closed console pipe, and a file-size limit (the write then fails
// as on a full disk). SIGTERM, SIGHUP and SIGQUIT remove the temporary file
// being written before they end the program as they would have.
void InstallSignalHandlers();
// For a program that writes files but reads no Ctrl-C of its own (the
// viewer): a file-size limit fails the write instead of ending the program,
// and Ctrl-C, SIGTERM, SIGHUP and SIGQUIT remove the temporary file being
// written before they end the program as they would have.
void InstallFileSignalHandlers();
// For a terminal console: SIGTERM, SIGHUP and SIGQUIT give the terminal its
// default foreground back before they end the program as they would have.
void RestoreColourOnTermination();
// The file that a termination signal removes; an empty name forgets it.
void RemoveOnTermination(const std::string& name);
// Between the two calls that put a finished file in place of an older one:
// Ctrl-C and the termination signals wait until it stands there.
void HoldTerminationSignals();
void ReleaseTerminationSignals();
// Ends the program by the signal's default action, as a Unix filter ends on a
// closed pipe (SIGPIPE) or Ctrl-C (SIGINT), so that a calling shell sees it.
void EndBySignal(int signalNumber);
bool BreakRequested();
