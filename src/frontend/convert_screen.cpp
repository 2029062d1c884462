#include "frontend/convert_screen.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "frontend/destination.h"
#include "frontend/messages.h"
#include "frontend/sauce_file.h"
#include "frontend/source_text.h"
#include "platform/fatal_error.h"
#include "writers/avatar_page.h"

namespace {

struct DestinationContext {
    DestinationFile& file;
    Console& console;
};

void WriteToDestination(void* context, const std::uint8_t* data, std::size_t size) {
    auto& destination = *static_cast<DestinationContext*>(context);
    if (int error = WriteDestination(destination.file, data, size))
        FailFileOperation(destination.console, FileOperation::Write, error);
}

void MarksOnConsole(void* context, std::size_t count) {
    WriteRepeatedText(static_cast<DestinationContext*>(context)->console, consoleMark, count);
}

}  // namespace

SauceRecord DrawSource(SourceFile& source, Screen& screen, Console& console) {
    SauceRecord sauce = ReadSauceRecord(source, console);
    SourceText text{source, console, sauce.textLength};
    std::array<std::uint8_t, 65536> buffer;
    // Past a 0x1A nothing is drawn, and past the page's last row the art is refused.
    while (!TextEnded(screen) && !WentPastPage(screen)) {
        std::size_t count = ReadSourceText(text, buffer.data(), buffer.size());
        if (count == 0) break;
        DrawBytes(screen, std::string_view(reinterpret_cast<const char*>(buffer.data()), count));
    }
    return sauce;
}

void WriteScreenFile(SourceFile& source, const Screen& screen, const SauceRecord& sauce,
                     const std::string& destinationName, Console& console) {
    DestinationFile destination;
    if (OpenDestinationFor(source, destinationName, destination, console) == DestinationOpening::SameFile)
        RefuseSameFile(console);
    DestinationContext context{destination, console};
    std::size_t written =
        EncodePage(screen, ByteSink{&context, WriteToDestination}, MarkSink{&context, MarksOnConsole});
    // The page may end in a code whose last byte is 0x1A, which ends nothing:
    // the record always stands after a 0x1A of its own.
    WriteSauceTrailer(destination, sauce, WrittenText{written, 0}, console);
    if (int error = CloseSource(source)) FailFileOperation(console, FileOperation::Close, error);
    if (int error = CloseDestination(destination)) FailFileOperation(console, FileOperation::Close, error);
}
