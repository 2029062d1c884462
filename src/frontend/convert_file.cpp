/*
 * Runs the default engine as a stream from source to destination, with one ConversionFiles behind
 * the reader, the writer and the progress marks.
 */
#include "frontend/convert_file.h"

#include "frontend/conversion_files.h"
#include "frontend/open_destination.h"
#include "translator/convert_stream.h"

RunEnd ConvertFile(ArtSource& source, const std::string& destinationName, Reporter& reporter, ConversionNotes& notes) {
    if (FileFailure failure = ReadArtRecord(source); Failed(failure)) return {0, failure};
    // Marks belong to the DOS style, and the codes are counted only when the notes are wanted.
    ConversionFiles files{source,      reporter.console, {}, {}, {}, notes, reporter.style == MessageStyle::Dos,
                          notes.wanted};
    if (std::optional<RunEnd> refused = OpenDestination(files, destinationName, reporter)) return *refused;

    // Reader, writer and progress hold the address of files, so it must outlive them.
    InputReader reader = MakeInputReader(ByteSource{&files, FillFromSource});
    OutputWriter writer = MakeOutputWriter(ByteSink{&files, DrainToDestination});
    ProgressConsole progress{&files, MarksOnConsole};
    ConvertStream(reader, writer, progress);
    FinishConversion(files);
    return {0, files.failure};
}
