/*
 * Carries bytes between a conversion engine and its files. FillFromSource brings the source's text
 * in and DrainToDestination sends the result out; both ask Stopped first, so the first failure
 * stays in files.failure and turns later calls into no-ops. FinishConversion comes last, since the
 * trailer is made from the count of text already written.
 */
#include "conversion/conversion_files.h"

#include <cerrno>
#include <string>

#include "base/control_bytes.h"
#include "cli/console_texts.h"
#include "platform/signals.h"

namespace {

// A CR in front of each LF of the bytes read that does not follow a CR, the
// bytes moved up from the back; the buffer holds twice the bytes read.
std::size_t WithCrBeforeBareLineFeeds(std::uint8_t* buffer, std::size_t count, std::uint8_t& lastRead) {
    // An empty read leaves lastRead alone; buffer[count - 1] below would be out of range.
    if (count == 0) return 0;
    std::size_t bare = 0;
    for (std::size_t i = 0; i < count; ++i)
        bare += buffer[i] == lineFeed && (i > 0 ? buffer[i - 1] : lastRead) != carriageReturn ? 1 : 0;
    // The second loop still needs the old value for a line feed at index 0.
    std::uint8_t before = lastRead;
    lastRead = buffer[count - 1];
    // For "a", LF, "b" count is 3 and bare 1: "b" moves to index 3, LF to 2, a CR lands at 1 and
    // "a" stays at 0. Since to never falls below from, no byte is overwritten before it is read.
    std::size_t to = count + bare;
    for (std::size_t from = count; from-- > 0;) {
        std::uint8_t byte = buffer[from];
        buffer[--to] = byte;
        if (byte == lineFeed && (from > 0 ? buffer[from - 1] : before) != carriageReturn) buffer[--to] = carriageReturn;
    }
    return count + bare;
}

}  // namespace

bool Stopped(ConversionFiles& files) {
    if (!Failed(files.failure) && BreakRequested()) files.failure = {FileOperation::Read, EINTR};
    return Failed(files.failure);
}

std::size_t FillFromSource(void* context, std::uint8_t* buffer, std::size_t capacity) {
    auto& files = *static_cast<ConversionFiles*>(context);
    if (Stopped(files)) return 0;
    std::size_t count = 0;
    // Half the room is asked for because a block of bare line feeds doubles in size.
    files.failure = ReadArtText(files.source, buffer, files.crlf ? capacity / 2 : capacity, count);
    return files.crlf ? WithCrBeforeBareLineFeeds(buffer, count, files.lastRead) : count;
}

void DrainToDestination(void* context, const std::uint8_t* data, std::size_t size) {
    auto& files = *static_cast<ConversionFiles*>(context);
    if (Stopped(files)) return;
    files.failure = WriteToDestination(files.destination, data, size);
    CountWritten(files.written, data, size);
    files.notes.destinationBytes += size;
}

void MarksOnConsole(void* context, std::size_t count) {
    auto& files = *static_cast<ConversionFiles*>(context);
    if (Stopped(files) || !files.marksShown) return;
    WriteRepeatedText(*files.console, consoleMark, count);
}

void FlushBeforeRead(void* console) { FlushConsoleBeforeWait(*static_cast<Console*>(console)); }

void WriteRecordBehind(ConversionFiles& files) {
    if (Stopped(files) || !files.source.sauce.found) return;
    std::string trailer =
        SauceTrailer(files.source.sauce, files.written, files.format.sauceDataType, files.format.sauceFileType);
    files.failure =
        WriteToDestination(files.destination, reinterpret_cast<const std::uint8_t*>(trailer.data()), trailer.size());
    // The trailer adds to the file's size but not to files.written, which describes the text
    // alone.
    files.notes.destinationBytes += trailer.size();
}

void FinishConversion(ConversionFiles& files) {
    WriteRecordBehind(files);
    // A source drawn for several formats is closed by the first.
    if (!Stopped(files) && files.source.file.fd >= 0) files.failure = CloseArtSource(files.source);
    // Finishing may itself fail, so Stopped is asked once more before the end.
    if (!Stopped(files)) files.failure = FinishDestination(files.destination);
    if (Stopped(files)) AbandonDestination(files.destination);
}
