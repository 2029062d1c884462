/*
 * Opens an art file, settles how its bytes are read and how wide its page is, and draws it onto
 * the screen held in a ViewedArt. DrawViewedArt runs the whole path: the record that OpenViewedArt
 * stores must be there before PageColumnsFor can take a width from it, and width and reading are
 * both set before DrawArt runs. Failures are reported under the file's name before false is
 * returned.
 */
#include "viewer/viewed_art.h"

#include "art_source/draw_art.h"
#include "conversion/source_format.h"

namespace {

EscapeReading EscapesOf(TerminalKind terminal) {
    switch (terminal) {
        case TerminalKind::Ansi: return EscapeReading::Understood;
        case TerminalKind::Avatar: return EscapeReading::Printed;
        case TerminalKind::Qodem: return EscapeReading::QodemFallback;
    }
    return EscapeReading::Understood;
}

}  // namespace

// On success the source stays open, and the caller must close it; when the record or status cannot
// be read, it is closed here.
bool OpenViewedArt(const std::string& name, Reporter& reporter, ArtSource& source, ViewedArt& art) {
    if (int error = OpenArtSource(name, source)) {
        ReportFileError(reporter, name, error);
        return false;
    }
    FileFailure failure = ReadArtRecord(source);
    // Asked only after a good read, so that an earlier error is not overwritten.
    if (!Failed(failure)) failure.error = StatusOfSource(source.file, art.identity);
    art.fileSize = source.fileSize;
    if (Failed(failure)) {
        CloseArtSource(source);
        ReportFileError(reporter, name, failure.error);
        return false;
    }
    art.hasRecord = source.sauce.found;
    art.fields = source.sauce.fields;
    art.record = source.sauce;
    return true;
}

Reading ReadingFor(const std::string& name, const ViewRequest& request) {
    Reading reading;
    ReadAs(reading, SourceFormat(name, request.from.empty() ? nullptr : FormatNamed(request.from)));
    // Must follow ReadAs, which settles the dialect; the requested terminal changes nothing for
    // other dialects.
    if (reading.dialect == ScreenMode::Avatar) reading.escapes = EscapesOf(request.terminal);
    reading.bareLineFeed = request.bareLineFeed;
    return reading;
}

int PageColumnsFor(const std::string& name, const ViewRequest& request, const ViewedArt& art) {
    if (request.columns != 0) return request.columns;
    // AVATAR readers are 80 columns wide, whatever art an AVATAR file was made from.
    if (ReadingFor(name, request).dialect == ScreenMode::Avatar) return defaultColumns;
    // 0 means no width is known: a recorded 132 gives 132, no record gives defaultColumns.
    int recorded = art.hasRecord ? SauceColumns(art.fields) : 0;
    return recorded != 0 ? recorded : defaultColumns;
}

bool DrawViewedArt(const std::string& name, const ViewRequest& request, Reporter& reporter, ViewedArt& art) {
    ArtSource source;
    if (!OpenViewedArt(name, reporter, source, art)) return false;
    int columns = PageColumnsFor(name, request, art);
    // Checked before the page is sized, so a refused width never reaches SetPageColumns.
    if (columns > widestColumns) {
        CloseArtSource(source);
        ReportProblem(reporter, name,
                      "made for " + std::to_string(columns) + " columns, wider than a page (at most " +
                          std::to_string(widestColumns) + "; --columns=N draws it N wide)");
        return false;
    }
    SetPageColumns(art.screen.page, columns);
    art.screen.reading = ReadingFor(name, request);
    DrawnArt drawn = DrawArt(source, art.screen);
    CloseArtSource(source);
    if (Failed(drawn.failure)) {
        ReportFileError(reporter, name, drawn.failure.error);
        return false;
    }
    if (drawn.pastPage) {
        ReportRefusal(reporter, Refusal::PageTooTall, name);
        return false;
    }
    return true;
}
