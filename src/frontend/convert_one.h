#pragma once

#include <string>

#include "cli/reporter.h"
#include "conversion/convert_art.h"
#include "frontend/program_options.h"

// One conversion of the forms made for scripts: the named source ("-":
// standard input, its SAUCE record kept when it is a regular file) into the
// destination ("-": standard output), by the engine asked for, exactly as a
// run of the two-name form converts it. Nothing is printed: a file that is not
// converted comes back with the name and reason of its error line.
enum class OneFileEnd {
    Converted,
    Refused,      // see name and reason
    Interrupted,  // Ctrl-C
    OutputGone,   // the reader of standard output went away
};

struct OneFile {
    OneFileEnd end = OneFileEnd::Converted;
    std::string name;
    std::string reason;
    ConversionNotes notes;
};

OneFile ConvertOne(const std::string& sourceName, const std::string& destinationName, ConversionChoice choice,
                   Reporter& reporter);
