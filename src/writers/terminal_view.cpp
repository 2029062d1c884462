#include "writers/terminal_view.h"

#include "base/attribute.h"
#include "base/cp437.h"
#include "writers/page_walk.h"

namespace {

// The bold bit brightens the foreground; the blink bit brightens the
// background instead of blinking, as art is usually meant to be seen.
std::string ColourSequence(std::uint8_t attribute) {
    std::string sequence = "\x1b[0;";
    sequence += (attribute & brightBit) ? "9" : "3";
    sequence += AnsiDigitOfPc(attribute & foregroundBits);
    sequence += (attribute & blinkBit) ? ";10" : ";4";
    sequence += AnsiDigitOfPc((attribute & backgroundBits) >> 4);
    sequence += 'm';
    return sequence;
}

struct View {
    std::string text;
    int shown = -1;  // the attribute of the row's last colour sequence
};

void Spell(void* context, const Step& step) {
    View& view = *static_cast<View*>(context);
    if (step.kind == StepKind::LineEnd) {
        view.text += "\x1b[0m\n";
        view.shown = -1;
    } else if (step.kind == StepKind::Cells) {
        if (step.cell.attribute != view.shown) view.text += ColourSequence(step.cell.attribute);
        view.shown = step.cell.attribute;
        std::string glyph = GlyphUtf8(step.cell.character);
        for (int i = 0; i < step.count; ++i) view.text += glyph;
    }
}

}  // namespace

// Every attribute bit is shown, so cells compare as stored, and a row ends
// at its last cell that is not a grey blank.
std::string RenderScreen(const Screen& screen) {
    View view;
    WalkRows(screen.page, AsStored, Cell{}, StepSink{&view, Spell});
    return view.text;
}
