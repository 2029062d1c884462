#include "frontend/convert_screen.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "frontend/messages.h"
#include "platform/fatal_error.h"
#include "screen/page_encoder.h"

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

void DrawSource(SourceFile& source, Screen& screen, Console& console) {
    std::array<std::uint8_t, 65536> buffer;
    for (;;) {
        std::size_t count = 0;
        if (int error = ReadSource(source, buffer.data(), buffer.size(), count))
            FailFileOperation(console, FileOperation::Read, error);
        if (count == 0) return;
        DrawBytes(screen, std::string_view(reinterpret_cast<const char*>(buffer.data()), count));
    }
}

void WriteScreenFile(SourceFile& source, const Screen& screen, const std::string& destinationName, Console& console) {
    DestinationFile destination;
    if (int error = CreateDestination(destinationName, destination))
        FailFileOperation(console, FileOperation::Create, error);
    DestinationContext context{destination, console};
    EncodePage(screen.page, PenAttribute(screen.pen), CodeSink{&context, WriteToDestination, MarksOnConsole});
    if (int error = CloseSource(source)) FailFileOperation(console, FileOperation::Close, error);
    if (int error = CloseDestination(destination)) FailFileOperation(console, FileOperation::Close, error);
}
