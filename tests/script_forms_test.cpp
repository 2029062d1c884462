// The forms made for scripts and art packs, run on the built binary: -t DIR
// for many files, "-" for standard input and output, -q, the Unix messages,
// and destinations that are never left half written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "memory_conversion.h"
#include "program_runner.h"

namespace {

// A colour, a run, a copied erase, a raw 0x19 and a cursor move.
const std::string fixture = "\x1b[1;33;44mHi     there\x1b[K\x19\x1b[A.";
const std::string tryHelp = "Try 'kelvoran --help'.\n";

// A record as an editor writes it, behind a Ctrl-Z.
std::string WithRecord(const std::string& text) {
    std::string record = "SAUCE00Title";
    record.resize(90, ' ');
    record += std::string("\0\0\0\0\1\1", 6);
    record.resize(128, '\0');
    return text + "\x1a" + record;
}

// What the two-name form writes for the source: the reference for every other form.
std::string OneFileRun(const std::string& bytes, bool screen) {
    TemporaryFolder folder;
    WriteFile(folder / "one.ans", bytes);
    std::vector<std::string> arguments = {"one.ans", "one.avt"};
    if (screen) arguments.insert(arguments.begin(), "-s");
    RunResult run = RunKelvoran({arguments, folder.path});
    EXPECT_EQ(run.status, 0);
    return ReadFile(folder / "one.avt");
}

std::string Size(const std::string& bytes) { return std::to_string(bytes.size()); }

TEST(ScriptForms, TargetDirectoryNamesEachFileAndConvertsItAsOneRunWould) {
    struct Named {
        std::string file;
        std::string destination;  // in out/
        std::string bytes;
    };
    const std::vector<Named> files = {
        {"MENU.ANS", "MENU.avt", fixture},   {"MENU.V2.ANS", "MENU.V2.avt", WithRecord(fixture)},
        {"art/PIC.ans", "PIC.avt", "plain"}, {"README", "README.avt", "\x0c\x16"},
        {".plan", ".plan.avt", "x"},
    };
    for (bool screen : {false, true}) {
        TemporaryFolder folder;
        std::filesystem::create_directories(folder / "art");
        std::filesystem::create_directories(folder / "out");
        std::vector<std::string> arguments = {"-t", "out"};
        if (screen) arguments.push_back("--screen");
        for (const Named& named : files) {
            WriteFile(folder / named.file, named.bytes);
            arguments.push_back(named.file);
        }
        RunResult run = RunKelvoran({arguments, folder.path});
        EXPECT_EQ(run.status, 0) << screen;
        EXPECT_EQ(run.output, "");
        std::string lines;
        std::size_t before = 0, after = 0;
        for (const Named& named : files) {
            std::string expected = OneFileRun(named.bytes, screen);
            EXPECT_EQ(ReadFile(folder / ("out/" + named.destination)), expected) << named.file << screen;
            before += named.bytes.size();
            after += expected.size();
            lines += named.file + " -> out/" + named.destination + " (" + Size(named.bytes) + " -> " + Size(expected) +
                     " bytes";
            // The notes: what an AVATAR/0 terminal would read otherwise.
            if (!screen && named.bytes.find("\x1b[K") != std::string::npos)
                lines += "; 1 sequence kept as ANSI, 1 raw 0C/16/19 byte copied";
            // 0C cannot be drawn by --screen; 16 can, as a repeat code.
            if (named.file == "README") lines += screen ? "; 1 cell not drawable" : "; 2 raw 0C/16/19 bytes copied";
            lines += ")\n";
        }
        EXPECT_EQ(run.console, lines + "kelvoran: 5 files converted (" + std::to_string(before) + " -> " +
                                   std::to_string(after) + " bytes)\n")
            << screen;
        EXPECT_EQ(FolderEntries(folder / "out").size(), files.size());
    }
}

// Every refusal comes before anything is written: nothing is created.
TEST(ScriptForms, TargetDirectoryRefusalsCreateNothing) {
    struct RefusalCase {
        std::vector<std::string> arguments;
        std::string console;
        int status;
    };
    // clang-format off
    const std::vector<RefusalCase> cases = {
        {{"-t", "none", "a.ans"}, "kelvoran: none: No such file or directory\n", 1},
        {{"-t", "a.ans", "b.ans"}, "kelvoran: a.ans: Not a directory\n", 1},
        {{"-t", "", "a.ans"}, "kelvoran: '': No such file or directory\n", 1},
        {{"a.ans", "art/a.ANS", "-tout"},
         "kelvoran: out/a.avt: would be made from both a.ans and art/a.ANS\n", 1},
        {{"--target-directory=out", "b.ans", "b.ans"},
         "kelvoran: out/b.avt: would be made from both b.ans and b.ans\n", 1},
        {{"-t", ".", "a.ans", "old.avt"}, "kelvoran: ./old.avt: would overwrite its source\n", 1},
        {{"-t", "art", "a.ans", "art/x.avt"}, "kelvoran: art/x.avt: would overwrite its source\n", 1},
        {{"-t", "art", "x.ans", "hard.avt"}, "kelvoran: art/x.avt: would overwrite the source hard.avt\n", 1},
        {{"-t", "out"}, "kelvoran: missing file operand\n" + tryHelp, 2},
    };
    // clang-format on
    for (const RefusalCase& c : cases) {
        TemporaryFolder folder;
        std::filesystem::create_directories(folder / "art");
        std::filesystem::create_directories(folder / "out");
        for (const char* name : {"a.ans", "b.ans", "art/a.ANS", "art/x.avt", "old.avt"})
            WriteFile(folder / name, fixture);
        link((folder / "art/x.avt").c_str(), (folder / "hard.avt").c_str());
        RunResult run = RunKelvoran({c.arguments, folder.path});
        EXPECT_EQ(run.status, c.status) << testing::PrintToString(c.arguments);
        EXPECT_EQ(run.console, c.console) << testing::PrintToString(c.arguments);
        EXPECT_TRUE(FolderEntries(folder / "out").empty()) << testing::PrintToString(c.arguments);
        EXPECT_EQ(FolderEntries(folder.path).size(), 6u) << testing::PrintToString(c.arguments);
        EXPECT_EQ(ReadFile(folder / "old.avt"), fixture);
    }
}

TEST(ScriptForms, FailingFilesAreToldAndTheOthersGoOn) {
    std::string tall;
    for (int i = 0; i < 10001; ++i) tall += "x\r\n";
    for (bool quiet : {false, true}) {
        TemporaryFolder folder;
        WriteFile(folder / "good.ans", fixture);
        WriteFile(folder / "tall.ans", tall);
        WriteFile(folder / "last.ans", WithRecord("bye"));
        mkdir((folder / "dir.ans").c_str(), 0777);
        mkdir((folder / "out").c_str(), 0777);
        std::vector<std::string> arguments = {"-s",          "-t",      "out",      "good.ans",
                                              "missing.ans", "dir.ans", "tall.ans", "last.ans"};
        if (quiet) arguments.push_back("-q");
        RunResult run = RunKelvoran({arguments, folder.path});
        EXPECT_EQ(run.status, 1);
        std::string errors =
            "kelvoran: missing.ans: No such file or directory\n"
            "kelvoran: dir.ans: Is a directory\n"
            "kelvoran: tall.ans: art too tall for --screen\n";
        std::string good = OneFileRun(fixture, true), last = OneFileRun(WithRecord("bye"), true);
        std::string shown = "good.ans -> out/good.avt (" + Size(fixture) + " -> " + Size(good) + " bytes)\n" + errors +
                            "last.ans -> out/last.avt (" + Size(WithRecord("bye")) + " -> " + Size(last) + " bytes)\n" +
                            "kelvoran: 2 of 5 files converted (" +
                            std::to_string(fixture.size() + WithRecord("bye").size()) + " -> " +
                            std::to_string(good.size() + last.size()) + " bytes)\n";
        EXPECT_EQ(run.console, quiet ? errors : shown);
        EXPECT_EQ(ReadFile(folder / "out/good.avt"), good);
        EXPECT_EQ(ReadFile(folder / "out/last.avt"), last);
        EXPECT_EQ(FolderEntries(folder / "out"), (std::vector<std::string>{"good.avt", "last.avt"}));
    }
}

// Runs a shell line in the folder with $K the converter; standard output and
// standard error as the runner reads them.
RunResult Shell(const TemporaryFolder& folder, const std::string& line) {
    RunOptions options{{"-c", "K=\"$0\"; " + line, KELVORAN_BINARY}, folder.path};
    options.binary = "/bin/bash";
    return RunKelvoran(options);
}

// What a sender trips over is named on the file line of both engines, in
// the form for many files and in the filter, and --crlf writes the bare LFs
// of the text as CR LF, leaving those inside codes.
TEST(ScriptForms, TheFileLineNamesWhatASenderTripsOver) {
    struct HazardCase {
        std::vector<std::string> options;
        std::string source;
        std::string output;
        std::string notes;  // behind the sizes
    };
    // clang-format off
    const std::vector<HazardCase> cases = {
        {{}, "AAAA\x1axy", "\x19" "A\x04\x1axy", "; 1 Ctrl-Z (1A) inside"},
        {{}, "a\nb\x1b[1;32mc", "a\nb\x16\x01\x0a" "c", "; 2 bare LFs"},
        {{"--crlf"}, "a\nb\r\n\n\x1b[1;32mc", "a\r\nb\r\n\r\n\x16\x01\x0a" "c", "; 1 bare LF"},
        {{"--crlf"}, "x\n\n\n\ny", "x\r\n\r\n\r\n\r\ny", ""},
        {{"-s"}, "\x1b[1;32mGO", "\x16\x01\x0aGO", "; 1 code holds 0A/0D"},
        {{"-s"}, "\x1b[1;32;44mX", "\x16\x01\x1aX", "; 1 code holds a Ctrl-Z (1A)"},
        {{"-s", "--crlf"}, "a\r\nb", "\x16\x01\x07" "a\r\nb", ""},
    };
    // clang-format on
    for (const HazardCase& c : cases) {
        TemporaryFolder folder;
        std::filesystem::create_directories(folder / "out");
        WriteFile(folder / "a.ans", c.source);
        std::string sizes = " (" + Size(c.source) + " -> " + Size(c.output) + " bytes" + c.notes + ")\n";
        std::vector<std::string> batch = c.options;
        batch.insert(batch.end(), {"-t", "out", "a.ans"});
        RunResult run = RunKelvoran({batch, folder.path});
        EXPECT_EQ(ReadFile(folder / "out/a.avt"), c.output) << c.source;
        EXPECT_EQ(run.console, "a.ans -> out/a.avt" + sizes + "kelvoran: 1 file converted (" + Size(c.source) + " -> " +
                                   Size(c.output) + " bytes)\n")
            << c.source;
        std::string options;
        for (const std::string& option : c.options) options += option + " ";
        run = Shell(folder, "$K " + options + "- b.avt < a.ans");
        EXPECT_EQ(ReadFile(folder / "b.avt"), c.output) << c.source;
        EXPECT_EQ(run.console, "- -> b.avt" + sizes) << c.source;
    }
}

// With --crlf, the bundled sample, whose text ends every line with CR LF,
// is converted byte for byte as without it: its two LFs inside codes stay.
TEST(ScriptForms, CrLfChangesNoLineThatHasItsCr) {
    TemporaryFolder folder;
    WriteFile(folder / "studio.ans", ReadFile(KELVORAN_EXAMPLES "/studio.ans"));
    RunResult run = RunKelvoran({{"--crlf", "-q", "studio.ans", "-"}, folder.path});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.output == ReadFile(KELVORAN_EXAMPLES "/studio.avt"));
}

TEST(ScriptForms, FilterReadsStandardInputAndWritesStandardOutput) {
    struct FilterCase {
        std::string line;
        std::string output;
        std::string console;
        int status;
    };
    const std::string recorded = WithRecord(fixture);
    // clang-format off
    const std::vector<FilterCase> cases = {
        // A regular file keeps its record, also on standard input.
        {"$K - - < art.ans", OneFileRun(recorded, false), "", 0},
        {"$K - < art.ans", OneFileRun(recorded, false), "", 0},
        {"$K -s art.ans -", OneFileRun(recorded, true), "", 0},
        {"$K -sq - out.avt < art.ans && cat out.avt", OneFileRun(recorded, true), "", 0},
        // A pipe is converted as it stands, record and all.
        {"cat art.ans | $K - -", ConvertBytes(recorded).output, "", 0},
        // The screen engine's text ends at the 0x1A: the page alone, no record behind it.
        {"cat art.ans | $K -s - - | cat", OneFileRun(fixture, true), "", 0},
        {"$K - out.avt < art.ans; cat out.avt", OneFileRun(recorded, false),
         "- -> out.avt (" + Size(recorded) + " -> " + Size(OneFileRun(recorded, false)) +
             " bytes; 1 sequence kept as ANSI, 1 raw 0C/16/19 byte copied)\n", 0},
        {"$K - old.avt < old.avt", "", "kelvoran: old.avt: would overwrite its source\n", 1},
        {"$K old.avt - >> old.avt", "", "kelvoran: -: would overwrite its source\n", 1},
        {"$K -q nope.ans -", "", "kelvoran: nope.ans: No such file or directory\n", 1},
        {"$K -q nope", "", "kelvoran: nope.ans: No such file or directory\n", 1},
        {"$K - '' < art.ans", "", "kelvoran: '': destination name is empty\n", 1},
        {"$K -q art.ans dir.d", "", "kelvoran: dir.d: Is a directory\n", 1},
        {"$K - < dir.d", "", "kelvoran: -: Is a directory\n", 1},
    };
    // clang-format on
    for (const FilterCase& c : cases) {
        TemporaryFolder folder;
        WriteFile(folder / "art.ans", recorded);
        WriteFile(folder / "old.avt", "older");
        mkdir((folder / "dir.d").c_str(), 0777);
        RunResult run = Shell(folder, c.line);
        EXPECT_EQ(run.status, c.status) << c.line;
        EXPECT_EQ(run.output, c.output) << c.line;
        EXPECT_EQ(run.console, c.console) << c.line;
        EXPECT_EQ(ReadFile(folder / "old.avt"), "older") << c.line;
    }
}

// As cat: the run ends at once by SIGPIPE, without a message.
TEST(ScriptForms, FilterEndsWhenItsReaderGoesAway) {
    TemporaryFolder folder;
    std::string big;
    for (int i = 0; i < 200000; ++i) big += "\x1b[" + std::to_string(31 + i % 7) + "mab";
    WriteFile(folder / "big.ans", big);
    for (const char* options : {"", "-s "}) {
        RunResult run = Shell(
            folder, std::string("$K ") + options + "- - < big.ans | head -c 10 > /dev/null; echo ${PIPESTATUS[0]}");
        EXPECT_EQ(run.output, "141\n") << options;
        EXPECT_EQ(run.console, "") << options;
    }
}

// Waits until the run has written into its destination, then sends the signal.
std::function<void(pid_t)> SignalOnceWriting(int signal) {
    return [signal](pid_t child) {
        for (int tries = 0; tries < 2000 && LargestFileOpenBy(child) == 0; ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        kill(child, signal);
    };
}

TEST(ScriptForms, InterruptedRunsKeepTheOlderDestination) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        // A new name: nothing at all is left.
        TemporaryFolder empty;
        RunOptions fresh{{"-t", ".", "/dev/./zero"}, empty.path};
        fresh.fileSizeLimit = 256 << 20;
        fresh.whileRunning = SignalOnceWriting(signal);
        EXPECT_EQ(RunKelvoran(fresh).signal, signal);
        EXPECT_TRUE(FolderEntries(empty.path).empty()) << signal;

        for (bool batch : {false, true}) {
            TemporaryFolder folder;
            WriteFile(folder / "ZERO.avt", "older");
            std::vector<std::string> arguments = batch ? std::vector<std::string>{"-t", ".", "/dev/./zero"}
                                                       : std::vector<std::string>{"/dev/./zero", "ZERO.avt"};
            if (batch) std::filesystem::rename(folder / "ZERO.avt", folder / "zero.avt");
            RunOptions options{arguments, folder.path};
            options.fileSizeLimit = 256 << 20;  // should the signal not end it
            options.whileRunning = SignalOnceWriting(signal);
            RunResult run = RunKelvoran(options);
            std::string kept = batch ? "zero.avt" : "ZERO.avt";
            EXPECT_EQ(FolderEntries(folder.path), std::vector<std::string>{kept}) << signal << batch;
            EXPECT_EQ(ReadFile(folder / kept), "older") << signal << batch;
            // The two-name form ends Ctrl-C with 255; the others by the signal, as a filter does.
            if (signal == SIGINT && !batch)
                EXPECT_EQ(run.status, 255);
            else
                EXPECT_EQ(run.signal, signal) << signal << batch;
        }
    }
}

// A full disk: a small file system of its own, where root may mount one.
TEST(ScriptForms, FullDiskKeepsTheOlderDestination) {
    TemporaryFolder folder;
    std::string small = folder / "small";
    mkdir(small.c_str(), 0777);
    if (mount("kelvoran-test", small.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small file system here";
    std::string big(300000, 'x');
    for (std::size_t i = 0; i < big.size(); i += 2) big[i] = 'y';
    WriteFile(folder / "big.ans", big);
    WriteFile(small + "/big.avt", "older");
    RunResult classic = RunKelvoran({{"big.ans", "small/big.avt"}, folder.path});
    RunResult batch = RunKelvoran({{"-t", "small", "big.ans"}, folder.path});
    std::vector<std::string> left = FolderEntries(small);
    std::string kept = ReadFile(small + "/big.avt");
    umount2(small.c_str(), MNT_DETACH);
    EXPECT_EQ(classic.status, 101);
    EXPECT_EQ(classic.output, "Runtime error 101 at 0001:0205.\r\n");
    EXPECT_EQ(batch.status, 1);
    EXPECT_EQ(batch.console,
              "kelvoran: small/big.avt: No space left on device\n"
              "kelvoran: 0 of 1 file converted (0 -> 0 bytes)\n");
    EXPECT_EQ(left, std::vector<std::string>{"big.avt"});
    EXPECT_EQ(kept, "older");
}

TEST(ScriptForms, ReplacementKeepsModesAndLinks) {
    TemporaryFolder folder;
    WriteFile(folder / "a.ans", fixture);
    std::string converted = OneFileRun(fixture, false);

    // An existing destination's permission bits; a new one's from the umask.
    WriteFile(folder / "kept.avt", "older");
    chmod((folder / "kept.avt").c_str(), 0640);
    mode_t mask = umask(027);
    RunResult kept = RunKelvoran({{"a.ans", "kept.avt"}, folder.path});
    RunResult fresh = RunKelvoran({{"a.ans", "new.avt"}, folder.path});
    umask(mask);
    EXPECT_EQ(kept.status, 0);
    EXPECT_EQ(fresh.status, 0);
    EXPECT_EQ(ReadFile(folder / "kept.avt"), converted);
    EXPECT_EQ(std::filesystem::status(folder / "kept.avt").permissions(), std::filesystem::perms(0640));
    EXPECT_EQ(std::filesystem::status(folder / "new.avt").permissions(), std::filesystem::perms(0640));

    // A symbolic link stays; its target, in another folder, is replaced.
    mkdir((folder / "real").c_str(), 0777);
    WriteFile(folder / "real/target.avt", "older");
    symlink("real/target.avt", (folder / "link.avt").c_str());
    RunResult linked = RunKelvoran({{"-q", "a.ans", "link.avt"}, folder.path});
    EXPECT_EQ(linked.status, 0);
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.avt"));
    EXPECT_EQ(ReadFile(folder / "real/target.avt"), converted);
    EXPECT_EQ(FolderEntries(folder / "real"), std::vector<std::string>{"target.avt"});
}

// A folder that takes no new file: a new destination cannot be made there
// (an existing one is refused too: see safe_writes_test).
TEST(ScriptForms, ReadOnlyFolderTakesNoNewDestination) {
    TemporaryFolder folder;
    chmod(folder.path.c_str(), 0777);
    // Run as nobody, the converter must be reachable (a build in a private
    // folder is not); 127 is the shell's "cannot run it".
    RunOptions probe{{"--version"}, folder.path};
    probe.unprivileged = true;
    if (RunKelvoran(probe).status == 127) GTEST_SKIP() << "the converter cannot be run as an unprivileged user here";
    WriteFile(folder / "a.ans", fixture);
    std::string locked = folder / "locked";
    mkdir(locked.c_str(), 0777);
    chmod(locked.c_str(), 0555);
    RunOptions fresh{{"a.ans", "locked/new.avt"}, folder.path};
    fresh.unprivileged = true;
    RunResult refused = RunKelvoran(fresh);
    chmod(locked.c_str(), 0777);
    EXPECT_EQ(refused.status, 5);
    EXPECT_EQ(refused.output, "Runtime error 005 at 0001:00C2.\r\n");
    EXPECT_EQ(FolderEntries(locked), std::vector<std::string>{});
}

// C1 controls, as UTF-8 characters or as lone bytes, are shown as "?" on a
// terminal by both programs; elsewhere names go as typed.
TEST(ScriptForms, C1ControlsInNamesNeverReachTheTerminal) {
    const std::string stem =
        "x\xc2\x9b"
        "2J\x9b"
        "2J\xc3\xa9\xe2\x82\xac";
    const std::string shown = "x?2J?2J\xc3\xa9\xe2\x82\xac";
    TemporaryFolder folder;
    WriteFile(folder / (stem + ".ans"), "x");
    mkdir((folder / "out").c_str(), 0777);
    RunResult onTerminal = RunKelvoran({{"-t", "out", stem + ".ans"}, folder.path, ConsoleKind::Terminal});
    EXPECT_EQ(onTerminal.status, 0);
    std::string line = shown + ".ans -> out/" + shown + ".avt (1 -> 1 bytes)\n";
    EXPECT_NE(onTerminal.console.find(line), std::string::npos);
    EXPECT_EQ(onTerminal.console.find("\xc2\x9b"), std::string::npos);
    RunResult onPipe = RunKelvoran({{"-t", "out", stem + ".ans"}, folder.path});
    EXPECT_EQ(onPipe.console.substr(0, stem.size()), stem);

    RunOptions view{{stem + ".none"}, folder.path, ConsoleKind::Terminal};
    view.binary = KELVORAN_VIEW_BINARY;
    EXPECT_EQ(RunKelvoran(view).console, "kelvoran-view: " + shown + ".none: No such file or directory\n");
}

// On a terminal, one progress line is rewritten in place and taken away
// before each file's line.
TEST(ScriptForms, ProgressLineOnATerminal) {
    TemporaryFolder folder;
    WriteFile(folder / "a.ans", "ab");
    WriteFile(folder / "b.ans", "abc");
    std::string a = Size(OneFileRun("ab", false)), b = Size(OneFileRun("abc", false));
    mkdir((folder / "out").c_str(), 0777);
    RunResult run = RunKelvoran({{"-t", "out", "a.ans", "b.ans"}, folder.path, ConsoleKind::Terminal});
    EXPECT_EQ(run.status, 0);
    const std::string clear = "\r\x1b[K";
    EXPECT_EQ(run.console, clear + "0 of 2 files, 0 bytes" + clear + "a.ans -> out/a.avt (2 -> " + a + " bytes)\n" +
                               clear + "1 of 2 files, 2 bytes" + clear + "b.ans -> out/b.avt (3 -> " + b + " bytes)\n" +
                               "kelvoran: 2 files converted (5 -> " + std::to_string(std::stoi(a) + std::stoi(b)) +
                               " bytes)\n");
}

}  // namespace
