/*
 * Turns the fields of a SAUCE record into labelled lines. SauceInfo builds the text through Line
 * in a fixed order; type numbers and flags go through tables or switches that also cover unlisted
 * values, and byte strings go through RecordText, so no control byte of the record reaches the
 * result.
 */
#include "viewer/sauce_info.h"

#include <array>

#include "base/cp437.h"

namespace {

constexpr std::uint8_t binaryTextData = 5;

const std::array<const char*, 9> dataTypes = {"none",        "character", "bitmap",  "vector",    "audio",
                                              "binary text", "XBin",      "archive", "executable"};
const std::array<const char*, 9> characterTypes = {"ASCII",  "ANSI", "ANSImation", "RIP script", "PCBoard",
                                                   "AVATAR", "HTML", "source",     "TundraDraw"};

std::string FileType(const SauceFields& fields) {
    // The bounds test keeps the index inside the table: 12 becomes "data type 12".
    std::string text = fields.dataType < dataTypes.size() ? dataTypes[fields.dataType]
                                                          : "data type " + std::to_string(fields.dataType);
    // The file type picks a name from characterTypes for character data alone; binary text with 80
    // gives "binary text, file type 80".
    if (fields.dataType == sauceCharacterData && fields.fileType < characterTypes.size())
        return text + ", " + characterTypes[fields.fileType];
    return text + ", file type " + std::to_string(fields.fileType);
}

// CCYYMMDD as CCYY-MM-DD when it is eight digits; anything else as written.
std::string Date(const std::string& date) {
    bool digits = date.size() == 8;
    // Only length and digits are tested: 19960315 becomes 1996-03-15, and a date with a letter or
    // of another length goes through RecordText.
    for (char c : date) digits = digits && c >= '0' && c <= '9';
    return digits ? date.substr(0, 4) + "-" + date.substr(4, 2) + "-" + date.substr(6, 2) : RecordText(date);
}

// TFlags bits 1-2 and 3-4.
const char* LetterSpacing(std::uint8_t flags) {
    // For flags 0x0C, 12 >> 1 is 6 and 6 & 3 is 2, so "9 pixels".
    switch ((flags >> 1) & 3) {
        case 1: return "8 pixels";
        case 2: return "9 pixels";
        case 3: return "invalid";
        default: return "not given";
    }
}

const char* AspectRatio(std::uint8_t flags) {
    // The same 0x0C gives 12 >> 3 = 1, the stretched case.
    switch ((flags >> 3) & 3) {
        case 1: return "stretched (non-square pixels, as on a CRT)";
        case 2: return "square pixels";
        case 3: return "invalid";
        default: return "not given";
    }
}

void Line(std::string& text, const char* label, const std::string& value) {
    text += label;
    text += ": ";
    text += value;
    text += '\n';
}

}  // namespace

std::string RecordText(const std::string& bytes) {
    std::string text;
    for (char c : bytes) {
        // A plain char may be signed, and a byte such as 0xDB would then be negative and pass as a
        // control byte below 0x20.
        auto byte = static_cast<std::uint8_t>(c);
        if (byte < 0x20 || byte == 0x7F)
            text += '?';
        else
            text += GlyphUtf8(byte);
    }
    return text;
}

std::string SauceInfo(const SauceFields& fields) {
    std::string text;
    Line(text, "Title", RecordText(fields.title));
    Line(text, "Artist", RecordText(fields.artist));
    Line(text, "Group", RecordText(fields.group));
    Line(text, "Date", Date(fields.date));
    Line(text, "File type", FileType(fields));
    // Binary text keeps half its width in the file type, so 80 means 160 columns, and no height is
    // printed.
    if (fields.dataType == binaryTextData) {
        Line(text, "Width", std::to_string(2 * fields.fileType));
    } else {
        Line(text, "Width", std::to_string(fields.tInfo[0]));
        Line(text, "Height", std::to_string(fields.tInfo[1]));
    }
    Line(text, "iCE colours", fields.iceColours ? "yes" : "no");
    Line(text, "Letter spacing", LetterSpacing(fields.tFlags));
    Line(text, "Aspect ratio", AspectRatio(fields.tFlags));
    Line(text, "Font", RecordText(fields.fontName));
    for (const std::string& comment : fields.comments) Line(text, "Comment", RecordText(comment));
    return text;
}
