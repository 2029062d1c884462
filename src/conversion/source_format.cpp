/*
 * Settles which format a source is read in and hands its dialect and codes to the reading.
 */
#include "conversion/source_format.h"

const OutputFormat& SourceFormat(std::string_view name, const OutputFormat* chosen) {
    if (chosen != nullptr) return *chosen;
    if (const OutputFormat* named = FormatOfFileName(name)) return *named;
    // The table of formats has to keep an entry named "ans".
    return *FormatNamed("ans");
}

void ReadAs(Reading& reading, const OutputFormat& format) {
    reading.dialect = format.dialect;
    reading.format = format.text;
}

bool TranslatableSource(const OutputFormat& format) {
    return format.dialect == ScreenMode::Ansi && format.text == TextFormat::Cp437;
}
