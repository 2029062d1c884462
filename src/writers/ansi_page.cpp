#include "writers/ansi_page.h"

#include "writers/text_formats.h"
#include "writers/text_page.h"

std::size_t WriteAnsiPage(const Screen& screen, const ByteSink& sink) {
    return WriteTextPage(screen, paintedAnsiCodes, sink).bytes;
}
