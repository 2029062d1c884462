#pragma once

#include "frontend/sauce_record.h"
#include "platform/console.h"
#include "platform/files.h"

// Reads the record from the end of a regular source file before the
// conversion reads anything; any other source has none. A failed read ends
// the program with the fatal report.
SauceRecord ReadSauceRecord(SourceFile& source, Console& console);
// Writes the trailer behind the converted text when the source had a record.
void WriteSauceTrailer(DestinationFile& destination, const SauceRecord& sauce, const WrittenText& text,
                       Console& console);
