#include "viewer/ansi_file.h"

#include <cstring>

#include "conversion/output_format.h"
#include "platform/destination.h"
#include "platform/files.h"
#include "sauce/sauce_record.h"
#include "viewer/problem_report.h"

namespace {

struct FileTarget {
    Destination destination;
    int error = 0;  // of the first failed write
};

void WriteToFile(void* context, const std::uint8_t* data, std::size_t size) {
    auto& target = *static_cast<FileTarget*>(context);
    if (target.error == 0) target.error = WriteToDestination(target.destination, data, size).error;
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

// The destination is opened against the source opened again, so that a name
// that leads to the file being read, by a link or another path, is refused
// before that file is emptied.
int WriteToNamedFile(const ViewedArt& art, const std::string& sourceName, const std::string& outputName,
                     Reporter& reporter) {
    SourceFile source;
    if (int error = OpenSource(sourceName, source)) {
        ReportFileError(reporter, sourceName, error);
        return 1;
    }
    FileTarget target;
    FileFailure failure;
    DestinationOpening opening = OpenDestinationFor(source, outputName, target.destination, failure);
    CloseSource(source);
    if (opening == DestinationOpening::SameFile) {
        ReportProblem(reporter, outputName, "is the file being read");
        return 1;
    }
    if (opening == DestinationOpening::Failed) {
        ReportFileError(reporter, outputName, failure.error);
        return 1;
    }
    WriteAnsi(art, ByteSink{&target, WriteToFile});
    if (target.error != 0)
        AbandonDestination(target.destination);
    else
        target.error = FinishDestination(target.destination).error;
    if (target.error == 0) return 0;
    ReportFileError(reporter, outputName, target.error);
    return 1;
}

}  // namespace

int WriteAnsiFile(const ViewedArt& art, const std::string& sourceName, const std::string& outputName,
                  Reporter& reporter, StandardOutput& out) {
    if (!outputName.empty()) return WriteToNamedFile(art, sourceName, outputName, reporter);
    WriteAnsi(art, OutputSink(out));
    return 0;
}
