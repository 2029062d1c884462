#pragma once

#include <string_view>

#include "conversion/output_format.h"
#include "screen/reading.h"

// The format a source is read in: the one named with --from, else the one its
// name's extension says (".pcb" in any letter case), else ANSI, as every
// source was read before there were others.
const OutputFormat& SourceFormat(std::string_view name, const OutputFormat* chosen);
// Sets the reading to the format's dialect and codes, leaving the reader's
// other choices as they are.
void ReadAs(Reading& reading, const OutputFormat& format);
// Only ANSI in code page 437 can be translated item by item; a source in any
// other format is drawn first and its page written.
bool TranslatableSource(const OutputFormat& format);
