#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/file_failure.h"
#include "platform/files.h"
#include "sauce/sauce_record.h"

// Art as both programs read it: the text of a source, which is all of it or
// what stands before its SAUCE record, so that every reader sees that point
// as the end, with or without a 0x1A in front of the record.
struct ArtSource {
    SourceFile file;
    SauceRecord sauce;
    std::uint64_t unread = std::numeric_limits<std::uint64_t>::max();  // bytes of the text not yet read
    std::uint64_t fileSize = 0;  // of a regular file, once its record is read; else 0
    bool regular = false;
    // Called before every read, which may wait: a console shows the work so far.
    void* waitContext = nullptr;
    void (*beforeWait)(void* context) = nullptr;
};

// Opens a file by name; returns the errno of the open (EISDIR for a folder).
int OpenArtSource(const std::string& name, ArtSource& source);
// Reads the record from the end of a regular file before any text is read;
// any other source has none and is text as it stands.
FileFailure ReadArtRecord(ArtSource& source);
// Reads the next bytes of the text; count is 0 at its end. A pending Ctrl-C
// ends the read as a wait it ended (EINTR).
FileFailure ReadArtText(ArtSource& source, std::uint8_t* buffer, std::size_t capacity, std::size_t& count);
FileFailure CloseArtSource(ArtSource& source);
