#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "screen/reading.h"
#include "translator/input_reader.h"
#include "translator/output_writer.h"
#include "translator/progress_console.h"
#include "translator/translation_notes.h"
#include "writers/page_spelling.h"

// A format the programs write: everything that tells one from another, so
// that a new format is one more entry of the table below, not a new path
// through the programs.

// Converts the source's bytes straight into the format, item by item, without
// drawing the page first.
using StreamTranslation = TranslationNotes (*)(InputReader& reader, OutputWriter& writer, ProgressConsole& console);

struct OutputFormat {
    std::string_view name;       // as the command line names it
    std::string_view extension;  // of the files written, without its dot
    ScreenMode dialect;          // how the screen model reads a file of the format back
    std::uint8_t sauceDataType;  // the SAUCE record kept behind the text describes it so
    std::uint8_t sauceFileType;
    PageForm page;           // how its reader sees a page: cell look, line end
    PageSpelling spellPage;  // the finished page in its codes
    // The default engine's translation of the source's bytes; only a format
    // that has one can be written without drawing the page.
    StreamTranslation translate;
    // The codes (or the encoding) its reader reads besides the dialect's.
    TextFormat text = TextFormat::Cp437;
};

// AVATAR/0, by both engines.
extern const OutputFormat avatarFormat;
// The ANSI page of `kelvoran-view --ansi`: every cell up to a row's last
// shown one written. Not among the formats named: `ans` is the compact one.
extern const OutputFormat ansiPageFormat;
// Compact ANSI of the drawn page.
extern const OutputFormat ansiFormat;
// The compact ANSI with UTF-8 glyphs.
extern const OutputFormat utf8AnsiFormat;
// PCBoard @X colour codes.
extern const OutputFormat pcBoardFormat;
// Pipe colour codes.
extern const OutputFormat pipeFormat;
// Ctrl-A codes.
extern const OutputFormat ctrlAFormat;

std::span<const OutputFormat* const> OutputFormats();
// The names of the formats, for a message: "avt, ans, pcb".
std::string FormatNames();
// The format of that name, or nullptr.
const OutputFormat* FormatNamed(std::string_view name);
// The format whose extension the file name ends in (".AVT" in any letter
// case), or nullptr.
const OutputFormat* FormatOfFileName(std::string_view fileName);
