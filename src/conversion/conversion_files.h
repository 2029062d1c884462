#pragma once

#include <cstddef>
#include <cstdint>

#include "art_source/art_source.h"
#include "conversion/conversion_notes.h"
#include "conversion/output_format.h"
#include "platform/console.h"
#include "platform/destination.h"
#include "sauce/sauce_record.h"

// The files of one conversion and the failure that stops it. The engines read
// and write through the callbacks below, which end nothing: after a failed
// read or write, or once Ctrl-C is pending, the source reads as ended and
// nothing more reaches the destination or the console, so the conversion runs
// out and its caller ends the run with the failure.
struct ConversionFiles {
    ArtSource& source;
    Console* console;            // null on a writer's thread, which shows nothing
    const OutputFormat& format;  // its SAUCE types, for the trailer
    Destination destination;
    FileFailure failure;
    WrittenText written;  // of the converted text, for the SAUCE trailer
    ConversionNotes& notes;
    bool marksShown = true;  // the two-name form's console alone shows marks
    // Each LF of the source's text that does not follow a CR is read as CR LF.
    bool crlf = false;
    std::uint8_t lastRead = 0;  // the source's byte read last
};

// True once the conversion is to stop; a pending Ctrl-C becomes the failure.
bool Stopped(ConversionFiles& files);
// Callbacks; context is the ConversionFiles.
std::size_t FillFromSource(void* context, std::uint8_t* buffer, std::size_t capacity);
void DrainToDestination(void* context, const std::uint8_t* data, std::size_t size);
void MarksOnConsole(void* context, std::size_t count);
// The console written out before a read of the source, which may wait.
void FlushBeforeRead(void* console);

// The trailer behind the converted text when the source had a record.
void WriteRecordBehind(ConversionFiles& files);
// The trailer, then both files closed; after a failure the destination is
// abandoned.
void FinishConversion(ConversionFiles& files);
