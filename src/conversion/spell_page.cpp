#include "conversion/spell_page.h"

#include <utility>

void SpellPage(ConversionFiles& files, const Screen& drawn, const PageForm& form) {
    EncodedPage& spelled = files.notes.page;
    spelled =
        files.format.spellPage(drawn, form, ByteSink{&files, DrainToDestination}, MarkSink{&files, MarksOnConsole});
    // The page may end in a code whose last byte is 0x1A, which ends nothing:
    // the record always stands after a 0x1A of its own.
    files.written = WrittenText{spelled.bytes, 0};
}

FileFailure SpellPageAway(void* context, Destination& destination) {
    auto& away = *static_cast<PageSpelledAway*>(context);
    // A writer's thread shows nothing: no console, no marks.
    ConversionFiles files{away.source, nullptr, *away.format, std::move(destination), {}, {}, away.notes, false};
    SpellPage(files, away.page->screen, away.form);
    WriteRecordBehind(files);
    destination = std::move(files.destination);
    return files.failure;
}
