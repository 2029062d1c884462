#include "viewer/viewed_art.h"

#include "art_source/draw_art.h"
#include "conversion/output_format.h"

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

bool OpenViewedArt(const std::string& name, Reporter& reporter, ArtSource& source, ViewedArt& art) {
    if (int error = OpenArtSource(name, source)) {
        ReportFileError(reporter, name, error);
        return false;
    }
    FileFailure failure = ReadArtRecord(source);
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

Reading ReadingFor(const std::string& name, TerminalKind terminal) {
    Reading reading;
    const OutputFormat* format = FormatOfFileName(name);
    if (format != nullptr && format->dialect == ScreenMode::Avatar) {
        reading.dialect = ScreenMode::Avatar;
        reading.escapes = EscapesOf(terminal);
    }
    return reading;
}

bool DrawViewedArt(const std::string& name, TerminalKind terminal, Reporter& reporter, ViewedArt& art) {
    ArtSource source;
    if (!OpenViewedArt(name, reporter, source, art)) return false;
    art.screen.reading = ReadingFor(name, terminal);
    DrawnArt drawn = DrawArt(source, art.screen);
    CloseArtSource(source);
    if (Failed(drawn.failure)) {
        ReportFileError(reporter, name, drawn.failure.error);
        return false;
    }
    if (drawn.pastPage) {
        ReportRefusal(reporter, Refusal::ArtTooTall, name);
        return false;
    }
    return true;
}
