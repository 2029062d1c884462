/*
 * Converts one source into one destination and returns the outcome as a OneFile, which the caller
 * tells. ConvertOneOf serves a source wanted in several formats: it opens the source once and
 * shares the drawn page between them, until EndOneSource closes it. Item-by-item translation, and
 * a page needed in another width, go through ConvertOne, which opens and closes the source for
 * itself. A file handed to the writers comes back marked handedOver, and FinishedFile completes
 * its outcome once the writer is done.
 */
#include "frontend/convert_one.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "art_source/art_source.h"
#include "conversion/conversion_files.h"
#include "conversion/convert_art.h"
#include "conversion/open_destination.h"
#include "conversion/source_format.h"
#include "platform/files.h"
#include "platform/standard_streams.h"

namespace {

OneFile Refused(std::string name, std::string reason) {
    OneFile one;
    one.end = OneFileEnd::Refused;
    one.name = std::move(name);
    one.reason = std::move(reason);
    return one;
}

// Returns 0 or an errno value. Standard input is taken by its descriptor instead of being opened.
int OpenNamedSource(const std::string& name, ArtSource& source) {
    if (name != standardStreamName) return OpenArtSource(name, source);
    // A closed standard input reads as closed, not as the empty /dev/null
    // that keeps its place.
    if (ClosedAtStart(0)) return EBADF;
    source.file.fd = 0;
    return 0;
}

// How a conversion that did not succeed is told.
OneFile Unconverted(const ConversionReport& report, const std::string& sourceName, const std::string& destinationName,
                    Engine engine, const Console& console) {
    const FileFailure& failure = report.failure;
    // Comes first, as an interrupt outranks whatever end the conversion reports.
    if (console.interrupted || failure.error == EINTR) return {OneFileEnd::Interrupted, {}, {}, {}};
    // Only a run that asked for the screen engine hears of it.
    if (report.end == ConversionEnd::TooTall)
        return Refused(sourceName,
                       RefusalReason(engine == Engine::Screen ? Refusal::ArtTooTall : Refusal::PageTooTall));
    if (report.end == ConversionEnd::SameFile) return Refused(destinationName, RefusalReason(Refusal::SameFile));
    if (report.end == ConversionEnd::FolderLocked)
        return Refused(destinationName, RefusalReason(Refusal::FolderLocked));
    if (report.end == ConversionEnd::ForeignOwner)
        return Refused(destinationName, RefusalReason(Refusal::ForeignOwner));
    // A reader that has gone from standard output is an end of its own, without an error text. The
    // same error on a named destination is told like other failures.
    if (failure.error == EPIPE && failure.operation == FileOperation::Write && destinationName == standardStreamName)
        return {OneFileEnd::OutputGone, {}, {}, {}};
    // Anything but a failed read is put down to the destination.
    bool reading = failure.operation == FileOperation::Read;
    return Refused(reading ? sourceName : destinationName, std::strerror(failure.error));
}

}  // namespace

// One OneSource serves all the formats of a source, one call after another. Its drawn pointer must
// be set from the start, as the page's state is looked at before the source is opened.
OneFile ConvertOneOf(OneSource& one, const std::string& destinationName, ConversionChoice choice,
                     const OutputFormat& format, Reporter& reporter, std::size_t lane) {
    const OutputFormat& from = SourceFormat(one.name, choice.from);
    // Translation reads the bytes from the start and uses no drawn page, so it gets an opening of
    // its own, whatever became of the shared one.
    if (TranslatesItemByItem(choice.engine, format, from))
        return ConvertOne(one.name, destinationName, choice, format, reporter, one.writers, lane);
    // Without this, a source that cannot be opened would be tried again for each format.
    if (one.refused) return *one.refused;
    // A page drawn for a format of another width is drawn again for this
    // one, from the named file opened anew.
    if (one.drawn->drawn && one.name != standardStreamName &&
        one.drawn->screen.page.columns != PageColumnsFor(format, one.source))
        return ConvertOne(one.name, destinationName, choice, format, reporter, one.writers, lane);
    // Opened by the first format that needs the page, and left open for those after it.
    if (!one.opened) {
        one.source.waitContext = &reporter.console;
        one.source.beforeWait = FlushBeforeRead;
        if (int error = OpenNamedSource(one.name, one.source)) {
            one.refused =
                error == EINTR ? OneFile{OneFileEnd::Interrupted, {}, {}, {}} : Refused(one.name, std::strerror(error));
            return *one.refused;
        }
        one.opened = true;
    }
    ConversionRequest request{one.source, choice.engine, format, destinationName, reporter.console, false, choice.crlf};
    // The page is shared through this pointer: ConvertArt draws it if it is not drawn yet and
    // spells it as it stands otherwise.
    request.drawn = one.drawn;
    request.from = &from;
    request.bareLineFeed = choice.bareLineFeed;
    request.writers = one.writers;
    request.lane = lane;
    ConversionReport report = ConvertArt(request);
    if (report.end != ConversionEnd::Converted || reporter.console.interrupted) {
        OneFile unconverted = Unconverted(report, one.name, destinationName, choice.engine, reporter.console);
        // Kept for failures too: RunBatch takes one result from the writers for each file marked
        // so, oldest first. A lost mark would pair the later files with the wrong results.
        unconverted.handedOver = report.handedOver;
        if (!one.drawn->drawn) one.refused = unconverted;
        return unconverted;
    }
    OneFile converted;
    converted.notes = report.notes;
    converted.handedOver = report.handedOver;
    converted.spelledAway = std::move(report.spelledAway);
    return converted;
}

// A second call does nothing, which RunBatch relies on after an interrupted file. A negative
// descriptor means the source is closed already.
void EndOneSource(OneSource& one) {
    if (one.opened && one.source.file.fd >= 0) CloseArtSource(one.source);
    one.opened = false;
}

// The source lives only for this call, so nothing of it is left for another format.
OneFile ConvertOne(const std::string& sourceName, const std::string& destinationName, ConversionChoice choice,
                   const OutputFormat& format, Reporter& reporter, FileWriters* writers, std::size_t lane) {
    ArtSource source;
    source.waitContext = &reporter.console;
    source.beforeWait = FlushBeforeRead;
    if (int error = OpenNamedSource(sourceName, source)) {
        if (error == EINTR) return {OneFileEnd::Interrupted, {}, {}, {}};
        return Refused(sourceName, std::strerror(error));
    }
    ConversionRequest request{source, choice.engine, format, destinationName, reporter.console, false, choice.crlf};
    request.from = &SourceFormat(sourceName, choice.from);
    request.bareLineFeed = choice.bareLineFeed;
    request.writers = writers;
    request.lane = lane;
    ConversionReport report = ConvertArt(request);
    if (source.file.fd >= 0) CloseArtSource(source);
    OneFile one;
    if (report.end != ConversionEnd::Converted || reporter.console.interrupted)
        one = Unconverted(report, sourceName, destinationName, choice.engine, reporter.console);
    else
        one.notes = report.notes;
    // Set after the outcome is chosen, since assigning Unconverted's result would wipe them.
    one.handedOver = report.handedOver;
    one.spelledAway = std::move(report.spelledAway);
    return one;
}

// To be called only when the writer has finished this very file: the notes in spelledAway are
// filled on the writer's thread, and the failure must be that file's own.
OneFile FinishedFile(OneFile one, const FileFailure& failure, const std::string& destinationName) {
    one.handedOver = false;
    if (one.spelledAway != nullptr) {
        // Just these two come from the writer; the other notes stay as the conversion left them.
        one.notes.page = one.spelledAway->notes.page;
        one.notes.destinationBytes = one.spelledAway->notes.destinationBytes;
        one.spelledAway = nullptr;
    }
    // A refusal already in the outcome stands when the writer reports no failure; a writer's
    // failure replaces it.
    if (!Failed(failure)) return one;
    if (failure.error == EINTR) return {OneFileEnd::Interrupted, {}, {}, {}};
    return Refused(destinationName, std::strerror(failure.error));
}
