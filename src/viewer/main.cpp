// kelvoran-view FILE...: draws ANSI art, or AVATAR art for names ending in
// .avt, as a terminal shows it.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/files.h"
#include "platform/terminal_names.h"
#include "screen/screen.h"
#include "writers/terminal_view.h"

namespace {

void WriteOut(const std::string& text) { WriteAllBytes(1, text.data(), text.size()); }

// The terminal gets its colours back even when the drawing is cut short.
void OnBreak(int) {
    const char reset[] = "\x1b[0m\n";
    ssize_t ignored = write(1, reset, sizeof reset - 1);
    (void)ignored;
    _exit(130);
}

// "kelvoran-view: NAME: reason", the name made harmless when a terminal shows it.
void ReportFailure(const std::string& name) {
    const char* reason = std::strerror(errno);
    std::string shown = isatty(2) == 1 ? NameForTerminal(name) : name;
    std::fprintf(stderr, "kelvoran-view: %s: %s\n", shown.c_str(), reason);
}

bool IsAvatarName(const std::string& name) {
    if (name.size() < 4) return false;
    std::string extension = name.substr(name.size() - 4);
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".avt";
}

bool View(const std::string& name) {
    int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        ReportFailure(name);
        return false;
    }
    Screen screen = MakeScreen(IsAvatarName(name) ? ScreenMode::Avatar : ScreenMode::Ansi);
    char buffer[65536];
    ssize_t got;
    while ((got = read(fd, buffer, sizeof buffer)) != 0) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            ReportFailure(name);
            close(fd);
            return false;
        }
        DrawBytes(screen, std::string_view(buffer, static_cast<std::size_t>(got)));
    }
    close(fd);
    WriteOut(RenderScreen(screen));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: kelvoran-view FILE...\n");
        return 2;
    }
    std::signal(SIGINT, OnBreak);
    std::signal(SIGPIPE, SIG_IGN);
    bool allShown = true;
    for (int i = 1; i < argc; ++i) allShown = View(argv[i]) && allShown;
    WriteOut("\x1b[0m");
    return allShown ? 0 : 1;
}
