/*
 * Hands out the source text piece by piece, counting unread down so that reading stops at the
 * text's end even where the file goes on.
 */
#include "frontend/source_text.h"

#include "platform/fatal_error.h"

std::size_t ReadSourceText(SourceText& text, std::uint8_t* buffer, std::size_t capacity) {
    std::size_t wanted = text.unread < capacity ? static_cast<std::size_t>(text.unread) : capacity;
    if (wanted == 0) return 0;
    FlushConsoleBeforeWait(text.console);
    std::size_t count = 0;
    if (int error = ReadSource(text.file, buffer, wanted, count))
        FailFileOperation(text.console, FileOperation::Read, error);
    // A short read lowers unread by what came, not by what was wanted.
    text.unread -= count;
    return count;
}
