/*
 * Gathers warnings from what drawing has counted and from the record, so the art must be drawn
 * before this is called.
 */
#include "viewer/reading_notes.h"

#include "cli/console_texts.h"
#include "sauce/sauce_fields.h"

std::vector<std::string> ReadingNotes(const ViewRequest& request, const ViewedArt& art) {
    std::vector<std::string> notes;
    std::uint64_t sequences = art.screen.parser.sequences;
    // Only the ANSI reading gets this note, as the advice is to try the pure terminal instead.
    if (art.screen.reading.dialect == ScreenMode::Avatar && request.terminal == TerminalKind::Ansi && sequences > 0)
        notes.push_back(std::to_string(sequences) + (sequences == 1 ? " escape sequence" : " escape sequences") +
                        ", read as ANSI; a pure AVATAR/0 terminal shows " + (sequences == 1 ? "it" : "them") +
                        " as text (--terminal=avatar)");
    // A width of 0 means that none is known. A record of 80 columns on a page of 132 gives "made
    // for 80 columns, shown in 132".
    int width = art.hasRecord ? SauceColumns(art.fields) : 0;
    if (width != 0 && width != art.screen.page.columns)
        notes.push_back("made for " + std::to_string(width) + " columns, shown in " +
                        std::to_string(art.screen.page.columns));
    std::uint64_t bare = art.screen.terminal.bareLineFeeds;
    if (bare > 0)
        notes.push_back(BareLineFeedsRead(bare, art.screen.reading.bareLineFeed == BareLineFeed::NewLine) +
                        (art.screen.reading.bareLineFeed == BareLineFeed::NewLine ? " (--bare-lf=down: one row down)"
                                                                                  : " (--bare-lf=down)"));
    return notes;
}
