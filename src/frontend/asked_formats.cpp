/*
 * Turns the --to options into the formats to write, or into an error text with an empty list.
 */
#include "frontend/asked_formats.h"

#include <algorithm>

#include "frontend/program_options.h"

AskedFormats FormatsAskedFor(const CommandLine& line) {
    AskedFormats asked;
    std::string list;
    // Joined by commas, so one loop reads them all: --to=avt --to=pcb gives "avt,pcb".
    for (const FoundOption& option : line.options)
        if (option.id == toOption) list += (list.empty() ? "" : ",") + option.argument;
    // Asks for the option, not the text: "--to=" alone is a missing name, not the default.
    if (!HasOption(line, toOption)) {
        asked.formats.push_back(&avatarFormat);
        return asked;
    }
    std::size_t start = 0;
    while (true) {
        std::size_t comma = list.find(',', start);
        std::string name = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const OutputFormat* format = FormatNamed(name);
        if (format == nullptr) {
            asked.error = (name.empty() ? std::string("missing format name") : "unknown format '" + name + "'") +
                          " in --to (formats: " + FormatNames() + ")";
            asked.formats.clear();
            return asked;
        }
        if (std::find(asked.formats.begin(), asked.formats.end(), format) == asked.formats.end())
            asked.formats.push_back(format);
        if (comma == std::string::npos) return asked;
        // After a trailing comma this equals the list's length, which substr accepts, giving an
        // empty name.
        start = comma + 1;
    }
}
