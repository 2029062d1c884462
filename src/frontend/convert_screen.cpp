#include "frontend/convert_screen.h"

#include <string>

#include "art_source/draw_art.h"
#include "cli/console_texts.h"
#include "frontend/conversion_files.h"
#include "frontend/open_destination.h"
#include "writers/avatar_page.h"

std::optional<RunEnd> DrawSource(ArtSource& source, Screen& screen, Reporter& reporter) {
    if (FileFailure failure = ReadArtRecord(source); Failed(failure)) return RunEnd{0, failure};
    DrawnArt drawn = DrawArt(source, screen);
    // An interrupt may leave the failure empty, so callers have to look at console.interrupted as
    // well.
    if (Failed(drawn.failure) || reporter.console.interrupted) return RunEnd{0, drawn.failure};
    if (drawn.pastPage) {
        // Other styles get the status alone, and their caller words the message.
        if (reporter.style == MessageStyle::Dos) ReportRefusal(reporter, Refusal::ArtTooTall, "");
        return RunEnd{userErrorStatus, {}};
    }
    return std::nullopt;
}

namespace {

// One line each, after the marks, for what the output cannot show as the
// source does.
void ShowNotes(Console& console, const EncodedPage& page, const SauceRecord& sauce) {
    std::string notes;
    if (page.ctrlZCodes > 0)
        notes += "Note: " + std::to_string(page.ctrlZCodes) + (page.ctrlZCodes == 1 ? " code holds" : " codes hold") +
                 " a Ctrl-Z (1A); a sender that stops at the first Ctrl-Z cuts the file there.\r\n";
    if (page.undrawableCells > 0)
        notes +=
            "Note: " + std::to_string(page.undrawableCells) +
            (page.undrawableCells == 1 ? " cell could not be drawn (glyphs 05, 07-0D) and is written as a blank."
                                       : " cells could not be drawn (glyphs 05, 07-0D) and are written as blanks.") +
            "\r\n";
    // AVATAR readers are 80 columns wide: the page of --screen is too.
    int width = SauceColumns(sauce.fields);
    if (sauce.found && width != 0 && width != defaultColumns)
        notes += "Note: the art was made for " + std::to_string(width) + " columns and is drawn at 80.\r\n";
    if (notes.empty()) return;
    SetColour(console, lightGrey);
    WriteText(console, "\r\n" + notes);
}

}  // namespace

RunEnd WriteScreenFile(ArtSource& source, const Screen& screen, const std::string& destinationName, Reporter& reporter,
                       ConversionNotes& notes) {
    // countCodes stays false: the counts of kept sequences and raw controls belong to the default
    // engine.
    ConversionFiles files{source, reporter.console, {}, {}, {}, notes, reporter.style == MessageStyle::Dos};
    if (std::optional<RunEnd> refused = OpenDestination(files, destinationName, reporter)) return *refused;
    EncodedPage page = EncodePage(screen, ByteSink{&files, DrainToDestination}, MarkSink{&files, MarksOnConsole});
    if (notes.wanted) notes.undrawableCells = page.undrawableCells;
    // The page may end in a code whose last byte is 0x1A, which ends nothing:
    // the record always stands after a 0x1A of its own.
    files.written = WrittenText{page.bytes, 0};
    // The trailer is built from files.written, so the value set above must be in place before this
    // call.
    FinishConversion(files);
    // Both files are closed by now, so the notes describe a destination that was completed.
    if (!Failed(files.failure) && !reporter.console.interrupted && reporter.style == MessageStyle::Dos)
        ShowNotes(reporter.console, page, source.sauce);
    return {0, files.failure};
}
