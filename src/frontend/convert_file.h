#pragma once

#include <string>

#include "platform/console.h"
#include "platform/files.h"

// Creates the destination, converts the open source into it and closes both.
// A failed file operation ends the program with the fatal report.
void ConvertFile(SourceFile& source, const std::string& destinationName, Console& console);
