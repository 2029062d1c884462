#pragma once

#include "translator/input_reader.h"
#include "translator/output_writer.h"
#include "translator/progress_console.h"
#include "translator/translation_notes.h"

// Converts the whole source into AVATAR codes in one pass and writes every
// output byte to the writer, flushed, and every mark to the console; a fresh
// colour state for every call. Returns what it counted as it wrote.
TranslationNotes ConvertStream(InputReader& reader, OutputWriter& writer, ProgressConsole& console);
