/*
 * Runs one conversion from an open source to a finished, refused or handed-over destination.
 * ConvertArt chooses the engine: Translate streams the source through the callbacks of
 * ConversionFiles straight into the destination, while DrawAndSpell draws the whole page first,
 * then spells it here or hands it to the writers. Both fill the same ConversionReport, and both
 * read the source's record before opening the destination, because the page width and the trailer
 * depend on it.
 */
#include "conversion/convert_art.h"

#include <limits>
#include <memory>
#include <optional>
#include <utility>

#include "art_source/draw_art.h"
#include "conversion/conversion_files.h"
#include "conversion/open_destination.h"
#include "conversion/source_format.h"
#include "platform/file_writers.h"
#include "sauce/ice_colours.h"

namespace {

ConversionEnd EndOf(const FileFailure& failure) {
    return Failed(failure) ? ConversionEnd::Stopped : ConversionEnd::Converted;
}

// Opens the destination for the files; the end of the conversion when it cannot go on.
std::optional<ConversionEnd> Opened(const ConversionRequest& request, ConversionFiles& files) {
    // An empty optional means the conversion goes on; any other value is the end to report.
    switch (OpenConversionDestination(files, request.destination)) {
        case DestinationOpening::Ready: return std::nullopt;
        case DestinationOpening::Failed: return ConversionEnd::Stopped;
        case DestinationOpening::FolderLocked: return ConversionEnd::FolderLocked;
        case DestinationOpening::ForeignOwner: return ConversionEnd::ForeignOwner;
        case DestinationOpening::SameFile: return ConversionEnd::SameFile;
    }
    return ConversionEnd::Stopped;
}

void Told(const ConversionRequest& request) {
    if (request.beforeWriting) request.beforeWriting(request.context);
}

void Translate(const ConversionRequest& request, ConversionReport& report) {
    // This engine never refuses art for its height, so the caller is told at once.
    Told(request);
    report.failure = ReadArtRecord(request.source);
    if (Failed(report.failure)) {
        report.end = ConversionEnd::Stopped;
        return;
    }
    // The notes are held by reference, so the byte counts made by the callbacks land in the report
    // directly.
    ConversionFiles files{request.source, &request.console, request.format, {}, {}, {},
                          report.notes,   request.marks,    request.crlf};
    files.destination.writers = request.writers;
    if (std::optional<ConversionEnd> end = Opened(request, files)) {
        report.end = *end;
        report.failure = files.failure;
        return;
    }
    // Reader, writer and progress hold the address of files, which therefore has to stay in place
    // until the translation returns.
    InputReader reader = MakeInputReader(ByteSource{&files, FillFromSource});
    OutputWriter writer = MakeOutputWriter(ByteSink{&files, DrainToDestination});
    ProgressConsole progress{&files, MarksOnConsole};
    // A failure does not break off this call: the source then reads as ended, and FinishConversion
    // acts on the recorded failure.
    report.notes.translation = request.format.translate(reader, writer, progress);
    FinishConversion(files);
    report.failure = files.failure;
    report.end = EndOf(files.failure);
    report.handedOver = files.destination.handedOver;
}

// The page is drawn whole before anything is created, so that art too tall
// for it is refused first.
// Reads the source's record and draws its text; false when the conversion
// cannot go on (the report says why).
bool Draw(const ConversionRequest& request, Screen& drawn, ConversionReport& report) {
    report.failure = ReadArtRecord(request.source);
    if (Failed(report.failure)) {
        report.end = ConversionEnd::Stopped;
        return false;
    }
    // The width is set after the record is read and before any drawing, as it comes from the
    // record and shapes the page.
    SetPageColumns(drawn.page, PageColumnsFor(request.format, request.source));
    if (request.from != nullptr) ReadAs(drawn.reading, *request.from);
    drawn.reading.bareLineFeed = request.bareLineFeed;
    DrawnArt art = DrawArt(request.source, drawn);
    // Ctrl-C can end the drawing with no failed file operation, so Stopped may be reported with an
    // empty failure.
    if (Failed(art.failure) || request.console.interrupted) {
        report.end = ConversionEnd::Stopped;
        report.failure = art.failure;
        return false;
    }
    if (art.pastPage) {
        report.end = ConversionEnd::TooTall;
        return false;
    }
    return true;
}

// Pages up to this many cells may wait for a writer's thread: with the files
// that wait to be told, the pages held stay a few MiB, whatever the art.
constexpr std::size_t spelledAwayAtMost = 64 * 1024;

// A new file whose page fits is spelled on a writer's thread, which makes the
// file there too; the source is closed first, as a finished conversion
// closes it. False when the page is to be spelled here.
bool HandedToSpell(const ConversionRequest& request, ConversionFiles& files, const std::shared_ptr<DrawnSource>& page,
                   const PageForm& form, ConversionReport& report) {
    Destination& destination = files.destination;
    // The limit is 65536 cells: a page of 80 by 819 (65520) may go to a writer's thread, one of 80
    // by 820 (65600) is spelled here.
    if (!destination.deferred || destination.writers == nullptr || page->screen.page.cells.size() > spelledAwayAtMost)
        return false;
    if (!Stopped(files) && request.source.file.fd >= 0) files.failure = CloseArtSource(request.source);
    // True is returned here too: the page is dealt with, and the caller must not go on to spell it
    // into an abandoned destination.
    if (Stopped(files)) {
        AbandonDestination(destination);
        report.failure = files.failure;
        report.end = ConversionEnd::Stopped;
        return true;
    }
    auto away = std::make_shared<PageSpelledAway>(PageSpelledAway{page, &request.format, form, request.source, {}});
    // The writers get only a bare pointer to the spelling work. The report takes over its
    // ownership below, so whoever holds the report has to keep it until the file is told back.
    HandOver(*destination.writers, destination, FileContent{SpellPageAway, away.get(), request.lane});
    report.handedOver = true;
    report.spelledAway = std::move(away);
    return true;
}

void DrawAndSpell(const ConversionRequest& request, ConversionReport& report) {
    std::shared_ptr<DrawnSource> page = request.drawn != nullptr ? request.drawn : std::make_shared<DrawnSource>();
    // A page shared between formats is drawn by the first and reused by the rest; drawn is set
    // only after success, so a failed drawing is never taken for a finished page.
    if (!page->drawn && !Draw(request, page->screen, report)) return;
    page->drawn = true;
    const Screen& drawn = page->screen;
    // Both notes come from the kept screen, so a format that skipped the drawing reports them as
    // well.
    report.notes.bareLineFeedsRead = drawn.terminal.bareLineFeeds;
    report.notes.bareLineFeedsDown = drawn.reading.bareLineFeed == BareLineFeed::Down;
    // The caller is told only now, when art too tall for the page has already been refused.
    Told(request);
    ConversionFiles files{request.source, &request.console, request.format, {}, {}, {}, report.notes, request.marks};
    files.destination.writers = request.writers;
    if (std::optional<ConversionEnd> end = Opened(request, files)) {
        report.end = *end;
        report.failure = files.failure;
        return;
    }
    // The form is copied because the ice colours depend on this source's record, while the format
    // is a constant shared by all conversions.
    PageForm form = request.format.page;
    form.iceColours = IceColours(IceChoice::FromRecord, request.source.sauce);
    if (HandedToSpell(request, files, page, form, report)) return;
    SpellPage(files, drawn, form);
    FinishConversion(files);
    report.failure = files.failure;
    report.end = EndOf(files.failure);
    report.handedOver = files.destination.handedOver;
}

}  // namespace

int PageColumnsFor(const OutputFormat& format, const ArtSource& source) {
    if (format.dialect == ScreenMode::Avatar) return defaultColumns;
    // A recorded width of 0 counts as none and falls back to the default.
    int recorded = source.sauce.found ? SauceColumns(source.sauce.fields) : 0;
    return recorded != 0 ? recorded : defaultColumns;
}

bool TranslatesItemByItem(Engine engine, const OutputFormat& format, const OutputFormat& from) {
    return engine == Engine::Translation && format.translate != nullptr && TranslatableSource(from);
}

ConversionReport ConvertArt(const ConversionRequest& request) {
    ConversionReport report;
    // A null source format stands for ANSI; "ans" is in the format table, so the result of the
    // look-up can be dereferenced.
    report.engine = TranslatesItemByItem(request.engine, request.format,
                                         request.from != nullptr ? *request.from : *FormatNamed("ans"))
                        ? Engine::Translation
                        : Engine::Screen;
    if (report.engine == Engine::Translation)
        Translate(request, report);
    else
        DrawAndSpell(request, report);
    const ArtSource& source = request.source;
    // Without a regular file's size, the bytes read are taken from how far unread lies below the
    // maximum: at the maximum less 1000, the result is 1000.
    report.notes.sourceBytes =
        source.regular ? source.fileSize : std::numeric_limits<std::uint64_t>::max() - source.unread;
    return report;
}
