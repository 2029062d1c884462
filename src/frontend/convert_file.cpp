#include "frontend/convert_file.h"

#include "frontend/destination.h"
#include "frontend/messages.h"
#include "frontend/sauce_file.h"
#include "frontend/source_text.h"
#include "platform/fatal_error.h"
#include "translator/convert_stream.h"

namespace {

std::size_t FillFromText(void* context, std::uint8_t* buffer, std::size_t capacity) {
    return ReadSourceText(*static_cast<SourceText*>(context), buffer, capacity);
}

struct DestinationContext {
    DestinationFile& file;
    Console& console;
    WrittenText written{};
};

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
    if (OpenDestinationFor(source, destinationName, destination, console) == DestinationOpening::SameFile)
        RefuseSameFile(console);

    SourceText text{source, console, sauce.textLength};
    DestinationContext destinationContext{destination, console};
    InputReader reader = MakeInputReader(ByteSource{&text, FillFromText});
    OutputWriter writer = MakeOutputWriter(ByteSink{&destinationContext, DrainToDestination});
    ProgressConsole progress{&console, MarksOnConsole};
    ConvertStream(reader, writer, progress);
    WriteSauceTrailer(destination, sauce, destinationContext.written, console);

    if (int error = CloseSource(source)) FailFileOperation(console, FileOperation::Close, error);
    if (int error = CloseDestination(destination)) FailFileOperation(console, FileOperation::Close, error);
}
