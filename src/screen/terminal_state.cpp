#include "screen/terminal_state.h"

#include <algorithm>

#include "base/attribute.h"
#include "base/control_bytes.h"

namespace {

// References to the caller's objects, so helpers change them directly; it is built for one
// ApplyEvent call and must not outlive it.
struct Terminal {
    TerminalState& state;
    Page& page;
    const Reading& reading;
};

void MoveTo(Terminal& t, int row, int column) {
    t.state.cursorRow = std::clamp(row, 0, pageRows);
    t.state.cursorColumn = std::clamp(column, 0, t.page.columns - 1);
    t.state.wrapPending = false;
}

// The cursor goes down `count` rows as a line feed or a wrap takes it: below
// the screen's rows the screen scrolls, and each row that comes in is blank.
void Down(Terminal& t, int count, int column) {
    int row = std::min(t.state.cursorRow + count, pageRows);
    if (row >= screenRows && row < pageRows) ScrollRowsIn(t.page, row);
    MoveTo(t, row, column);
}

// Line feeds, the first of them perhaps right after a CR; the bare ones are
// counted, and read as the reading says.
void LineFeeds(Terminal& t, int count) {
    TerminalState& s = t.state;
    s.bareLineFeeds += static_cast<std::uint64_t>(s.afterCarriageReturn ? count - 1 : count);
    Down(t, count, t.reading.bareLineFeed == BareLineFeed::NewLine ? 0 : s.cursorColumn);
}

// After a glyph in the last column.
void PastLastColumn(Terminal& t) {
    if (t.reading.wrap == LineWrap::Deferred)
        t.state.wrapPending = true;
    else
        Down(t, 1, 0);
}

// Glyphs a row's stretch at a time; the last of each stretch wraps like any glyph.
void DrawText(Terminal& t, std::string_view glyphs) {
    TerminalState& s = t.state;
    std::uint8_t attribute = PenAttribute(s.pen);
    while (!glyphs.empty()) {
        if (s.wrapPending) Down(t, 1, 0);
        int count = static_cast<int>(
            std::min<std::size_t>(glyphs.size(), static_cast<std::size_t>(t.page.columns - s.cursorColumn)));
        WriteGlyphs(t.page, s.cursorRow, s.cursorColumn, reinterpret_cast<const std::uint8_t*>(glyphs.data()), count,
                    attribute);
        glyphs.remove_prefix(static_cast<std::size_t>(count));
        s.cursorColumn += count;
        if (s.cursorColumn == t.page.columns) {
            s.cursorColumn = t.page.columns - 1;
            PastLastColumn(t);
        }
    }
}

// The same glyph count times, a row's stretch at a time.
void DrawGlyphs(Terminal& t, std::uint8_t character, int count) {
    TerminalState& s = t.state;
    Cell cell{character, PenAttribute(s.pen)};
    while (count > 0) {
        if (s.wrapPending) Down(t, 1, 0);
        int stretch = std::min(count, t.page.columns - s.cursorColumn);
        FillCells(t.page, s.cursorRow, s.cursorColumn, s.cursorColumn + stretch, cell);
        s.cursorColumn += stretch;
        count -= stretch;
        if (s.cursorColumn == t.page.columns) {
            s.cursorColumn = t.page.columns - 1;
            PastLastColumn(t);
        }
    }
}

// The attribute is a parameter because an AVATAR clear may use another colour than the pen's. The
// pen and the saved cursor are left alone.
void ClearScreen(Terminal& t, std::uint8_t attribute) {
    ClearPage(t.page, attribute);
    MoveTo(t, 0, 0);
}

std::uint8_t AvatarClearAttribute(const Terminal& t) {
    switch (t.reading.avatarClear) {
        case AvatarClear::Cyan: return 0x03;
        case AvatarClear::Grey: return defaultAttribute;
        case AvatarClear::InForce: break;
    }
    return PenAttribute(t.state.pen);
}

// Fills from `from` up to but not including `to`, with blanks in the pen's colours, so an erase
// can paint a coloured background. The cursor does not move.
void EraseCells(Terminal& t, int row, int from, int to) {
    FillCells(t.page, row, from, to, Cell{' ', PenAttribute(t.state.pen)});
}

// Replaces the whole pen, reverse included, so that PenAttribute gives the same byte back. 0x9E
// becomes foreground 6, background 1, bold and blink.
void SetAttribute(Terminal& t, std::uint8_t attribute) {
    t.state.pen = Pen{static_cast<std::uint8_t>(attribute & foregroundBits),
                      static_cast<std::uint8_t>((attribute & backgroundBits) >> 4), (attribute & brightBit) != 0,
                      (attribute & blinkBit) != 0, false};
}

// A missing field, an empty one (-1) and an explicit 0 all count as 1.
int Count(const std::vector<int>& values, std::size_t index) {
    return index < values.size() && values[index] > 0 ? values[index] : 1;
}

void SelectGraphicRendition(Terminal& t, const std::vector<int>& values) {
    Pen& pen = t.state.pen;
    // Values apply from left to right, so 1;0;31 ends in plain red: the 0 drops the bold before
    // it. Unlisted values are skipped and those after them still count.
    for (int value : values) {
        if (value <= 0)
            pen = Pen{};
        else if (value == 1)
            pen.bold = true;
        else if (value == 5)
            pen.blink = true;
        else if (value == 7)
            pen.reverse = true;
        else if (value == 22)
            pen.bold = false;
        else if (value == 25)
            pen.blink = false;
        else if (value == 27)
            pen.reverse = false;
        else if (value >= 30 && value <= 37)
            pen.foreground = PcColourOfAnsi(static_cast<unsigned>(value - 30));
        else if (value == 39)
            pen.foreground = 7;
        else if (value >= 40 && value <= 47)
            pen.background = PcColourOfAnsi(static_cast<unsigned>(value - 40));
        else if (value == 49)
            pen.background = 0;
    }
}

// Selectors other than 0, 1 and 2 (3 included) erase nothing, as on the PC
// console.
void EraseInDisplay(Terminal& t, int how) {
    const TerminalState& s = t.state;
    std::uint8_t attribute = PenAttribute(s.pen);
    if (how == 0) {
        EraseCells(t, s.cursorRow, s.cursorColumn, t.page.columns);
        FillRowsBelow(t.page, s.cursorRow + 1, attribute);
    } else if (how == 1) {
        EraseCells(t, s.cursorRow, 0, s.cursorColumn + 1);
        FillRowsAbove(t.page, s.cursorRow, attribute);
    } else if (how == 2) {
        ClearScreen(t, attribute);
    }
}

void EraseInLine(Terminal& t, int how) {
    const TerminalState& s = t.state;
    if (how == 0)
        EraseCells(t, s.cursorRow, s.cursorColumn, t.page.columns);
    else if (how == 1)
        EraseCells(t, s.cursorRow, 0, s.cursorColumn + 1);
    else if (how == 2)
        EraseCells(t, s.cursorRow, 0, t.page.columns);
}

// A sequence is known by its leader, intermediate and final byte together.
constexpr unsigned Key(std::uint8_t leader, std::uint8_t intermediate, std::uint8_t final) {
    // Each byte has its own eight bits, so sequences sharing a final byte stay apart: with leader
    // 3F, 'h' gives 0x3F0068, without it 0x68. Being constexpr, keys can serve as case labels.
    return unsigned{leader} << 16 | unsigned{intermediate} << 8 | final;
}
constexpr unsigned Plain(char final) { return Key(0, 0, static_cast<std::uint8_t>(final)); }

void Sequence(Terminal& t, const ControlSequence& sequence) {
    const std::vector<int>& values = sequence.parameters;
    int row = t.state.cursorRow;
    int column = t.state.cursorColumn;
    // Private modes, other leaders and sequences with an intermediate change
    // nothing drawn: they fall to the default.
    switch (Key(sequence.leader, sequence.intermediate, sequence.final)) {
        case Plain('A'): MoveTo(t, row - Count(values, 0), column); break;              // CUU
        case Plain('B'): MoveTo(t, row + Count(values, 0), column); break;              // CUD
        case Plain('C'): MoveTo(t, row, column + Count(values, 0)); break;              // CUF
        case Plain('D'): MoveTo(t, row, column - Count(values, 0)); break;              // CUB
        case Plain('H'):                                                                // CUP
        // Positions count from 1 in the sequence and from 0 here. A lone 5 goes to row 4, column
        // 0, as the missing column counts as 1.
        case Plain('f'): MoveTo(t, Count(values, 0) - 1, Count(values, 1) - 1); break;  // HVP
        // An empty field is -1 and becomes selector 0, the default.
        case Plain('J'): EraseInDisplay(t, std::max(0, values[0])); break;              // ED
        case Plain('K'): EraseInLine(t, std::max(0, values[0])); break;                 // EL
        case Plain('m'): SelectGraphicRendition(t, values); break;                      // SGR
        case Plain('s'):                                                                // SCP
            // Only the position is saved, not the pen or a pending wrap. A restore without an
            // earlier save goes to the top left, the initial value.
            t.state.savedRow = row;
            t.state.savedColumn = column;
            break;
        case Plain('u'): MoveTo(t, t.state.savedRow, t.state.savedColumn); break;  // RCP
        default: break;  // modes, reports and the like change no cell
    }
}

void AvatarCommand(Terminal& t, std::uint8_t command) {
    int row = t.state.cursorRow;
    int column = t.state.cursorColumn;
    switch (command) {
        case avatarBlinkOn: t.state.pen.blink = true; break;
        case avatarUp: MoveTo(t, row - 1, column); break;
        case avatarDown: MoveTo(t, row + 1, column); break;
        case avatarLeft: MoveTo(t, row, column - 1); break;
        case avatarRight: MoveTo(t, row, column + 1); break;
        case avatarClearToEndOfLine: EraseCells(t, row, column, t.page.columns); break;
        default: break;
    }
}

// A repeated byte is never read as a code again: CR, LF and BS move, every
// other byte is drawn as its glyph. The moves take one step for any count,
// so that a repeat of line ends costs no more than its three bytes.
void RepeatByte(Terminal& t, std::uint8_t byte, int count) {
    const TerminalState& s = t.state;
    if (count == 0) return;
    switch (byte) {
        case '\r': MoveTo(t, s.cursorRow, 0); break;
        case '\n': LineFeeds(t, count); break;
        case '\b': MoveTo(t, s.cursorRow, s.cursorColumn - count); break;
        default: DrawGlyphs(t, byte, count);
    }
}

void PushPen(TerminalState& state) {
    if (state.pushedPens.size() == maxPushedPens) state.pushedPens.erase(state.pushedPens.begin());
    state.pushedPens.push_back(state.pen);
}

}  // namespace

// Reverse swaps the two colour numbers only; bold and blink keep their own bits. Foreground 4 on
// background 1 with bold and reverse gives 0x49: background 4, bright bit, foreground 1.
std::uint8_t PenAttribute(const Pen& pen) {
    std::uint8_t foreground = pen.reverse ? pen.background : pen.foreground;
    std::uint8_t background = pen.reverse ? pen.foreground : pen.background;
    return static_cast<std::uint8_t>((pen.blink ? blinkBit : 0) | background << 4 | (pen.bold ? brightBit : 0) |
                                     foreground);
}

void ApplyEvent(TerminalState& state, Page& page, const Reading& reading, const Event& event,
                const ControlSequence& sequence) {
    Terminal t{state, page, reading};
    switch (event.kind) {
        case EventKind::Glyphs: DrawText(t, event.glyphs); break;
        case EventKind::CarriageReturn: MoveTo(t, state.cursorRow, 0); break;
        case EventKind::LineFeed: LineFeeds(t, 1); break;
        case EventKind::Backspace: MoveTo(t, state.cursorRow, state.cursorColumn - 1); break;
        case EventKind::Sequence: Sequence(t, sequence); break;
        case EventKind::AvatarClear:  // clear screen, home, attribute 3
            ClearScreen(t, AvatarClearAttribute(t));
            SetAttribute(t, 0x03);
            break;
        case EventKind::FormFeed: ClearScreen(t, PenAttribute(t.state.pen)); break;
        case EventKind::AvatarCommand: AvatarCommand(t, event.first); break;
        case EventKind::AvatarAttribute: SetAttribute(t, event.first); break;
        case EventKind::AvatarPosition: MoveTo(t, event.first - 1, event.second - 1); break;
        case EventKind::Repeat: RepeatByte(t, event.first, event.second); break;
        case EventKind::PushPen: PushPen(state); break;
        case EventKind::PopPen:
            if (!state.pushedPens.empty()) {
                state.pen = state.pushedPens.back();
                state.pushedPens.pop_back();
            }
            break;
        case EventKind::End: break;
    }
    state.afterCarriageReturn = event.kind == EventKind::CarriageReturn ||
                                (event.kind == EventKind::Repeat && event.first == '\r' && event.second > 0);
}
