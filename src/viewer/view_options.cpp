/*
 * Reads command words into ViewOptions. ReadViewOptions walks the words once; ReadOption sets
 * values and flags in a shared Reading, words it does not take become names, and a bad value ends
 * the walk at once. Then the output kind is chosen, a comparison's third name may become the
 * output name, and CheckedCombination judges the whole, which has to wait until the end because
 * options may come in any order.
 */
#include "viewer/view_options.h"

#include <charconv>
#include <optional>
#include <string_view>

namespace {

// The words are held by reference, so the caller's vector must outlive this. outputGiven tells a
// given but empty -o name from no -o at all.
struct Reading {
    const std::vector<std::string>& words;
    std::size_t next = 0;
    ViewOptions options;
    bool png = false;
    bool ansi = false;
    bool compare = false;
    bool outputGiven = false;
};

// The value of an option that takes one: after "=", joined, or the next word.
std::optional<std::string> OptionValue(Reading& reading, std::string_view word, std::string_view option) {
    // The comparison adds 1 to skip a "=": --scale=4 gives "4", -oOUT gives "OUT".
    if (word.size() > option.size()) return std::string(word.substr(option.size() + (word[option.size()] == '=')));
    if (reading.next == reading.words.size()) return std::nullopt;
    // Takes the next word as it is, even one that starts with a dash, and steps over it so that it
    // is not read again.
    return reading.words[reading.next++];
}

std::optional<int> Number(const std::string& text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text: "8x", an empty text and a value too large for int are
    // refused.
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool IsOption(std::string_view word, std::string_view option, bool joined) {
    if (!word.starts_with(option)) return false;
    if (word.size() == option.size()) return true;
    // Keeps a longer word such as --scaled from passing as --scale; with joined, as for -o, the
    // rest is the value.
    return word[option.size()] == '=' || joined;
}

// Reads one option word; returns false when the word is not one.
bool ReadOption(Reading& reading, std::string_view word) {
    ViewOptions& options = reading.options;
    if (word == "--png") {
        reading.png = true;
    } else if (word == "--ansi") {
        reading.ansi = true;
    } else if (word == "--compare") {
        reading.compare = true;
    } else if (word == "--ice") {
        options.iceColours = true;
    } else if (IsOption(word, "-o", true) && !word.starts_with("-o=")) {
        std::optional<std::string> value = OptionValue(reading, word, "-o");
        if (!value) options.error = "option '-o' needs a file name";
        options.outputName = value.value_or("");
        reading.outputGiven = true;
    } else if (IsOption(word, "--font-width", false) || IsOption(word, "--scale", false)) {
        bool width = word.starts_with("--font-width");
        std::string_view option = width ? "--font-width" : "--scale";
        std::optional<std::string> value = OptionValue(reading, word, option);
        std::optional<int> number = value ? Number(*value) : std::nullopt;
        if (!number) options.error = "option '" + std::string(option) + "' needs a number";
        (width ? options.fontWidth : options.scale) = number.value_or(0);
    } else {
        return false;
    }
    return true;
}

std::string CheckedCombination(const Reading& reading) {
    const ViewOptions& options = reading.options;
    if (reading.png && reading.ansi) return "--png and --ansi make different files: give one of them";
    if (reading.compare && !reading.png) return "--compare makes a picture: give --png OUT.png";
    if (reading.compare && reading.ansi) return "--compare makes a picture, not ANSI";
    if (options.fontWidth != 8 && options.fontWidth != 9) return "the font width must be 8 or 9";
    if (options.scale < 1 || options.scale > 8) return "the scale must be 1 to 8";
    std::size_t names = options.names.size();
    if (reading.compare) {
        // A third name has been moved to outputName and outputGiven set before this runs, so a
        // good line arrives with 2 names; without -o, no count that gets here equals 3.
        std::size_t wanted = reading.outputGiven ? 2 : 3;
        if (names != wanted) return "--compare takes SOURCE CONVERTED and the picture's name (OUT.png or -o OUT.png)";
        return "";
    }
    if (names == 0) return "";  // the usage is shown
    if (reading.outputGiven && !reading.png && !reading.ansi) return "-o names the file of --png or --ansi";
    if (reading.ansi && names > 1) return "--ansi writes one file";
    if (reading.outputGiven && names > 1) return "-o names the picture of one file";
    return "";
}

}  // namespace

ViewOptions ReadViewOptions(const std::vector<std::string>& words) {
    Reading reading{words, 0, {}};
    bool optionsEnded = false;
    while (reading.next < words.size()) {
        const std::string& word = words[reading.next++];
        if (!optionsEnded && word == "--") {
            optionsEnded = true;
        } else if (optionsEnded || !ReadOption(reading, word)) {
            reading.options.names.push_back(word);
        }
        if (!reading.options.error.empty()) return reading.options;
    }
    ViewOptions& options = reading.options;
    // Comes before the --png test, since a comparison is asked for with both --compare and --png.
    if (reading.compare) {
        options.output = ViewOutput::ComparePicture;
        if (!reading.outputGiven && options.names.size() == 3) {
            // For --png --compare a b c.png, c.png becomes the output name and a and b stay.
            options.outputName = options.names.back();
            options.names.pop_back();
            reading.outputGiven = true;
        }
    } else if (reading.png) {
        options.output = ViewOutput::Pictures;
    } else if (reading.ansi) {
        options.output = ViewOutput::Ansi;
    }
    options.error = CheckedCombination(reading);
    return options;
}
