#pragma once

#include <memory>
#include <string>

#include "art_source/art_source.h"
#include "conversion/conversion_notes.h"
#include "conversion/output_format.h"
#include "conversion/spell_page.h"
#include "platform/console.h"
#include "platform/file_failure.h"
#include "screen/screen.h"
#include "writers/page_spelling.h"

// One conversion, for every form of both programs: an open source, the
// engine, the format and the destination's name in; what came of it out.
// Nothing is told here: the caller tells the report in its own style.

struct FileWriters;

enum class Engine {
    Translation,  // the source's bytes translated item by item, in the format's stream translation
    Screen,       // the source drawn on the screen model first, the finished page then spelled
};

struct ConversionRequest {
    ArtSource& source;  // open; its record is read here
    Engine engine;
    const OutputFormat& format;
    const std::string& destination;  // "-": standard output
    Console& console;                // written out before every wait
    bool marks = false;              // the progress marks shown on the console
    // The default engine reads each LF of the source that does not follow a
    // CR as CR LF, for readers on a raw line; the page is written with CR LF
    // line ends anyway.
    bool crlf = false;
    // Called once the art is known to be convertible, before the destination
    // is opened.
    void (*beforeWriting)(void* context) = nullptr;
    void* context = nullptr;
    // The page of a source converted into several formats, or null; with it
    // the source is read only while the page is not drawn yet.
    std::shared_ptr<DrawnSource> drawn{};
    const OutputFormat* from = nullptr;  // the source's format; nullptr: ANSI
    // How the drawn page reads a line feed with no CR before it.
    BareLineFeed bareLineFeed = BareLineFeed::NewLine;
    // Where a new file is handed over, or null: finished, or with its page
    // for a writer's thread to spell.
    FileWriters* writers = nullptr;
    std::size_t lane = 0;  // the format's place among the run's, for the writers
};

enum class ConversionEnd {
    Converted,
    TooTall,   // the screen engine: the art went past the page, nothing was created
    SameFile,  // the destination is the open source: nothing was changed
    // An existing destination that cannot be replaced whole, refused before
    // anything was written:
    FolderLocked,  // its folder takes no new file
    ForeignOwner,  // its owner or group would not be kept
    Stopped,       // see the failure; none when Ctrl-C came before the destination was opened
};

struct ConversionReport {
    ConversionEnd end = ConversionEnd::Converted;
    Engine engine = Engine::Translation;  // the one that ran
    FileFailure failure;
    ConversionNotes notes;
    // The file went to the writers, who tell how it ended.
    bool handedOver = false;
    // Its page too: the spelling's notes are there once the file is told back.
    std::shared_ptr<const PageSpelledAway> spelledAway{};
};

ConversionReport ConvertArt(const ConversionRequest& request);

// How wide the source's page is drawn for the format, once its record is
// read: AVATAR readers are 80 columns wide, the text formats take the width
// the record gives (80 without one).
int PageColumnsFor(const OutputFormat& format, const ArtSource& source);

// Whether the conversion translates the source item by item: only when that
// engine is asked for, the format has a translation and the source is ANSI
// in code page 437; every other is drawn and its page spelled.
bool TranslatesItemByItem(Engine engine, const OutputFormat& format, const OutputFormat& from);
