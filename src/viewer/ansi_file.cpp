#include "viewer/ansi_file.h"

#include "conversion/output_format.h"
#include "platform/destination.h"
#include "sauce/sauce_record.h"

namespace {

struct FileTarget {
    Destination destination;
    FileFailure failure;  // the first failed write
};

void WriteToFile(void* context, const std::uint8_t* data, std::size_t size) {
    auto& target = *static_cast<FileTarget*>(context);
    if (!Failed(target.failure)) target.failure = WriteToDestination(target.destination, data, size);
}

void NoMarks(void*, std::size_t) {}

// The page, then the record where the source had one.
void WriteAnsi(const ViewedArt& art, const ByteSink& sink) {
    const OutputFormat& format = ansiPageFormat;
    EncodedPage page = format.spellPage(art.screen, format.page, sink, MarkSink{nullptr, NoMarks});
    if (!art.record.found) return;
    // ANSI text never ends in a 0x1A: the record gets one of its own.
    std::string trailer =
        SauceTrailer(art.record, WrittenText{page.bytes, 0}, format.sauceDataType, format.sauceFileType);
    sink.write(sink.context, reinterpret_cast<const std::uint8_t*>(trailer.data()), trailer.size());
}

// The file is refused when it is the one the art was read from, whatever
// name, link or path leads there.
int WriteToNamedFile(const ViewedArt& art, const std::string& outputName, Reporter& reporter) {
    FileTarget target;
    DestinationOpening opening =
        OpenDestinationAvoiding(outputName, {&art.identity, 1}, target.destination, target.failure);
    if (opening == DestinationOpening::Ready) {
        WriteAnsi(art, ByteSink{&target, WriteToFile});
        if (Failed(target.failure))
            AbandonDestination(target.destination);
        else
            target.failure = FinishDestination(target.destination);
        if (!Failed(target.failure)) return 0;
        opening = DestinationOpening::Failed;
    }
    ReportUnwritten(reporter, outputName, opening, target.failure);
    return userErrorStatus;
}

}  // namespace

int WriteAnsiFile(const ViewedArt& art, const std::string& outputName, Reporter& reporter, StandardOutput& out) {
    if (!outputName.empty()) return WriteToNamedFile(art, outputName, reporter);
    Destination unused;
    FileFailure failure;
    DestinationOpening opening = OpenStandardOutputAvoiding({&art.identity, 1}, unused, failure);
    if (opening != DestinationOpening::Ready) {
        // A closed standard output is told as every failed write to it is.
        if (opening == DestinationOpening::Failed) return out.error = failure.error, 1;
        ReportUnwritten(reporter, standardOutputName, opening, failure);
        return userErrorStatus;
    }
    WriteAnsi(art, OutputSink(out));
    return 0;
}
