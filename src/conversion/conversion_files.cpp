#include "conversion/conversion_files.h"

#include <cerrno>
#include <string>

#include "cli/console_texts.h"
#include "platform/signals.h"

bool Stopped(ConversionFiles& files) {
    if (!Failed(files.failure) && BreakRequested()) files.failure = {FileOperation::Read, EINTR};
    return Failed(files.failure);
}

std::size_t FillFromSource(void* context, std::uint8_t* buffer, std::size_t capacity) {
    auto& files = *static_cast<ConversionFiles*>(context);
    if (Stopped(files)) return 0;
    std::size_t count = 0;
    files.failure = ReadArtText(files.source, buffer, capacity, count);
    if (files.countCodes) ScanText(files.scan, files.notes, buffer, count);
    return count;
}

void DrainToDestination(void* context, const std::uint8_t* data, std::size_t size) {
    auto& files = *static_cast<ConversionFiles*>(context);
    if (Stopped(files)) return;
    files.failure = WriteToDestination(files.destination, data, size);
    CountWritten(files.written, data, size);
    files.notes.destinationBytes += size;
    if (files.countCodes) CountKeptSequences(files.output, files.notes, data, size);
}

void MarksOnConsole(void* context, std::size_t count) {
    auto& files = *static_cast<ConversionFiles*>(context);
    if (Stopped(files) || !files.marksShown) return;
    WriteRepeatedText(files.console, consoleMark, count);
}

void FlushBeforeRead(void* console) { FlushConsoleBeforeWait(*static_cast<Console*>(console)); }

void FinishConversion(ConversionFiles& files) {
    if (!Stopped(files) && files.source.sauce.found) {
        std::string trailer =
            SauceTrailer(files.source.sauce, files.written, files.format.sauceDataType, files.format.sauceFileType);
        files.failure = WriteToDestination(files.destination, reinterpret_cast<const std::uint8_t*>(trailer.data()),
                                           trailer.size());
        files.notes.destinationBytes += trailer.size();
    }
    if (files.countCodes) FinishScan(files.scan, files.notes);
    // A source drawn for several formats is closed by the first.
    if (!Stopped(files) && files.source.file.fd >= 0) files.failure = CloseArtSource(files.source);
    if (!Stopped(files)) files.failure = FinishDestination(files.destination);
    if (Stopped(files)) AbandonDestination(files.destination);
}
