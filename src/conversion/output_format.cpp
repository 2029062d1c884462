#include "conversion/output_format.h"

#include <array>

#include "cli/extension.h"
#include "sauce/sauce_fields.h"
#include "sauce/sauce_record.h"
#include "translator/convert_stream.h"
#include "writers/ansi_page.h"
#include "writers/avatar_page.h"

const OutputFormat avatarFormat = {
    "avt",      "avt",         ScreenMode::Avatar, sauceCharacterData, sauceAvatarFileType, {SeenInAvatar, "\r\n"},
    EncodePage, ConvertStream,
};

const OutputFormat ansiPageFormat = {
    "ans", "ans", ScreenMode::Ansi, sauceCharacterData, sauceAnsiFileType, {SeenInAnsi, "\r\n"}, WriteAnsiPage, nullptr,
};

namespace {

constexpr std::array<const OutputFormat*, 2> formats = {&avatarFormat, &ansiPageFormat};

// ".avt" in any letter case.
bool EndsInExtension(std::string_view name, std::string_view extension) {
    return name.size() > extension.size() && name[name.size() - extension.size() - 1] == '.' &&
           HasExtension(name, extension);
}

}  // namespace

std::span<const OutputFormat* const> OutputFormats() { return formats; }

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
