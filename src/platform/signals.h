#pragma once

// Ctrl-C (SIGINT) stands in for the PC's Ctrl-Break: the handler only records
// the request, and the console acts on it at its next output.
// Also ignores the signals that would end the program instead of failing a
// write: a closed console pipe, and a file-size limit (the write then fails
// as on a full disk).
void InstallSignalHandlers();
bool BreakRequested();
