#include "conversion/output_format.h"

#include <array>

#include "cli/extension.h"
#include "sauce/sauce_fields.h"
#include "sauce/sauce_record.h"
#include "translator/convert_stream.h"
#include "writers/ansi_page.h"
#include "writers/avatar_page.h"
#include "writers/ctrla_page.h"
#include "writers/pcboard_page.h"
#include "writers/pipe_page.h"

const OutputFormat avatarFormat = {
    "avt",      "avt",         ScreenMode::Avatar, sauceCharacterData, sauceAvatarFileType, {SeenInAvatar, "\r\n"},
    EncodePage, ConvertStream,
};

const OutputFormat ansiPageFormat = {
    "ans", "ans", ScreenMode::Ansi, sauceCharacterData, sauceAnsiFileType, {SeenInAnsi, "\r\n"}, WriteAnsiPage, nullptr,
};

const OutputFormat ansiFormat = {
    "ans",   "ans", ScreenMode::Ansi, sauceCharacterData, sauceAnsiFileType, {SeenInAnsi, "\r\n"}, WriteCompactAnsiPage,
    nullptr,
};

// ANSI has no code for a glyph in UTF-8: no control byte stands for one, so
// every glyph is drawn.
const OutputFormat utf8AnsiFormat = {
    "utf8ans",      "utf8ans",         ScreenMode::Ansi, sauceCharacterData, sauceAnsiFileType,
    {Seen, "\r\n"}, WriteUtf8AnsiPage, nullptr,          TextFormat::Utf8,
};

const OutputFormat pcBoardFormat = {
    "pcb",
    "pcb",
    ScreenMode::Ansi,
    sauceCharacterData,
    saucePcBoardFileType,
    {SeenInPcBoard, "\r\n"},
    WritePcBoardPage,
    nullptr,
    TextFormat::Pcboard,
};

// Pipe-code files have no extension of their own in the packages that read
// them; this one tells them from the ANSI and Ctrl-A files beside them.
const OutputFormat pipeFormat = {
    "pipe",        "pipe",  ScreenMode::Ansi, sauceCharacterData, sauceAsciiFileType, {SeenInPipe, "\r\n"},
    WritePipePage, nullptr, TextFormat::Pipe,
};

// The package that reads Ctrl-A codes names its menus NAME.asc.
const OutputFormat ctrlAFormat = {
    "ctrla",        "asc",   ScreenMode::Ansi,  sauceCharacterData, sauceAsciiFileType, {SeenInAnsi, "\r\n"},
    WriteCtrlAPage, nullptr, TextFormat::CtrlA,
};

namespace {

constexpr std::array<const OutputFormat*, 6> formats = {&avatarFormat,  &ansiFormat, &utf8AnsiFormat,
                                                        &pcBoardFormat, &pipeFormat, &ctrlAFormat};

// ".avt" in any letter case.
bool EndsInExtension(std::string_view name, std::string_view extension) {
    return name.size() > extension.size() && name[name.size() - extension.size() - 1] == '.' &&
           HasExtension(name, extension);
}

}  // namespace

std::span<const OutputFormat* const> OutputFormats() { return formats; }

std::string FormatNames() {
    std::string names;
    for (const OutputFormat* format : formats) {
        if (!names.empty()) names += ", ";
        names += format->name;
    }
    return names;
}

const OutputFormat* FormatNamed(std::string_view name) {
    for (const OutputFormat* format : formats)
        if (format->name == name) return format;
    return nullptr;
}

const OutputFormat* FormatOfFileName(std::string_view fileName) {
    for (const OutputFormat* format : formats)
        if (EndsInExtension(fileName, format->extension)) return format;
    return nullptr;
}
