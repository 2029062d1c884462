#include "plain_terminal.h"

#include <algorithm>

#include "base/attribute.h"

namespace {

// Past any row or column the page can hold: a larger number moves no further.
constexpr std::int64_t numberCeiling = 1'000'000'000;
// A sequence's fields past this many are dropped, as the README says.
constexpr std::size_t keptFields = 1024;

// Serves columns as well as rows; the value must not be negative.
std::size_t Index(int row) { return static_cast<std::size_t>(row); }

void MoveTo(PlainTerminal& terminal, std::int64_t row, std::int64_t column) {
    terminal.row = static_cast<int>(std::clamp<std::int64_t>(row, 0, pageRows));
    terminal.column = static_cast<int>(std::clamp<std::int64_t>(column, 0, terminal.columns - 1));
}

// A row nothing has reached: on the screen's rows blank as the clear left
// it, below them grey on black, as a row comes in when the screen scrolls.
Cell Unreached(const PlainTerminal& terminal, int row) {
    return Cell{' ', row < screenRows ? terminal.untouched : std::uint8_t{0x07}};
}

// Makes rows up to `row` part of the grid; false once the grid is given up.
bool Reach(PlainTerminal& terminal, int row) {
    if (row >= gridRows) terminal.gridKept = false;
    if (!terminal.gridKept) return false;
    while (terminal.height <= row) {
        terminal.grid.emplace_back(Index(terminal.columns), Unreached(terminal, terminal.height));
        ++terminal.height;
    }
    return true;
}

// A line feed or a wrap takes the cursor to `row`: below the screen's rows
// the screen scrolls, and the rows that come in join the grid.
void ScrollTo(PlainTerminal& terminal, int row) {
    if (row >= screenRows && row < pageRows) Reach(terminal, row);
}

// Cells from..to-1 of the cursor's row; the row past the page's last drops them.
void Fill(PlainTerminal& terminal, int from, int to, std::uint8_t character) {
    // Comes before Reach, which fails once the grid is given up: art dropped below the page must
    // be noted even then. An erase on that row counts too.
    if (terminal.row >= pageRows) {
        terminal.droppedBelow = true;
        return;
    }
    if (!Reach(terminal, terminal.row)) return;
    for (int column = from; column < to; ++column)
        terminal.grid[Index(terminal.row)][Index(column)] = Cell{character, PlainAttribute(terminal)};
}

void FillRows(PlainTerminal& terminal, int first, int end) {
    std::vector<Cell> blank(Index(terminal.columns), Cell{' ', PlainAttribute(terminal)});
    for (int row = first; row < end; ++row) terminal.grid[Index(row)] = blank;
}

void Glyph(PlainTerminal& terminal, std::uint8_t character) {
    Fill(terminal, terminal.column, terminal.column + 1, character);
    if (terminal.column < terminal.columns - 1) {
        ++terminal.column;
    } else {
        ScrollTo(terminal, terminal.row + 1);
        MoveTo(terminal, terminal.row + 1, 0);
    }
}

void Clear(PlainTerminal& terminal) {
    terminal.cleared = true;
    // Set before Reach, which paints the new rows in this attribute. The saved cursor and
    // droppedBelow outlive a clear.
    terminal.untouched = PlainAttribute(terminal);
    terminal.grid.clear();
    terminal.height = 0;
    if (terminal.gridKept) Reach(terminal, screenRows - 1);
    MoveTo(terminal, 0, 0);
}

void EraseDisplay(PlainTerminal& terminal, std::int64_t how) {
    if (how == 0) {
        Fill(terminal, terminal.column, terminal.columns, ' ');
        if (terminal.gridKept && terminal.row < pageRows) FillRows(terminal, terminal.row + 1, terminal.height);
    } else if (how == 1) {
        Fill(terminal, 0, terminal.column + 1, ' ');
        if (terminal.gridKept && terminal.row < pageRows) FillRows(terminal, 0, terminal.row);
    } else if (how == 2) {
        Clear(terminal);
    }
}

void EraseLine(PlainTerminal& terminal, std::int64_t how) {
    if (how == 0)
        Fill(terminal, terminal.column, terminal.columns, ' ');
    else if (how == 1)
        Fill(terminal, 0, terminal.column + 1, ' ');
    else if (how == 2)
        Fill(terminal, 0, terminal.columns, ' ');
}

// An empty field arrives as -1 and resets like 0, so ESC[m is a full reset. Reverse is only a
// flag: the colours stay unswapped, and 27 brings them back. Unlisted values change nothing.
void Rendition(PlainTerminal& terminal, std::int64_t value) {
    if (value <= 0) {
        terminal.foreground = 7;
        terminal.background = 0;
        terminal.bold = terminal.blink = terminal.reverse = false;
    } else if (value == 1) {
        terminal.bold = true;
    } else if (value == 5) {
        terminal.blink = true;
    } else if (value == 7) {
        terminal.reverse = true;
    } else if (value == 22) {
        terminal.bold = false;
    } else if (value == 25) {
        terminal.blink = false;
    } else if (value == 27) {
        terminal.reverse = false;
    } else if (value >= 30 && value <= 37) {
        // Code 31 passes 1, red in ANSI order; the field holds PC palette order, where red is 4.
        terminal.foreground = PcColourOfAnsi(static_cast<unsigned>(value - 30));
    } else if (value == 39) {
        terminal.foreground = 7;
    } else if (value >= 40 && value <= 47) {
        terminal.background = PcColourOfAnsi(static_cast<unsigned>(value - 40));
    } else if (value == 49) {
        terminal.background = 0;
    }
}

// A field that is absent, empty or 0 counts as 1, so ESC[A and ESC[0A both move up one row.
std::int64_t Count(const PlainTerminal& terminal, std::size_t index) {
    return index < terminal.parameters.size() && terminal.parameters[index] > 0 ? terminal.parameters[index] : 1;
}

void Sequence(PlainTerminal& terminal, std::uint8_t final) {
    if (terminal.ignoredSequence) return;
    if (terminal.parameters.size() > keptFields) terminal.parameters.resize(keptFields);
    // Erases read an empty field as 0, unlike Count. The first field is there even in a bare
    // sequence, since Read starts the list with one.
    std::int64_t how = std::max<std::int64_t>(0, terminal.parameters[0]);
    switch (final) {
        case 'A': MoveTo(terminal, terminal.row - Count(terminal, 0), terminal.column); break;
        case 'B': MoveTo(terminal, terminal.row + Count(terminal, 0), terminal.column); break;
        case 'C': MoveTo(terminal, terminal.row, terminal.column + Count(terminal, 0)); break;
        case 'D': MoveTo(terminal, terminal.row, terminal.column - Count(terminal, 0)); break;
        case 'H':
        // Positions count from 1 in the art and from 0 here: ESC[5;10H goes to row 4, column 9,
        // and ESC[H to the top left.
        case 'f': MoveTo(terminal, Count(terminal, 0) - 1, Count(terminal, 1) - 1); break;
        case 'J': EraseDisplay(terminal, how); break;
        case 'K': EraseLine(terminal, how); break;
        case 'm':
            for (std::int64_t value : terminal.parameters) Rendition(terminal, value);
            break;
        case 's':
            terminal.savedRow = terminal.row;
            terminal.savedColumn = terminal.column;
            break;
        // Brings back the position alone, not the colours; with nothing saved it is the top left.
        case 'u': MoveTo(terminal, terminal.savedRow, terminal.savedColumn); break;
        default: break;
    }
}

void Ground(PlainTerminal& terminal, std::uint8_t byte) {
    switch (byte) {
        case 0x1A: terminal.state = PlainState::Ended; break;
        case 0x1B: terminal.state = PlainState::Escape; break;
        case '\r': terminal.column = 0; break;
        case '\n':
            // An LF right after a CR, or any LF read as a new line: column 1 either way.
            ScrollTo(terminal, terminal.row + 1);
            MoveTo(terminal, terminal.row + 1, terminal.lineFeedDown ? terminal.column : 0);
            break;
        case '\b': MoveTo(terminal, terminal.row, terminal.column - 1); break;
        default: Glyph(terminal, byte);
    }
}

void SequenceByte(PlainTerminal& terminal, std::uint8_t byte) {
    if (byte >= 0x40 && byte <= 0x7E) {
        Sequence(terminal, byte);
        terminal.state = PlainState::Ground;
    } else if (byte >= 0x20 && byte <= 0x3F) {
        // A leader (3C-3F before anything else) or an intermediate (20-2F)
        // makes a private mode, a report or the like, which changes nothing.
        if ((!terminal.sequenceStarted && byte >= 0x3C) || byte <= 0x2F) terminal.ignoredSequence = true;
        // Set after the test above, so that 3C to 3F count as a leader only in first place.
        terminal.sequenceStarted = true;
        // The reference must not be used after push_back, which may move the fields. Digits turn
        // -1 into 0 first, so 1 and 2 make 1, then 12; capping at each digit keeps a long number
        // from overflowing.
        std::int64_t& value = terminal.parameters.back();
        if (byte == ';')
            terminal.parameters.push_back(-1);
        else if (byte >= '0' && byte <= '9')
            value = std::min(numberCeiling, std::max<std::int64_t>(value, 0) * 10 + (byte - '0'));
    } else {
        terminal.state = PlainState::Ground;  // broken off
        // The byte that breaks a sequence still counts: a CR returns the cursor and an ESC opens a
        // new sequence.
        Ground(terminal, byte);
    }
}

void Read(PlainTerminal& terminal, std::uint8_t byte) {
    switch (terminal.state) {
        case PlainState::Ground: Ground(terminal, byte); break;
        case PlainState::Escape:
            if (byte == '[') {
                terminal.state = PlainState::Sequence;
                terminal.parameters.assign(1, -1);
                terminal.ignoredSequence = false;
                terminal.sequenceStarted = false;
            } else {
                // An ESC that starts no sequence is a glyph like any other.
                terminal.state = PlainState::Ground;
                Glyph(terminal, 0x1B);
                // The state is set to Ground before this call, since the byte may change it again:
                // in ESC ESC [ the first ESC is drawn and the second starts a sequence.
                Ground(terminal, byte);
            }
            break;
        case PlainState::Sequence: SequenceByte(terminal, byte); break;
        case PlainState::Ended: break;
    }
}

}  // namespace

void ReadPlain(PlainTerminal& terminal, std::string_view bytes) {
    for (char byte : bytes) Read(terminal, static_cast<std::uint8_t>(byte));
}

// Reverse swaps the two colours only, while bold still brightens whatever is in front and blink
// stays put. Foreground 4 on background 1 gives 0x14, reversed 0x41.
std::uint8_t PlainAttribute(const PlainTerminal& terminal) {
    std::uint8_t foreground = terminal.reverse ? terminal.background : terminal.foreground;
    std::uint8_t background = terminal.reverse ? terminal.foreground : terminal.background;
    return static_cast<std::uint8_t>((terminal.blink ? blinkBit : 0) | background << 4 |
                                     (terminal.bold ? brightBit : 0) | foreground);
}

Cell PlainCell(const PlainTerminal& terminal, int row, int column) {
    if (row < terminal.height) return terminal.grid[Index(row)][Index(column)];
    return Unreached(terminal, row);
}
