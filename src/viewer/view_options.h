#pragma once

#include <string>
#include <vector>

// What the viewer is asked to make of its files: the terminal view, PNG
// pictures, ANSI text, or a picture of two pages compared.
enum class ViewOutput { Terminal, Pictures, Ansi, ComparePicture };

struct ViewOptions {
    ViewOutput output = ViewOutput::Terminal;
    std::vector<std::string> names;  // the files to draw, then for a comparison the picture's name
    std::string outputName;          // -o, empty for the default
    bool iceColours = false;
    int fontWidth = 8;
    int scale = 1;
    std::string error;  // why the words ask for nothing that can be done; empty when they can
};

// Options stand anywhere before "--"; every other word is a file name.
// Values follow their option as the next word or after "=" (-o also joined:
// -oOUT). The checks here are those that need no file.
ViewOptions ReadViewOptions(const std::vector<std::string>& words);
