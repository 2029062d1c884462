#include "frontend/convert_file.h"

#include "frontend/messages.h"
#include "frontend/sauce_file.h"
#include "platform/fatal_error.h"
#include "translator/convert_stream.h"

namespace {

struct SourceContext {
    SourceFile& file;
    Console& console;
    std::uint64_t unread;  // bytes of the text not yet handed to the reader
};

struct DestinationContext {
    DestinationFile& file;
    Console& console;
    WrittenText written{};
};

std::size_t FillFromSource(void* context, std::uint8_t* buffer, std::size_t capacity) {
    auto& source = *static_cast<SourceContext*>(context);
    std::size_t count = 0;
    if (int error = ReadSource(source.file, buffer, capacity, count))
        FailFileOperation(source.console, FileOperation::Read, error);
    return count;
}

// The reader sees the end of the text as the physical end.
std::size_t FillFromText(void* context, std::uint8_t* buffer, std::size_t capacity) {
    auto& source = *static_cast<SourceContext*>(context);
    std::size_t wanted = source.unread < capacity ? static_cast<std::size_t>(source.unread) : capacity;
    if (wanted == 0) return 0;
    std::size_t count = FillFromSource(context, buffer, wanted);
    source.unread -= count;
    return count;
}

void DrainToDestination(void* context, const std::uint8_t* data, std::size_t size) {
    auto& destination = *static_cast<DestinationContext*>(context);
    if (int error = WriteDestination(destination.file, data, size))
        FailFileOperation(destination.console, FileOperation::Write, error);
    CountWritten(destination.written, data, size);
}

void MarksOnConsole(void* context, std::size_t count) {
    WriteRepeatedText(*static_cast<Console*>(context), consoleMark, count);
}

}  // namespace

void ConvertFile(SourceFile& source, const std::string& destinationName, Console& console) {
    SauceRecord sauce = ReadSauceRecord(source, console);
    DestinationFile destination;
    if (int error = CreateDestination(destinationName, destination))
        FailFileOperation(console, FileOperation::Create, error);

    SourceContext sourceContext{source, console, sauce.textLength};
    DestinationContext destinationContext{destination, console};
    InputReader reader = MakeInputReader(ByteSource{&sourceContext, FillFromText});
    OutputWriter writer = MakeOutputWriter(ByteSink{&destinationContext, DrainToDestination});
    ProgressConsole progress{&console, MarksOnConsole};
    ConvertStream(reader, writer, progress);
    WriteSauceTrailer(destination, sauce, destinationContext.written, console);

    if (int error = CloseSource(source)) FailFileOperation(console, FileOperation::Close, error);
    if (int error = CloseDestination(destination)) FailFileOperation(console, FileOperation::Close, error);
}
