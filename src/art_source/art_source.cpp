/*
 * Hands out the text of a source in pieces and keeps its SAUCE record out of them. The order is
 * open, read the record, read text until count is 0, close. The unread field ties the steps
 * together: for a regular file the record step sets it to the text's length, and each text read
 * lowers it.
 */
#include "art_source/art_source.h"

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <vector>

#include "platform/signals.h"

int OpenArtSource(const std::string& name, ArtSource& source) { return OpenSource(name, source.file); }

FileFailure ReadArtRecord(ArtSource& source) {
    bool regular = false;
    std::uint64_t size = 0;
    if (int error = SourceFileSize(source.file, regular, size)) return {FileOperation::Read, error};
    source.regular = regular;
    source.fileSize = size;
    // Such a source keeps unread at its huge starting value, so its text ends where the reads do.
    if (!regular) return {};
    // A file shorter than sauceTailSize gives offset 0, and the tail is then the whole file.
    std::uint64_t offset = size - std::min<std::uint64_t>(size, sauceTailSize);
    std::vector<std::uint8_t> tail(static_cast<std::size_t>(size - offset));
    std::size_t count = 0;
    if (int error = ReadSourceAt(source.file, offset, tail.data(), tail.size(), count))
        return {FileOperation::Read, error};
    // A file cut short since its size was taken ends where the read ended.
    source.sauce = FindSauceRecord(offset, std::string_view(reinterpret_cast<const char*>(tail.data()), count));
    source.unread = source.sauce.textLength;
    return {};
}

FileFailure ReadArtText(ArtSource& source, std::uint8_t* buffer, std::size_t capacity, std::size_t& count) {
    count = 0;
    // Compared in 64 bits before the cast, so a large unread is not cut where size_t has 32 bits.
    std::size_t wanted = source.unread < capacity ? static_cast<std::size_t>(source.unread) : capacity;
    if (wanted == 0) return {};
    if (source.beforeWait) source.beforeWait(source.waitContext);
    if (BreakRequested()) return {FileOperation::Read, EINTR};
    if (int error = ReadSource(source.file, buffer, wanted, count)) return {FileOperation::Read, error};
    source.unread -= count;
    return {};
}

FileFailure CloseArtSource(ArtSource& source) { return {FileOperation::Close, CloseSource(source.file)}; }
