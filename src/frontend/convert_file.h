#pragma once

#include <string>

#include "art_source/art_source.h"
#include "cli/reporter.h"
#include "frontend/conversion_notes.h"

// The default engine: reads the source's record, opens the destination,
// converts the open source's text into it and closes both. Returns how the
// run ends: a destination that turns out to be the source is refused.
RunEnd ConvertFile(ArtSource& source, const std::string& destinationName, Reporter& reporter, ConversionNotes& notes);
