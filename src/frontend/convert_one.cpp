/*
 * Converts one file for the script forms and turns each way it can end into a OneFile, printing
 * nothing itself. The source is opened here, then passes through the default engine or through the
 * two screen steps. Whatever stops the run comes back as a RunEnd, from which Unconverted works
 * out the kind of end, the name to blame and the reason.
 */
#include "frontend/convert_one.h"

#include <cerrno>
#include <cstring>
#include <limits>

#include "art_source/art_source.h"
#include "frontend/conversion_files.h"
#include "frontend/convert_file.h"
#include "frontend/convert_screen.h"
#include "frontend/open_destination.h"
#include "platform/files.h"

namespace {

OneFile Refused(std::string name, std::string reason) {
    OneFile one;
    one.end = OneFileEnd::Refused;
    one.name = std::move(name);
    one.reason = std::move(reason);
    return one;
}

int OpenNamedSource(const std::string& name, ArtSource& source) {
    if (name != standardStreamName) return OpenArtSource(name, source);
    // Standard input is already open as descriptor 0, so no open can fail here.
    source.file.fd = 0;
    return 0;
}

// How a conversion that did not succeed is told.
OneFile Unconverted(const RunEnd& end, bool drawing, const std::string& sourceName, const std::string& destinationName,
                    const Console& console) {
    const FileFailure& failure = end.failure;
    // An interrupt is tested first, because it can come with no failure recorded or with another
    // one.
    if (console.interrupted || failure.error == EINTR) return {OneFileEnd::Interrupted, {}, {}, {}};
    // A stop without a failure is a refusal by status. Which one it was depends on the step that
    // stopped: drawing refuses tall art, and writing refuses a destination that is the source.
    if (!Failed(failure))
        return drawing ? Refused(sourceName, "art too tall for --screen")
                       : Refused(destinationName, "would overwrite its source");
    // A broken pipe counts as a vanished reader only on standard output. On a named destination it
    // is an ordinary write error with its own reason.
    if (failure.error == EPIPE && failure.operation == FileOperation::Write && destinationName == standardStreamName)
        return {OneFileEnd::OutputGone, {}, {}, {}};
    bool reading = failure.operation == FileOperation::Read;
    return Refused(reading ? sourceName : destinationName, std::strerror(failure.error));
}

}  // namespace

OneFile ConvertOne(const std::string& sourceName, const std::string& destinationName, bool screen, Reporter& reporter) {
    ArtSource source;
    source.waitContext = &reporter.console;
    source.beforeWait = FlushBeforeRead;
    if (int error = OpenNamedSource(sourceName, source)) {
        if (error == EINTR) return {OneFileEnd::Interrupted, {}, {}, {}};
        return Refused(sourceName, std::strerror(error));
    }
    OneFile one;
    one.notes.wanted = true;
    RunEnd end;
    bool drawing = false;
    if (!screen) {
        end = ConvertFile(source, destinationName, reporter, one.notes);
    } else {
        Screen drawn = MakeScreen(ScreenMode::Ansi);
        std::optional<RunEnd> stopped = DrawSource(source, drawn, reporter);
        // Remembered because the RunEnd alone does not tell which of the two steps ended the run.
        drawing = stopped.has_value();
        end = stopped ? *stopped : WriteScreenFile(source, drawn, destinationName, reporter, one.notes);
    }
    // A run that ended before FinishConversion, such as one with art too tall, may still hold the
    // source open.
    if (source.file.fd >= 0) CloseArtSource(source);
    if (Failed(end.failure) || end.status != 0 || reporter.console.interrupted) {
        return Unconverted(end, drawing, sourceName, destinationName, reporter.console);
    }
    // A source that is not a regular file has no size to ask for, so the bytes read are taken from
    // unread: at 500 below the maximum, this gives 500.
    one.notes.sourceBytes =
        source.regular ? source.fileSize : std::numeric_limits<std::uint64_t>::max() - source.unread;
    return one;
}
