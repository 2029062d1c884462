/*
 * Looks for a record in the last bytes of a regular source, and later writes a trailer built from
 * that record behind the converted text. Failed file operations go to FailFileOperation, so
 * callers get no error value to check.
 */
#include "frontend/sauce_file.h"

#include <algorithm>
#include <vector>

#include "platform/fatal_error.h"

SauceRecord ReadSauceRecord(SourceFile& source, Console& console) {
    bool regular = false;
    std::uint64_t size = 0;
    if (int error = SourceFileSize(source, regular, size)) FailFileOperation(console, FileOperation::Read, error);
    if (!regular) return {};
    // The min keeps the unsigned subtraction from wrapping: a file shorter than sauceTailSize
    // gives offset 0 and is read whole.
    std::uint64_t offset = size - std::min<std::uint64_t>(size, sauceTailSize);
    std::vector<std::uint8_t> tail(static_cast<std::size_t>(size - offset));
    std::size_t count = 0;
    if (int error = ReadSourceAt(source, offset, tail.data(), tail.size(), count))
        FailFileOperation(console, FileOperation::Read, error);
    // A file cut short since its size was taken ends where the read ended.
    return FindSauceRecord(offset, std::string_view(reinterpret_cast<const char*>(tail.data()), count));
}

void WriteSauceTrailer(DestinationFile& destination, const SauceRecord& sauce, const WrittenText& text,
                       Console& console) {
    if (!sauce.found) return;
    std::string trailer = SauceTrailer(sauce, text);
    if (int error =
            WriteDestination(destination, reinterpret_cast<const std::uint8_t*>(trailer.data()), trailer.size()))
        FailFileOperation(console, FileOperation::Write, error);
}
