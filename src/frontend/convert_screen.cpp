#include "frontend/convert_screen.h"

#include "art_source/draw_art.h"
#include "frontend/conversion_files.h"
#include "frontend/open_destination.h"
#include "screen/cell_looks.h"
#include "writers/avatar_page.h"

namespace {

std::uint64_t UndrawableCells(const Screen& screen) {
    std::uint64_t count = 0;
    for (int row = 0; row < UsedRows(screen); ++row)
        for (int column = 0; column < screenColumns; ++column)
            if (IsUndrawable(CellAt(screen, row, column).character)) ++count;
    return count;
}

}  // namespace

std::optional<RunEnd> DrawSource(ArtSource& source, Screen& screen, Reporter& reporter) {
    if (FileFailure failure = ReadArtRecord(source); Failed(failure)) return RunEnd{0, failure};
    DrawnArt drawn = DrawArt(source, screen);
    if (Failed(drawn.failure) || reporter.console.interrupted) return RunEnd{0, drawn.failure};
    if (drawn.pastPage) {
        if (reporter.style == MessageStyle::Dos) ReportRefusal(reporter, Refusal::ArtTooTall, "");
        return RunEnd{userErrorStatus, {}};
    }
    return std::nullopt;
}

RunEnd WriteScreenFile(ArtSource& source, const Screen& screen, const std::string& destinationName, Reporter& reporter,
                       ConversionNotes& notes) {
    ConversionFiles files{source, reporter.console, {}, {}, {}, notes, reporter.style == MessageStyle::Dos};
    if (std::optional<RunEnd> refused = OpenDestination(files, destinationName, reporter)) return *refused;
    if (notes.wanted) notes.undrawableCells = UndrawableCells(screen);
    std::size_t written = EncodePage(screen, ByteSink{&files, DrainToDestination}, MarkSink{&files, MarksOnConsole});
    // The page may end in a code whose last byte is 0x1A, which ends nothing:
    // the record always stands after a 0x1A of its own.
    files.written = WrittenText{written, 0};
    FinishConversion(files);
    return {0, files.failure};
}
