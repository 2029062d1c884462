#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "memory_conversion.h"
#include "program_runner.h"

namespace {

const std::string banner = "KELVORAN version 1\u00df by Vashtorn\r\n\r\n";
const std::string usage =
    "\r\n"
    "Syntax:   KELVORAN source[.ans] [destination.avt]\r\n"
    "\r\n"
    "Wildcards not accepted.\r\n"
    "Please use the FOR command to convert multiple files.\r\n"
    "`\u2592' = is displayed for each actual code conversion.\r\n"
    "        (some codes don't have an avatar code replacement)\r\n";
const std::string options =
    "\r\n"
    "Options, before the names (-- ends them):\r\n"
    "  -s, --screen   draw the art, then write the finished screen in AVATAR/0 codes alone\r\n";
const std::string completion = "\n\n\r\n\n\nProgram complete.\n\r\n";
const std::string overwriteError = "Error, file cannot overwrite itself.\r\r\n";
const std::string openError = "Error opening source file!\r\r\n";

const std::string colourBanner = "\x1b[25;95mKELVORAN \x1b[25;35mversion 1\u00df \x1b[25;37mby Vashtorn\r\n\r\n";

std::string ColourHeader(const std::string& source, const std::string& destination) {
    return "\x1b[25;91m\x1b[25;34mConverting ANSI to Avatar Format...\n\r\n\x1b[25;92m" + source +
           "\x1b[25;32m----------->\x1b[25;92m" + destination + "\n\r\n\x1b[25;36m";
}

std::string Header(const std::string& source, const std::string& destination) {
    return "Converting ANSI to Avatar Format...\n\r\n" + source + "----------->" + destination + "\n\r\n";
}

std::string Marks(std::size_t count) {
    std::string marks;
    for (std::size_t i = 0; i < count; ++i) marks += "\u2592";
    return marks;
}

// A colour, a run and a cursor move earn marks; the erase in line is copied unmarked.
const std::string fixture = "\x1b[1;33;44mHi     there\x1b[K\x1b[A.";
const std::string fixtureConverted = "\x16\x01\x1eHi\x19 \x05there\x1b[K\x16\x03.";
const std::size_t fixtureMarks = 3;

TEST(Program, UsageVersionAndHelpWords) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{}, banner + usage},
        {{"--help"}, banner + usage + options},
        {{"-h"}, banner + usage + options},
        {{"--version"}, banner},
        // Only the first argument can ask for help; anything else is a file name.
        {{"./--help"}, banner + openError},
        {{"-x"}, banner + openError},
        {{"--HELP"}, banner + openError},
    };
    for (const auto& [arguments, console] : cases) {
        TemporaryFolder folder;
        RunResult run = RunKelvoran({arguments, folder.path});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.console, console);
        EXPECT_EQ(run.output, "");
        EXPECT_TRUE(std::filesystem::is_empty(folder.path));
    }
}

TEST(Program, ConvertsUnderEveryNamingRule) {
    struct NamingCase {
        std::string sourceFile;
        std::vector<std::string> arguments;
        std::string sourceName;
        std::string destinationName;
    };
    // clang-format off
    const std::vector<NamingCase> cases = {
        {"PIC.ans", {"PIC"}, "PIC.ans", "PIC.avt"},
        {"PIC.ANS", {"PIC.ANS"}, "PIC.ANS", "PIC.avt"},
        {"PIC.ANS", {"PIC.ANS", "OUT"}, "PIC.ANS", "OUT.avt"},
        {"PIC.ANS", {"PIC.ANS", "OUT."}, "PIC.ANS", "OUT."},
        {"A.ANS", {"A.ANS", "B.AVT", "C.AVT"}, "A.ANS", "B.AVT"},
        {"x.d/PIC.ANS", {"x.d/PIC.ANS"}, "x.d/PIC.ANS", "x.avt"},
    };
    // clang-format on
    ASSERT_EQ(fixtureConverted, ConvertBytes(fixture).output);
    for (const NamingCase& c : cases) {
        TemporaryFolder folder;
        std::filesystem::create_directories(std::filesystem::path(folder / c.sourceFile).parent_path());
        WriteFile(folder / c.sourceFile, fixture);
        RunResult run = RunKelvoran({c.arguments, folder.path});
        EXPECT_EQ(run.status, 0) << c.arguments[0];
        EXPECT_EQ(run.console, banner + Header(c.sourceName, c.destinationName) + Marks(fixtureMarks) + completion);
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(ReadFile(folder / c.destinationName), fixtureConverted) << c.destinationName;
    }
}

TEST(Program, BundledSampleMatchesTheInMemoryConversion) {
    TemporaryFolder folder;
    std::string sample = ReadFile(KELVORAN_EXAMPLES "/studio.ans");
    ASSERT_FALSE(sample.empty());
    WriteFile(folder / "studio.ans", sample);
    Converted expected = ConvertBytes(sample);
    RunResult run = RunKelvoran({{"studio.ans"}, folder.path});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(ReadFile(folder / "studio.avt"), expected.output);
    EXPECT_EQ(run.console, banner + Header("studio.ans", "studio.avt") + Marks(expected.marks) + completion);
}

TEST(Program, BundledConversionIsUpToDate) {
    EXPECT_EQ(ReadFile(KELVORAN_EXAMPLES "/studio.avt"),
              ConvertBytes(ReadFile(KELVORAN_EXAMPLES "/studio.ans")).output);
}

TEST(Program, UserErrorsTouchNoFile) {
    struct ErrorCase {
        const char* name;
        std::vector<std::string> arguments;
        std::string message;
        std::function<void(const TemporaryFolder&)> prepare;
    };
    auto source = [](const char* name) {
        return [name](const TemporaryFolder& folder) { WriteFile(folder / name, fixture); };
    };
    // clang-format off
    const std::vector<ErrorCase> cases = {
        {"derived name is the source", {"PIC.avt"}, overwriteError, source("PIC.avt")},
        {"derived name differs only in case", {"PIC.AVT"}, overwriteError, source("PIC.AVT")},
        {"both names given alike", {"PIC.ANS", "PIC.ANS"}, overwriteError, source("PIC.ANS")},
        {"two paths to one file", {"./PIC.ANS", "PIC.ANS"}, overwriteError, source("PIC.ANS")},
        {"hard link",
         {"PIC.ANS", "LINK.AVT"},
         overwriteError,
         [](const TemporaryFolder& folder) {
             WriteFile(folder / "PIC.ANS", fixture);
             link((folder / "PIC.ANS").c_str(), (folder / "LINK.AVT").c_str());
         }},
        {"symbolic link",
         {"PIC.ANS", "LINK.AVT"},
         overwriteError,
         [](const TemporaryFolder& folder) {
             WriteFile(folder / "PIC.ANS", fixture);
             symlink("PIC.ANS", (folder / "LINK.AVT").c_str());
         }},
        {"missing source", {"NOPE.ANS"}, openError, [](const TemporaryFolder&) {}},
        {"missing source with default extension", {"NOPE"}, openError, [](const TemporaryFolder&) {}},
        {"source is a folder", {"DIR.ANS", "OUT.AVT"}, openError,
         [](const TemporaryFolder& folder) { mkdir((folder / "DIR.ANS").c_str(), 0777); }},
        {"source under a file", {"file.ans/x", "OUT.AVT"}, openError, source("file.ans")},
    };
    // clang-format on
    for (const ErrorCase& c : cases) {
        TemporaryFolder folder;
        c.prepare(folder);
        std::vector<std::string> before;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path))
            before.push_back(entry.path().filename().string() + "=" +
                             (entry.is_regular_file() ? ReadFile(entry.path().string()) : ""));
        RunResult run = RunKelvoran({c.arguments, folder.path});
        EXPECT_EQ(run.status, 0) << c.name;
        EXPECT_EQ(run.console, banner + c.message) << c.name;
        EXPECT_EQ(run.output, "") << c.name;
        std::vector<std::string> after;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path))
            after.push_back(entry.path().filename().string() + "=" +
                            (entry.is_regular_file() ? ReadFile(entry.path().string()) : ""));
        std::sort(before.begin(), before.end());
        std::sort(after.begin(), after.end());
        EXPECT_EQ(after, before) << c.name;
    }
}

TEST(Program, FatalFileErrorsReportOnStandardOutput) {
    struct FatalCase {
        const char* name;
        std::vector<std::string> arguments;
        std::string console;
        std::string report;
        int status;
        std::function<void(const TemporaryFolder&)> prepare;
        std::function<bool(const TemporaryFolder&)> destinationAsExpected;
    };
    auto nothing = [](const TemporaryFolder&) {};
    auto absent = [](const char* name) {
        return [name](const TemporaryFolder& folder) { return !FileExists(folder / name); };
    };
    // clang-format off
    const std::vector<FatalCase> cases = {
        {"destination on a full disk",
         {"PIC.ANS", "FULL.AVT"},
         banner + Header("PIC.ANS", "FULL.AVT") + Marks(fixtureMarks),
         "Runtime error 101 at 0001:0205.\r\n",
         101,
         [](const TemporaryFolder& folder) { symlink("/dev/full", (folder / "FULL.AVT").c_str()); },
         [](const TemporaryFolder& folder) { return std::filesystem::is_symlink(folder / "FULL.AVT"); }},
        {"destination in a missing folder",
         {"PIC.ANS", "none/OUT.AVT"},
         banner + Header("PIC.ANS", "none/OUT.AVT"),
         "Runtime error 002 at 0001:00C2.\r\n",
         2,
         nothing,
         absent("none")},
        {"destination is a folder",
         {"PIC.ANS", "OUT.AVT"},
         banner + Header("PIC.ANS", "OUT.AVT"),
         "Runtime error 005 at 0001:00C2.\r\n",
         5,
         [](const TemporaryFolder& folder) { mkdir((folder / "OUT.AVT").c_str(), 0777); },
         [](const TemporaryFolder& folder) { return std::filesystem::is_empty(folder / "OUT.AVT"); }},
        {"destination under a file",
         {"PIC.ANS", "PIC.ANS/OUT.AVT"},
         banner + Header("PIC.ANS", "PIC.ANS/OUT.AVT"),
         "Runtime error 003 at 0001:00C2.\r\n",
         3,
         nothing,
         [](const TemporaryFolder&) { return true; }},
        {"destination name too long",
         {"PIC.ANS", std::string(300, 'n') + ".AVT"},
         banner + Header("PIC.ANS", std::string(300, 'n') + ".AVT"),
         "Runtime error 003 at 0001:00C2.\r\n",
         3,
         nothing,
         [](const TemporaryFolder& folder) { return std::filesystem::directory_iterator(folder.path)->path().filename() == "PIC.ANS"; }},
    };
    // clang-format on
    for (const FatalCase& c : cases) {
        TemporaryFolder folder;
        WriteFile(folder / "PIC.ANS", fixture);
        c.prepare(folder);
        RunResult run = RunKelvoran({c.arguments, folder.path});
        EXPECT_EQ(run.status, c.status) << c.name;
        EXPECT_EQ(run.console, c.console) << c.name;
        EXPECT_EQ(run.output, c.report) << c.name;
        EXPECT_EQ(ReadFile(folder / "PIC.ANS"), fixture) << c.name;
        EXPECT_TRUE(c.destinationAsExpected(folder)) << c.name;
    }
}

TEST(Program, SizeLimitLeavesTheWrittenBlocksOnly) {
    // Output of well over two write blocks; the limit falls inside the second.
    std::string source;
    for (int i = 0; i < 40000; ++i) source += "ab\x1b[" + std::to_string(30 + i % 8) + "mcd";
    Converted whole = ConvertBytes(source);
    ASSERT_GT(whole.output.size(), 200000u);
    TemporaryFolder folder;
    WriteFile(folder / "BIG.ANS", source);
    RunOptions options{{"BIG.ANS"}, folder.path};
    options.fileSizeLimit = 100000;
    RunResult run = RunKelvoran(options);
    EXPECT_EQ(run.status, 101);
    EXPECT_EQ(run.output, "Runtime error 101 at 0001:0205.\r\n");
    // The short write stored what fitted; the block behind it never came.
    EXPECT_EQ(ReadFile(folder / "BIG.avt"), whole.output.substr(0, 100000));
    EXPECT_EQ(run.console.substr(0, banner.size()), banner);
    EXPECT_EQ(run.console.find("Program complete."), std::string::npos);
}

TEST(Program, ReadOnlyFileSystemIsError150) {
    TemporaryFolder folder;
    WriteFile(folder / "PIC.ANS", fixture);
    std::string readOnly = folder / "ro";
    mkdir(readOnly.c_str(), 0777);
    if (mount("kelvoran-test", readOnly.c_str(), "tmpfs", MS_RDONLY, nullptr) != 0)
        GTEST_SKIP() << "cannot mount a read-only file system here";
    RunResult run = RunKelvoran({{"PIC.ANS", "ro/OUT.AVT"}, folder.path});
    umount2(readOnly.c_str(), MNT_DETACH);
    EXPECT_EQ(run.status, 150);
    EXPECT_EQ(run.console, banner + Header("PIC.ANS", "ro/OUT.AVT"));
    EXPECT_EQ(run.output, "Runtime error 150 at 0001:00C2.\r\n");
}

TEST(Program, MemoryStaysBoundedOnAHugeInput) {
    // 64 MiB of colour sequences, long runs and one very long unterminated
    // sequence, written in slices so that this process stays small too.
    TemporaryFolder folder;
    {
        std::ofstream out(folder / "HUGE.ANS", std::ios::binary);
        std::string slice;
        for (int i = 0; i < 4096; ++i) slice += "\x1b[1;3" + std::to_string(i % 8) + ";44mXY";
        slice.append(200000, ' ');
        std::string unterminated(1 << 20, '7');
        unterminated[0] = '\x1b';
        for (std::size_t written = 0; written < (std::size_t{64} << 20);) {
            out << slice << unterminated;
            written += slice.size() + unterminated.size();
        }
    }
    RunResult run = RunKelvoran({{"HUGE.ANS"}, folder.path});
    EXPECT_EQ(run.status, 0);
    EXPECT_LT(run.peakMemoryKiB, 16 * 1024);
    RecordProperty("peakMemoryKiB", static_cast<int>(run.peakMemoryKiB));
    EXPECT_GT(std::filesystem::file_size(folder / "HUGE.avt"), std::size_t{32} << 20);
}

TEST(Program, TerminalConsoleShowsColours) {
    TemporaryFolder folder;
    RunResult usageRun = RunKelvoran({{}, folder.path, ConsoleKind::Terminal});
    EXPECT_EQ(usageRun.status, 0);
    EXPECT_EQ(usageRun.console, colourBanner +
                                    "\x1b[25;93m\r\n"
                                    "Syntax:   KELVORAN source[.ans] [destination.avt]\r\n"
                                    "\r\n"
                                    "Wildcards not accepted.\r\n"
                                    "Please use the FOR command to convert multiple files.\r\n"
                                    "`\x1b[25;36m\u2592\x1b[25;93m' = is displayed for each actual code conversion.\r\n"
                                    "        (some codes don't have an avatar code replacement)\r\n\x1b[39m");

    WriteFile(folder / "PIC.ANS", fixture);
    RunResult conversion = RunKelvoran({{"PIC.ANS"}, folder.path, ConsoleKind::Terminal});
    EXPECT_EQ(conversion.status, 0);
    EXPECT_EQ(conversion.console,
              colourBanner + ColourHeader("PIC.ANS", "PIC.avt") + Marks(fixtureMarks) + completion + "\x1b[39m");

    RunResult error = RunKelvoran({{"NOPE"}, folder.path, ConsoleKind::Terminal});
    EXPECT_EQ(error.console, colourBanner + "\x1b[25;91m" + openError + "\x1b[39m");

    RunResult itself = RunKelvoran({{"PIC.ANS", "pic.ans"}, folder.path, ConsoleKind::Terminal});
    EXPECT_EQ(itself.console, colourBanner + "\x1b[25;91m" + overwriteError + "\x1b[39m");

    // The console is given its colour back before the report goes to standard output.
    symlink("/dev/full", (folder / "FULL.AVT").c_str());
    RunResult fatal = RunKelvoran({{"PIC.ANS", "FULL.AVT"}, folder.path, ConsoleKind::Terminal});
    EXPECT_EQ(fatal.status, 101);
    EXPECT_EQ(fatal.console, colourBanner + ColourHeader("PIC.ANS", "FULL.AVT") + Marks(fixtureMarks) + "\x1b[39m");
    EXPECT_EQ(fatal.output, "Runtime error 101 at 0001:0205.\r\n");
}

TEST(Program, UnwritableConsoleChangesNothing) {
    for (ConsoleKind kind : {ConsoleKind::Closed, ConsoleKind::ClosedPipe}) {
        TemporaryFolder folder;
        WriteFile(folder / "PIC.ANS", fixture);
        RunResult run = RunKelvoran({{"PIC.ANS"}, folder.path, kind});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(ReadFile(folder / "PIC.avt"), fixtureConverted);
    }
}

// Waits until the child has taken everything out of the pipe and sleeps in a
// read: by then it has handled every complete item it was given.
void AwaitBlockedReader(pid_t child, int pipeFd) {
    for (int tries = 0; tries < 2000; ++tries) {
        int unread = 0;
        ioctl(pipeFd, FIONREAD, &unread);
        std::ifstream stat("/proc/" + std::to_string(child) + "/stat");
        std::string pid, name, state;
        stat >> pid >> name >> state;
        if (unread == 0 && state == "S") return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

TEST(Program, CtrlCTakesEffectAtTheNextConsoleOutput) {
    struct BreakCase {
        const char* name;
        std::string beforeBreak;  // fed, then the child is left to block
        std::string afterBreak;   // fed after SIGINT
        std::size_t marksBefore;
        bool destinationComplete;
    };
    std::string plain(1000, 'x');
    for (std::size_t i = 1; i < plain.size(); i += 2) plain[i] = 'y';
    // clang-format off
    const std::vector<BreakCase> cases = {
        {"before any mark", plain, "\x1b[0m" + plain, 0, false},
        {"mid-way", "\x1b[0m\x1b[1m" + plain, "\x1b[0m" + plain, 2, false},
        {"after the last mark", "\x1b[0m\x1b[1m" + plain, "", 2, true},
    };
    // clang-format on
    for (ConsoleKind kind : {ConsoleKind::Pipe, ConsoleKind::Terminal}) {
        for (const BreakCase& c : cases) {
            TemporaryFolder folder;
            ASSERT_EQ(mkfifo((folder / "LONG.ANS").c_str(), 0600), 0);
            auto feed = [&](pid_t child) {
                int fd = open((folder / "LONG.ANS").c_str(), O_WRONLY);
                ASSERT_GE(fd, 0);
                ASSERT_EQ(write(fd, c.beforeBreak.data(), c.beforeBreak.size()),
                          static_cast<ssize_t>(c.beforeBreak.size()));
                AwaitBlockedReader(child, fd);
                kill(child, SIGINT);
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                if (!c.afterBreak.empty()) {
                    ssize_t ignored = write(fd, c.afterBreak.data(), c.afterBreak.size());
                    (void)ignored;
                }
                close(fd);
            };
            RunResult run = RunKelvoran({{"LONG.ANS"}, folder.path, kind, feed});
            EXPECT_EQ(run.status, 255) << c.name;
            std::string console =
                kind == ConsoleKind::Terminal
                    ? colourBanner + ColourHeader("LONG.ANS", "LONG.avt") + Marks(c.marksBefore) + "^C\r\n\x1b[39m"
                    : banner + Header("LONG.ANS", "LONG.avt") + Marks(c.marksBefore) + "^C\r\n";
            EXPECT_EQ(run.console, console) << c.name;
            EXPECT_EQ(run.output, "") << c.name;
            std::string expected = c.destinationComplete ? ConvertBytes(c.beforeBreak).output : "";
            EXPECT_EQ(ReadFile(folder / "LONG.avt"), expected) << c.name;
        }
    }
}

}  // namespace
