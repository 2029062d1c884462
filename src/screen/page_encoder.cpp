#include "screen/page_encoder.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr int screenRows = 25;
constexpr int minimumRun = 4;
constexpr int longestRun = 255;
constexpr int unknownAttribute = -1;

// A cell as it is written. A blank shows nothing but its background and blink
// bit, so any attribute with those bits draws it.
struct Written {
    std::uint8_t glyph;
    std::uint8_t attribute;
    bool blank;
    bool operator==(const Written& other) const {
        if (blank || other.blank) return blank && other.blank && (attribute & 0xF0) == (other.attribute & 0xF0);
        return glyph == other.glyph && attribute == other.attribute;
    }
};

// Glyphs a reader acts on wherever they stand, inside a repeat code too:
// no AVATAR/0 code draws them, so they become blanks in their background.

// Glyphs that are codes or the end of the text when written raw: a reader
// draws a repeated byte as its glyph.
bool NeedsRepeat(std::uint8_t glyph) { return glyph == 0x16 || glyph == 0x19 || glyph == 0x1A || glyph == 0x1B; }

Written WrittenCell(Cell cell) {
    std::uint8_t glyph = cell.character;
    bool blank = glyph == 0x00 || glyph == ' ' || glyph == 0xFF || IsUndrawable(glyph);
    return Written{blank ? std::uint8_t{' '} : glyph, cell.attribute, blank};
}

// The look of the reader's screen where nothing is written: black, or the
// background and blink bit that the output cleared it in.
int UntouchedLook(const Page& page) { return page.cleared ? page.clearAttribute & 0xF0 : 0; }

bool LooksUntouched(const Written& cell, int look) { return cell.blank && (cell.attribute & 0xF0) == look; }

using WrittenRow = std::array<Written, screenColumns>;

struct Encoder {
    const CodeSink& sink;
    std::array<std::uint8_t, 65536> buffer;
    std::size_t used = 0;
    std::size_t marks = 0;
    std::size_t total = 0;
    int attribute = unknownAttribute;  // the reader's attribute, once a code has set it
    Written run{};                     // cells seen but not yet written
    int runLength = 0;
};

void Flush(Encoder& encoder) {
    if (encoder.marks > 0) encoder.sink.marks(encoder.sink.context, encoder.marks);
    if (encoder.used > 0) encoder.sink.write(encoder.sink.context, encoder.buffer.data(), encoder.used);
    encoder.marks = 0;
    encoder.used = 0;
}

void Put(Encoder& encoder, std::uint8_t byte) {
    if (encoder.used == encoder.buffer.size()) Flush(encoder);
    encoder.buffer[encoder.used++] = byte;
    ++encoder.total;
}

void PutAttribute(Encoder& encoder, std::uint8_t attribute) {
    if (encoder.attribute == attribute) return;
    Put(encoder, 0x16);  // set attribute
    Put(encoder, 0x01);
    Put(encoder, attribute);
    ++encoder.marks;
    encoder.attribute = attribute;
}

void PutRepeat(Encoder& encoder, std::uint8_t glyph, int count) {
    Put(encoder, 0x19);  // repeat
    Put(encoder, glyph);
    Put(encoder, static_cast<std::uint8_t>(count));
    ++encoder.marks;
}

// A blank keeps the reader's attribute when its background and blink bit
// fit; otherwise it takes the next cell's attribute when that fits too, so
// that one code serves both.
std::uint8_t BlankAttribute(const Encoder& encoder, const Written& blank, int next) {
    int look = blank.attribute & 0xF0;
    if (encoder.attribute != unknownAttribute && (encoder.attribute & 0xF0) == look)
        return static_cast<std::uint8_t>(encoder.attribute);
    if (next != unknownAttribute && (next & 0xF0) == look) return static_cast<std::uint8_t>(next);
    int foreground = encoder.attribute == unknownAttribute ? 0x07 : encoder.attribute & 0x0F;
    return static_cast<std::uint8_t>(look | foreground);
}

// Writes the cells held back; next is the attribute the reader needs after
// them, when known.
void WriteRun(Encoder& encoder, int next) {
    if (encoder.runLength == 0) return;
    const Written& cell = encoder.run;
    PutAttribute(encoder, cell.blank ? BlankAttribute(encoder, cell, next) : cell.attribute);
    if (encoder.runLength >= minimumRun) {
        PutRepeat(encoder, cell.glyph, encoder.runLength);
    } else {
        for (int i = 0; i < encoder.runLength; ++i) {
            if (NeedsRepeat(cell.glyph))
                PutRepeat(encoder, cell.glyph, 1);
            else
                Put(encoder, cell.glyph);
        }
    }
    encoder.runLength = 0;
}

void WriteCell(Encoder& encoder, const Written& cell) {
    if (encoder.runLength > 0 && (!(cell == encoder.run) || encoder.runLength == longestRun))
        WriteRun(encoder, cell.blank ? unknownAttribute : cell.attribute);
    if (encoder.runLength == 0) encoder.run = cell;
    ++encoder.runLength;
}

void WriteCells(Encoder& encoder, const WrittenRow& row, int from, int to) {
    for (int column = from; column < to; ++column) WriteCell(encoder, row[static_cast<std::size_t>(column)]);
}

void LineEnd(Encoder& encoder) {
    WriteRun(encoder, unknownAttribute);
    Put(encoder, '\r');
    Put(encoder, '\n');
}

WrittenRow RowToWrite(const Page& page, int row) {
    ScreenRow cells = PageRow(page, row);
    WrittenRow written;
    for (std::size_t column = 0; column < written.size(); ++column) written[column] = WrittenCell(cells[column]);
    return written;
}

// Cells up to the last one that looks different from the reader's screen.
int WrittenLength(const WrittenRow& row, int look) {
    int length = screenColumns;
    while (length > 0 && LooksUntouched(row[static_cast<std::size_t>(length - 1)], look)) --length;
    return length;
}

// After a full row the reader's cursor stands either on the next row (the PC
// console) or still in the last column (VT100 style): no line end then, and
// a printed cell first, puts both on the next row alike.
struct RowWriter {
    Encoder& encoder;
    bool previousFull = false;
    bool first = true;
};

// Starts a row and writes its first length cells (at least one after a full row).
void WriteRow(RowWriter& writer, const WrittenRow& row, int length) {
    if (!writer.first && !writer.previousFull) LineEnd(writer.encoder);
    if (writer.previousFull) length = std::max(length, 1);
    WriteCells(writer.encoder, row, 0, length);
    writer.previousFull = length == screenColumns;
    writer.first = false;
}

int UsedRowsToWrite(const Page& page, int look) {
    int rows = page.height;
    while (rows > 0 && WrittenLength(RowToWrite(page, rows - 1), look) == 0) --rows;
    return rows;
}

}  // namespace

std::size_t EncodePage(const Page& page, std::uint8_t attribute, const CodeSink& sink) {
    Encoder encoder{sink, {}};
    // Like an ANSI terminal, the reader clears in the attribute in force and
    // then sets its own.
    int look = UntouchedLook(page);
    if (page.cleared) {
        if (look != 0) PutAttribute(encoder, page.clearAttribute);
        Put(encoder, 0x0C);  // clear screen
        encoder.attribute = unknownAttribute;
    }

    int rows = UsedRowsToWrite(page, look);
    int lastLength = rows > 0 ? WrittenLength(RowToWrite(page, rows - 1), look) : 0;
    bool positioned = page.cleared && rows <= screenRows && page.cursorRow < screenRows;
    // Without a cleared screen no code moves up: the cursor can follow only
    // to the last row or below, and not back onto a full last row.
    bool cursorFollows =
        !positioned && page.cursorRow >= rows - 1 && !(page.cursorRow == rows - 1 && lastLength == screenColumns);

    RowWriter writer{encoder};
    for (int row = 0; row < rows; ++row) {
        WrittenRow cells = RowToWrite(page, row);
        WriteRow(writer, cells, WrittenLength(cells, look));
    }
    if (positioned) {
        WriteRun(encoder, attribute);
        PutAttribute(encoder, attribute);
        Put(encoder, 0x16);  // position
        Put(encoder, 0x08);
        Put(encoder, static_cast<std::uint8_t>(page.cursorRow + 1));
        Put(encoder, static_cast<std::uint8_t>(page.cursorColumn + 1));
    } else if (cursorFollows) {
        WrittenRow cursorRow = RowToWrite(page, page.cursorRow);
        if (page.cursorRow == rows - 1) {
            if (page.cursorColumn < lastLength) {
                WriteRun(encoder, unknownAttribute);
                Put(encoder, '\r');
                WriteCells(encoder, cursorRow, 0, page.cursorColumn);
            } else {
                WriteCells(encoder, cursorRow, lastLength, page.cursorColumn);
            }
        } else {
            WrittenRow empty = RowToWrite(page, pageRows);
            for (int row = rows; row < page.cursorRow; ++row) WriteRow(writer, empty, 0);
            bool previousFull = writer.previousFull && !writer.first;
            WriteRow(writer, cursorRow, page.cursorColumn);
            if (previousFull && page.cursorColumn == 0) {
                WriteRun(encoder, unknownAttribute);
                Put(encoder, '\r');  // back over the printed cell
            }
        }
        WriteRun(encoder, attribute);
        PutAttribute(encoder, attribute);
    } else {
        if (rows > 0 && !writer.previousFull) LineEnd(encoder);
        WriteRun(encoder, attribute);
        PutAttribute(encoder, attribute);
    }
    Flush(encoder);
    return encoder.total;
}

bool IsUndrawable(std::uint8_t glyph) { return glyph == 0x05 || glyph == 0x07 || (glyph >= 0x08 && glyph <= 0x0D); }
