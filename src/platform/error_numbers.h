#pragma once

#include <string>

#include "platform/file_failure.h"

// Maps a Linux errno to the PC error number the report and exit status carry.
int ErrorNumber(int errnoValue, FileOperation operation);
const char* CodeLocation(FileOperation operation);
// "Runtime error NNN at SSSS:OOOO." and CR LF.
std::string RuntimeErrorReport(int errorNumber, FileOperation operation);
