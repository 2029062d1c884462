// same_screen_report FILE...: for each art file, whether its conversion draws
// the same screen, and which known limits of the format the file runs into.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "same_screen.h"

namespace {

std::vector<std::string> LimitsUsed(const std::string& source) {
    const std::pair<const char*, std::regex> limits[] = {
        {"empty colour sequence", std::regex("\x1b\\[;*m")},
        {"leading zero", std::regex("\x1b\\[([0-9;]*;)?0[0-9][0-9;]*m")},
        {"ignored parameter", std::regex("\x1b\\[([0-9;]*;)?(22|25|27|39|49)[;m]")},
        {"copied colour sequence", std::regex("\x1b\\[([0-9;]*;)?[234678][;m]")},
        {"clear screen", std::regex("\x1b\\[2J")},
        {"raw 0C, 16 or 19", std::regex("[\x0c\x16\x19]")},
    };
    std::vector<std::string> used;
    for (const auto& [name, pattern] : limits)
        if (std::regex_search(source, pattern)) used.push_back(name);
    return used;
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
        std::printf("%s: %zu cells differ, first at row %d column %d; uses: %s\n", argv[i], differences.size(),
                    differences[0].row, differences[0].column, limits.c_str());
    }
    std::printf("%d of %d files draw the same screen\n", same, argc - 1);
}
