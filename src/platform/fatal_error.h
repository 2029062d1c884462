#pragma once

#include "platform/console.h"

// The file operations whose failure ends the program, each reported from its
// own fixed code location.
enum class FileOperation { Create, Read, Write, Close };

// Maps a Linux errno to the PC error number the report and exit status carry.
int ErrorNumber(int errnoValue, FileOperation operation);
const char* CodeLocation(FileOperation operation);
// "Runtime error NNN at SSSS:OOOO." and CR LF.
std::string RuntimeErrorReport(int errorNumber, FileOperation operation);

// Writes the console out, then the report to standard output, and ends the
// program with the error number. The destination is neither flushed nor closed.
// EINTR is no failure but Ctrl-C ending a wait: "^C" and status 255.
[[noreturn]] void FailFileOperation(Console& console, FileOperation operation, int errnoValue);
