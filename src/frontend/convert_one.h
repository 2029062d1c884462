#pragma once

#include <memory>
#include <optional>
#include <string>

#include "art_source/art_source.h"
#include "cli/reporter.h"
#include "conversion/convert_art.h"
#include "frontend/program_options.h"

// One conversion of the forms made for scripts: the named source ("-":
// standard input, its SAUCE record kept when it is a regular file) into the
// destination ("-": standard output) in the format, by the engine asked for
// (the screen engine for a format the default one cannot write), exactly as a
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
    // The file went to the writers: how it ended is known once they tell it
    // back (FinishedFile), and with its page what the spelling counted.
    bool handedOver = false;
    std::shared_ptr<const PageSpelledAway> spelledAway{};
};

// With writers, a new file is handed over to them once finished.
OneFile ConvertOne(const std::string& sourceName, const std::string& destinationName, ConversionChoice choice,
                   const OutputFormat& format, Reporter& reporter, FileWriters* writers = nullptr,
                   std::size_t lane = 0);
// A file handed over, as the writers told it back.
OneFile FinishedFile(OneFile one, const FileFailure& failure, const std::string& destinationName);

// One source converted into several formats: the source is opened and drawn
// once for every format written from the page; a format with a translation
// of its own, under the default engine, reads the source again. A source
// that cannot be read or drawn is refused for each of them.
struct OneSource {
    const std::string& name;
    FileWriters* writers = nullptr;  // see ConvertOne
    ArtSource source{};
    std::shared_ptr<DrawnSource> drawn = std::make_shared<DrawnSource>();
    bool opened = false;
    std::optional<OneFile> refused{};  // the source's own refusal, told for every format
};

// The lane is the format's place among the run's (FileContent).
OneFile ConvertOneOf(OneSource& one, const std::string& destinationName, ConversionChoice choice,
                     const OutputFormat& format, Reporter& reporter, std::size_t lane = 0);
// Closes the source, once its formats are written.
void EndOneSource(OneSource& one);
