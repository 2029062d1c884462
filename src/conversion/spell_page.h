#pragma once

#include <memory>

#include "art_source/art_source.h"
#include "conversion/conversion_files.h"
#include "conversion/conversion_notes.h"
#include "conversion/output_format.h"
#include "platform/destination.h"
#include "screen/screen.h"
#include "writers/page_spelling.h"

// A drawn page written into a file of a format: on the run's own thread, or
// on a writer's thread while the run reads and draws the next sources.

// A source drawn once for the formats of one run: the first conversion that
// spells the page reads and draws it here, the others spell it as it stands.
// Pages handed to the writers are shared with them until their files are
// told back; nothing draws on a page once it is drawn.
struct DrawnSource {
    Screen screen = MakeScreen(ScreenMode::Ansi);
    bool drawn = false;
};

// The page in the format through the files' destination, without the record.
void SpellPage(ConversionFiles& files, const Screen& drawn, const PageForm& form);

// A page that a writer's thread spells into its new file, and what the
// spelling counted there, to be read once the file is told back.
struct PageSpelledAway {
    std::shared_ptr<const DrawnSource> page;
    const OutputFormat* format = nullptr;
    PageForm form;
    ArtSource source;  // closed: its record goes behind the page
    ConversionNotes notes;
};

// The writers' content of such a file (context: the PageSpelledAway): the
// page, then the record behind it.
FileFailure SpellPageAway(void* context, Destination& destination);
