// same_screen_report FILE...: for each art file, whether its conversion draws
// the same screen, and which known limits of the format the file runs into.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "same_screen.h"

namespace {

// The fields of every colour sequence ESC [ ... m, split at ";".
std::vector<std::vector<std::string>> ColourFields(const std::string& text) {
    // A sequence without digits, ESC [ m, yields one empty field, and 1;;31 yields 1, an empty
    // field and 31. Fields stay text because a number would lose both the leading zeros and the
    // emptiness that LimitsUsed looks for.
    std::vector<std::vector<std::string>> sequences;
    for (std::size_t at = text.find("\x1b["); at != std::string::npos; at = text.find("\x1b[", at + 1)) {
        std::size_t end = text.find_first_not_of("0123456789;", at + 2);
        // A sequence cut off by the end of the text, or whose digits and semicolons lead to a byte
        // other than m, as in ESC [ 2J, is passed over. The search then goes on one byte further.
        if (end == std::string::npos || text[end] != 'm') continue;
        std::vector<std::string> fields(1);
        for (char c : text.substr(at + 2, end - at - 2)) {
            if (c == ';')
                fields.emplace_back();
            else
                fields.back().push_back(c);
        }
        sequences.push_back(fields);
    }
    return sequences;
}

std::vector<std::string> LimitsUsed(const std::string& text) {
    // The set drops repeats and sorts the names, so a limit met many times in a file is reported
    // once.
    std::set<std::string> used;
    for (const std::vector<std::string>& fields : ColourFields(text)) {
        bool allEmpty = true;
        // Starts afresh with each sequence: 1;0 is reported, but 0;1 is not, nor a 0 in a later
        // sequence.
        bool boldOrBlinkSeen = false;
        for (const std::string& field : fields) {
            allEmpty = allEmpty && field.empty();
            // 01 and 00 count as leading zeros; the one-digit 0 is an ordinary reset.
            if (field.size() > 1 && field[0] == '0') used.insert("leading zero");
            if (field == "22" || field == "25" || field == "27" || field == "39" || field == "49")
                used.insert("ignored parameter");
            if (field.size() == 1 && std::string("234678").find(field[0]) != std::string::npos)
                used.insert("copied colour sequence");
            if (field == "0" && boldOrBlinkSeen) used.insert("reset written after bold or blink");
            boldOrBlinkSeen = boldOrBlinkSeen || field == "1" || field == "5";
        }
        if (allEmpty) used.insert("empty colour sequence");
    }
    if (text.find("\x1b[2J") != std::string::npos) used.insert("clear screen");
    if (text.find_first_of(std::string("\x0c\x16\x19", 3)) != std::string::npos) used.insert("raw 0C, 16 or 19");
    return {used.begin(), used.end()};
}

}  // namespace

int main(int argc, char** argv) {
    int same = 0;
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<CellDifference> differences = ScreenDifferences(source);
        std::string text = source.substr(0, source.find('\x1a'));  // what is drawn at all
        if (differences.empty()) {
            ++same;
            continue;
        }
        std::string limits;
        for (const std::string& limit : LimitsUsed(text)) limits += (limits.empty() ? "" : ", ") + limit;
        // ScreenDifferences goes row by row and left to right, so the first entry is the topmost
        // difference and the leftmost in its row, both counted from 0.
        std::printf("%s: %zu cells differ, first at row %d column %d; uses: %s\n", argv[i], differences.size(),
                    differences[0].row, differences[0].column, limits.c_str());
    }
    std::printf("%d of %d files draw the same screen\n", same, argc - 1);
}
