#pragma once

#include <string>

#include "platform/console.h"
#include "platform/files.h"

// Creates the destination, converts the open source into it and closes both.
// A failed file operation ends the program with the fatal report; a
// destination that turns out to be the source ends it as a user error.
void ConvertFile(SourceFile& source, const std::string& destinationName, Console& console);
