// Every file either program writes, under what a hostile user or a hostile
// machine does to it, run on the built binaries: each case asserts the
// status, the messages, the destination's bytes and the folder's listing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "memory_conversion.h"
#include "program_runner.h"

namespace {

using Names = std::vector<std::string>;

// Rows of colours and runs: its conversion, its ANSI and its picture are all
// larger than the file-size limit below.
std::string Art() {
    std::string art;
    for (int row = 0; row < 60; ++row)
        art += "\x1b[1;3" + std::to_string(row % 8) + ";4" + std::to_string(row / 8 % 8) + "mrow " +
               std::to_string(row) + "     \xdb\xb2\xb1\xb0 and more text to the end\r\n";
    return art;
}
const std::string older = "older";
// The two-name form's banner and header for a.ans into sub/a.avt.
const std::string dosHeader =
    "KELVORAN version 1\u00df by Vashtorn\r\n\r\nConverting ANSI to Avatar "
    "Format...\n\r\na.ans----------->sub/a.avt\n\r\n";
constexpr long sizeLimit = 2000;

std::string Joined(const Names& words) {
    std::string joined;
    for (const std::string& word : words) joined += (joined.empty() ? "" : " ") + word;
    return joined;
}

enum class Program { Converter, Viewer };

RunOptions Options(Program program, Names arguments, const std::string& folder) {
    RunOptions options{std::move(arguments), folder};
    if (program == Program::Viewer) options.binary = KELVORAN_VIEW_BINARY;
    return options;
}

// Run as nobody, the binaries must be reachable (a build in a private folder
// is not); 127 is the shell's "cannot run it".
bool UnprivilegedRunsWork() {
    TemporaryFolder folder;
    chmod(folder.path.c_str(), 0777);
    RunOptions probe = Options(Program::Viewer, {"--version"}, folder.path);
    probe.unprivileged = true;
    return RunKelvoran(probe).status == 0;
}

struct Owner {
    unsigned user;
    unsigned group;
    unsigned mode;
};

Owner OwnerOf(const std::string& name) {
    struct stat status {};
    lstat(name.c_str(), &status);
    return {static_cast<unsigned>(status.st_uid), static_cast<unsigned>(status.st_gid),
            static_cast<unsigned>(status.st_mode & 07777)};
}

// Every form that writes a named file, each writing sub/a.avt from a.ans.
struct Form {
    const char* name;
    Program program;
    Names arguments;
    // What the form says about a refused destination, given the reason.
    std::function<std::string(const std::string& reason)> unixMessage;
};

std::string ConverterLine(const std::string& reason) { return "kelvoran: sub/a.avt: " + reason + "\n"; }
std::string BatchLines(const std::string& reason) {
    return ConverterLine(reason) + "kelvoran: 0 of 1 file converted (0 -> 0 bytes)\n";
}
std::string ViewerLine(const std::string& reason) { return "kelvoran-view: sub/a.avt: " + reason + "\n"; }

// Pictures where the build makes them.
std::vector<Form> UnixForms() {
    std::vector<Form> forms = {
        {"two names, -q", Program::Converter, {"-q", "a.ans", "sub/a.avt"}, ConverterLine},
        {"-t", Program::Converter, {"-t", "sub", "a.ans"}, BatchLines},
        {"-s -t", Program::Converter, {"-s", "-t", "sub", "a.ans"}, BatchLines},
        {"--ansi -o", Program::Viewer, {"--ansi", "a.ans", "-o", "sub/a.avt"}, ViewerLine},
    };
    if (KELVORAN_PICTURES_BUILT) {
        forms.push_back({"--png -o", Program::Viewer, {"--png", "a.ans", "-o", "sub/a.avt"}, ViewerLine});
        forms.push_back({"--gif -o", Program::Viewer, {"--gif", "a.ans", "-o", "sub/a.avt"}, ViewerLine});
    }
    return forms;
}
const std::vector<Form> unixForms = UnixForms();

// A destination that an open for writing would refuse, or that cannot be
// replaced whole with only what such an open changes, in each form: refused
// before anything is written, the file as it was, its owner and mode too.
TEST(SafeWrites, DestinationsAnOpenForWritingWouldNotChange) {
    if (!UnprivilegedRunsWork()) GTEST_SKIP() << "the programs cannot be run as an unprivileged user here";
    struct Situation {
        const char* name;
        unsigned owner;       // of sub/a.avt
        unsigned mode;        // of sub/a.avt
        unsigned folderMode;  // of sub, owned by root
        std::string reason;
        // The two-name form: its console after the header, its report on
        // standard output and its status.
        std::string dosConsole;
        std::string dosReport;
        int dosStatus;
    };
    const std::string denied = "Runtime error 005 at 0001:00C2.\r\n";
    const std::vector<Situation> situations = {
        {"a read-only file", unprivilegedUser, 0444, 0777, "Permission denied", "", denied, 5},
        {"another user's file", 0, 0644, 0777, "Permission denied", "", denied, 5},
        {"another user's writable file", 0, 0666, 0777,
         "belongs to another user or group, which a replacement would not keep",
         "Error, destination belongs to another user.\r\r\n", "", 1},
        {"a writable file in a read-only folder", unprivilegedUser, 0666, 0555,
         "its folder is not writable, so it cannot be replaced whole",
         "Error, destination folder is not writable.\r\r\n", "", 1},
    };
    for (const Situation& situation : situations) {
        std::vector<Form> forms = unixForms;
        forms.push_back({"two names", Program::Converter, {"a.ans", "sub/a.avt"}, {}});
        for (const Form& form : forms) {
            SCOPED_TRACE(std::string(situation.name) + ", " + form.name);
            TemporaryFolder folder;
            chmod(folder.path.c_str(), 0777);
            WriteFile(folder / "a.ans", Art());
            std::string sub = folder / "sub", destination = folder / "sub/a.avt";
            mkdir(sub.c_str(), 0777);
            WriteFile(destination, older);
            chown(destination.c_str(), situation.owner, situation.owner);
            chmod(destination.c_str(), situation.mode);
            chmod(sub.c_str(), situation.folderMode);
            Owner before = OwnerOf(destination);
            RunOptions options = Options(form.program, form.arguments, folder.path);
            options.unprivileged = true;
            RunResult run = RunKelvoran(options);
            chmod(sub.c_str(), 0777);
            if (form.unixMessage) {
                EXPECT_EQ(run.status, 1);
                EXPECT_EQ(run.console, form.unixMessage(situation.reason));
                EXPECT_EQ(run.output, "");
            } else {
                EXPECT_EQ(run.status, situation.dosStatus);
                EXPECT_EQ(run.console, dosHeader + situation.dosConsole);
                EXPECT_EQ(run.output, situation.dosReport);
            }
            EXPECT_EQ(ReadFile(destination), older);
            EXPECT_EQ(FolderEntries(sub), Names{"a.avt"});
            Owner after = OwnerOf(destination);
            EXPECT_EQ(after.user, before.user);
            EXPECT_EQ(after.mode, before.mode);
        }
    }
}

// Root may write any file, as cp may: the replacement keeps another user's
// file theirs, with its mode, however read-only.
TEST(SafeWrites, ReplacementKeepsOwnerGroupAndMode) {
    if (getuid() != 0) GTEST_SKIP() << "only root can make a file another user's";
    for (const Form& form : unixForms) {
        SCOPED_TRACE(form.name);
        TemporaryFolder folder;
        WriteFile(folder / "a.ans", Art());
        std::string destination = folder / "sub/a.avt";
        mkdir((folder / "sub").c_str(), 0777);
        WriteFile(destination, older);
        chown(destination.c_str(), unprivilegedUser, unprivilegedUser);
        chmod(destination.c_str(), 0444);
        RunResult run = RunKelvoran(Options(form.program, form.arguments, folder.path));
        EXPECT_EQ(run.status, 0) << run.console;
        EXPECT_NE(ReadFile(destination), older);
        EXPECT_EQ(FolderEntries(folder / "sub"), Names{"a.avt"});
        Owner after = OwnerOf(destination);
        EXPECT_EQ(after.user, unprivilegedUser);
        EXPECT_EQ(after.group, unprivilegedUser);
        EXPECT_EQ(after.mode, 0444u);
    }
}

// A file-size limit and a full disk: the older destination stays, nothing
// is left beside it, one error line and status 1 (no death by SIGXFSZ).
TEST(SafeWrites, LimitsAndFullDisksKeepTheOlderDestination) {
    TemporaryFolder folder;
    std::string small = folder / "small";
    mkdir(small.c_str(), 0777);
    bool mounted = mount("kelvoran-test", small.c_str(), "tmpfs", 0, "size=16k") == 0;
    struct Limit {
        const char* name;
        std::string folder;  // where sub/ is made
        long fileSizeLimit;
        std::string reason;
    };
    std::vector<Limit> limits = {{"ulimit -f", folder / "limited", sizeLimit, "File too large"}};
    if (mounted) limits.push_back({"a full disk", small, -1, "No space left on device"});
    for (const Limit& limit : limits) {
        for (const Form& form : unixForms) {
            SCOPED_TRACE(std::string(limit.name) + ", " + form.name);
            std::filesystem::create_directories(limit.folder + "/sub");
            WriteFile(limit.folder + "/a.ans", Art());
            WriteFile(limit.folder + "/sub/a.avt", older);
            // The full disk is filled to its last blocks.
            if (mounted && limit.folder == small) WriteFile(small + "/filler", std::string(12 * 1024, 'f'));
            RunOptions options = Options(form.program, form.arguments, limit.folder);
            options.fileSizeLimit = limit.fileSizeLimit;
            RunResult run = RunKelvoran(options);
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.signal, 0);
            EXPECT_EQ(run.console, form.unixMessage(limit.reason));
            EXPECT_EQ(ReadFile(limit.folder + "/sub/a.avt"), older);
            EXPECT_EQ(FolderEntries(limit.folder + "/sub"), Names{"a.avt"});
            std::filesystem::remove_all(limit.folder + "/sub");
            std::filesystem::remove(limit.folder + "/filler");
        }
    }
    if (mounted) umount2(small.c_str(), MNT_DETACH);
    if (!mounted) GTEST_SKIP() << "ulimit -f only: cannot mount a small file system here";
}

// A batch whose new files are made while the next sources are converted:
// when some of them cannot be written (beyond the file-size limit, or on a
// disk that fills up), every file is still told in turn, each either whole
// under its name with its line or absent with its error line, and nothing
// else is left in the folder.
TEST(SafeWrites, ABatchTellsEveryFileInTurnWhenSomeCannotBeWritten) {
    TemporaryFolder folder;
    std::string small = folder / "small";
    mkdir(small.c_str(), 0777);
    bool mounted = mount("kelvoran-test", small.c_str(), "tmpfs", 0, "size=16k") == 0;
    // Small sources between large ones, more of them than are ever waiting to be made.
    Names sources;
    for (int i = 0; i < 20; ++i) sources.push_back(std::string(1, static_cast<char>('a' + i)) + ".ans");
    // Folders in the way of f.ans's conversions, refused as they come.
    const Names inTheWay = {"f.ans", "f.avt"};
    // The sources in `where`, the files made in where/sub: on the small disk, sub leads there.
    auto writeSources = [&](const std::string& where, bool onSmallDisk) {
        std::filesystem::create_directories(where);
        if (onSmallDisk)
            std::filesystem::create_directory_symlink(small, where + "/sub");
        else
            std::filesystem::create_directories(where + "/sub");
        for (const std::string& name : inTheWay) std::filesystem::create_directory(where + "/sub/" + name);
        for (std::size_t i = 0; i < sources.size(); ++i)
            WriteFile(where + "/" + sources[i],
                      i % 3 == 1 ? Art() : "\x1b[1;3" + std::to_string(i % 8) + "mfile " + std::to_string(i) + "\r\n");
    };
    auto lines = [](const std::string& console) {
        Names split;
        for (std::size_t from = 0, end; (end = console.find('\n', from)) != std::string::npos; from = end + 1)
            split.push_back(console.substr(from, end - from));
        return split;
    };
    struct Way {
        Names options;
        Names extensions;
    };
    for (const Way& way : {Way{{"-t", "sub"}, {"avt"}}, Way{{"--to=ans,pcb", "-t", "sub"}, {"ans", "pcb"}}}) {
        Names arguments = way.options;
        arguments.insert(arguments.end(), sources.begin(), sources.end());
        // The files in the order they are told: each source's, format by format.
        Names outputs;
        for (const std::string& source : sources)
            for (const std::string& extension : way.extensions)
                outputs.push_back(source.substr(0, source.find('.') + 1) + extension);
        auto sourceOf = [&](std::size_t i) { return sources[i / way.extensions.size()]; };
        auto isInTheWay = [&](const std::string& output) {
            return std::find(inTheWay.begin(), inTheWay.end(), output) != inTheWay.end();
        };
        std::string reference = folder / "reference";
        writeSources(reference, false);
        RunResult whole = RunKelvoran({arguments, reference});
        ASSERT_EQ(whole.status, 1);
        Names expected = lines(whole.console);
        ASSERT_EQ(expected.size(), outputs.size() + 1);  // and the summary
        for (std::size_t i = 0; i < outputs.size(); ++i) {
            if (isInTheWay(outputs[i]))
                EXPECT_EQ(expected[i], "kelvoran: sub/" + outputs[i] + ": Is a directory");
            else
                EXPECT_EQ(expected[i].rfind(sourceOf(i) + " -> sub/" + outputs[i] + " (", 0), 0u) << expected[i];
        }
        struct Limit {
            const char* name;
            std::string folder;
            long fileSizeLimit;
            std::string reason;
        };
        std::vector<Limit> limits = {{"ulimit -f", folder / "limited", sizeLimit, "File too large"}};
        if (mounted) limits.push_back({"a full disk", folder / "full", -1, "No space left on device"});
        for (const Limit& limit : limits) {
            SCOPED_TRACE(std::string(limit.name) + ", " + Joined(way.options));
            writeSources(limit.folder, limit.fileSizeLimit < 0);
            RunOptions run{arguments, limit.folder};
            run.fileSizeLimit = limit.fileSizeLimit;
            RunResult limited = RunKelvoran(run);
            EXPECT_EQ(limited.status, 1);
            EXPECT_EQ(limited.signal, 0);
            Names told = lines(limited.console);
            ASSERT_EQ(told.size(), expected.size());
            Names written = inTheWay, refused;
            for (std::size_t i = 0; i < outputs.size(); ++i) {
                const std::string& output = outputs[i];
                if (told[i] == expected[i] && !isInTheWay(output)) {
                    written.push_back(output);
                    EXPECT_EQ(ReadFile(limit.folder + "/sub/" + output), ReadFile(reference + "/sub/" + output));
                } else if (!isInTheWay(output)) {
                    EXPECT_EQ(told[i], "kelvoran: sub/" + output + ": " + limit.reason);
                    refused.push_back(output);
                } else {
                    EXPECT_EQ(told[i], expected[i]);
                }
                // The limit holds back the large conversions alone; the small
                // disk, whatever finds it full.
                if (limit.fileSizeLimit > 0 && !isInTheWay(output)) {
                    EXPECT_EQ(!refused.empty() && refused.back() == output,
                              ReadFile(reference + "/sub/" + output).size() > static_cast<std::size_t>(sizeLimit))
                        << output;
                }
            }
            EXPECT_FALSE(refused.empty());
            std::size_t converted = written.size() - inTheWay.size();
            EXPECT_GT(converted, 0u);
            EXPECT_EQ(told.back().rfind("kelvoran: " + std::to_string(converted) + " of " +
                                            std::to_string(outputs.size()) + " files converted (",
                                        0),
                      0u)
                << told.back();
            std::sort(written.begin(), written.end());
            EXPECT_EQ(FolderEntries(limit.folder + "/sub"), written);
            std::filesystem::remove_all(limit.folder);
            for (const auto& entry : std::filesystem::directory_iterator(small))
                std::filesystem::remove_all(entry.path());
        }
        std::filesystem::remove_all(reference);
    }
    if (mounted) umount2(small.c_str(), MNT_DETACH);
    if (!mounted) GTEST_SKIP() << "ulimit -f only: cannot mount a small file system here";
}

// A new destination whose name another program takes while the source is
// still being read: it is replaced as an existing file is, whole, and no
// temporary file is left.
TEST(SafeWrites, ANameTakenWhileTheSourceIsReadIsReplacedWhole) {
    std::signal(SIGPIPE, SIG_IGN);
    TemporaryFolder folder;
    std::string fifo = folder / "fifo.ans";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
    mkdir((folder / "sub").c_str(), 0777);
    const std::string first = "\x1b[1;31mfirst part\r\n", rest = Art();
    RunOptions options{{"-q", "-t", "sub", "fifo.ans"}, folder.path};
    options.whileRunning = [&](pid_t) {
        int writer = -1;
        for (int tries = 0; tries < 2000 && writer < 0; ++tries) {
            writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer < 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_GE(writer, 0);
        fcntl(writer, F_SETFL, 0);
        EXPECT_EQ(write(writer, first.data(), first.size()), static_cast<ssize_t>(first.size()));
        // Once the first part is read, the destination's name is known to be free.
        int unread = 1;
        for (int tries = 0; tries < 2000 && unread > 0; ++tries) {
            ioctl(writer, FIONREAD, &unread);
            if (unread > 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_EQ(unread, 0);
        WriteFile(folder / "sub/fifo.avt", older);
        EXPECT_EQ(write(writer, rest.data(), rest.size()), static_cast<ssize_t>(rest.size()));
        close(writer);
    };
    RunResult run = RunKelvoran(options);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.console, "");
    EXPECT_EQ(ReadFile(folder / "sub/fifo.avt"), ConvertBytes(first + rest).output);
    EXPECT_EQ(FolderEntries(folder / "sub"), Names{"fifo.avt"});
}

// SIGKILL, which no program can catch, in the middle of a slow source: an
// existing destination stays as it was and a new one never appears, with no
// temporary file left in the folder.
TEST(SafeWrites, KilledInTheMiddleOfASlowSourceLeavesNothing) {
    std::signal(SIGPIPE, SIG_IGN);  // the FIFO's reader dies
    struct Killed {
        const char* name;
        Program program;
        Names arguments;
        bool existing;
    };
    std::vector<Killed> cases = {
        {"two names", Program::Converter, {"fifo.ans", "sub/fifo.avt"}, true},
        {"two names, new", Program::Converter, {"fifo.ans", "sub/fifo.avt"}, false},
        {"-q", Program::Converter, {"-q", "fifo.ans", "sub/fifo.avt"}, true},
        {"-t", Program::Converter, {"-t", "sub", "fifo.ans"}, true},
        {"-t, new", Program::Converter, {"-t", "sub", "fifo.ans"}, false},
        {"--ansi -o", Program::Viewer, {"--ansi", "fifo.ans", "-o", "sub/fifo.avt"}, true},
    };
    if (KELVORAN_PICTURES_BUILT)
        cases.push_back({"--png -o", Program::Viewer, {"--png", "fifo.ans", "-o", "sub/fifo.avt"}, true});
    std::string art = Art();
    while (art.size() < 300000) art += Art();
    for (const Killed& killed : cases) {
        SCOPED_TRACE(killed.name);
        TemporaryFolder folder;
        std::string fifo = folder / "fifo.ans";
        ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
        mkdir((folder / "sub").c_str(), 0777);
        if (killed.existing) WriteFile(folder / "sub/fifo.avt", older);
        RunOptions options = Options(killed.program, killed.arguments, folder.path);
        bool converter = killed.program == Program::Converter;
        options.whileRunning = [&](pid_t child) {
            // Opened without waiting, so that a run that never reads cannot hang the test.
            int writer = -1;
            for (int tries = 0; tries < 2000 && writer < 0; ++tries) {
                writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
                if (writer < 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            ASSERT_GE(writer, 0);
            fcntl(writer, F_SETFL, 0);
            ssize_t written = write(writer, art.data(), art.size());
            EXPECT_EQ(written, static_cast<ssize_t>(art.size()));
            // The converter has written past what it holds back; the
            // viewer has read it all and waits for more.
            for (int tries = 0; converter && tries < 2000 && LargestFileOpenBy(child) == 0; ++tries)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (converter) {
                EXPECT_GT(LargestFileOpenBy(child), 0u);
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            kill(child, SIGKILL);
            close(writer);
        };
        RunResult run = RunKelvoran(options);
        EXPECT_EQ(run.signal, SIGKILL);
        if (killed.existing) {
            EXPECT_EQ(FolderEntries(folder / "sub"), Names{"fifo.avt"});
            EXPECT_EQ(ReadFile(folder / "sub/fifo.avt"), older);
        } else {
            EXPECT_EQ(FolderEntries(folder / "sub"), Names{});
        }
    }
}

// Many runs on one destination at once: one of them wins whole, and no
// temporary file of the others is left.
TEST(SafeWrites, ConcurrentRunsOnOneDestination) {
    TemporaryFolder folder;
    WriteFile(folder / "a.ans", Art());
    WriteFile(folder / "a.avt", older);
    std::vector<std::thread> runs;
    std::vector<int> statuses(120, -1);
    for (std::size_t i = 0; i < statuses.size(); ++i)
        runs.emplace_back([&, i] { statuses[i] = RunKelvoran({{"-q", "a.ans", "a.avt"}, folder.path}).status; });
    for (std::thread& run : runs) run.join();
    EXPECT_EQ(statuses, std::vector<int>(statuses.size(), 0));
    EXPECT_EQ(ReadFile(folder / "a.avt"), ConvertBytes(Art()).output);
    EXPECT_EQ(FolderEntries(folder.path), (Names{"a.ans", "a.avt"}));
}

// Standard output closed, or a file being read (standard input closed too):
// an error, status 1, and the file as it was.
TEST(SafeWrites, StandardOutputClosedOrBeingRead) {
    struct Case {
        Program program;
        Names arguments;
        bool closed;  // else standard output appends to a.ans
        int status;
        std::string console;
        bool inputClosed = false;
    };
    const std::string viewerRefusal = "kelvoran-view: standard output: is the file being read\n";
    const std::vector<Case> cases = {
        {Program::Converter, {"-q", "a.ans", "-"}, true, 1, "kelvoran: -: Bad file descriptor\n"},
        {Program::Converter, {"-s", "a.ans", "-"}, true, 1, "kelvoran: -: Bad file descriptor\n"},
        {Program::Viewer, {"--ansi", "a.ans"}, true, 1, "kelvoran-view: write error: Bad file descriptor\n"},
        {Program::Converter, {"-q", "-", "b.avt"}, false, 1, "kelvoran: -: Bad file descriptor\n", true},
        {Program::Converter, {"-q", "a.ans", "-"}, false, 1, "kelvoran: -: would overwrite its source\n"},
        {Program::Viewer, {"--ansi", "a.ans"}, false, 1, viewerRefusal},
        {Program::Viewer, {"a.ans"}, false, 1, viewerRefusal},
        {Program::Viewer, {"--info", "b.ans", "a.ans"}, false, 1, viewerRefusal},
        {Program::Viewer, {"--compare", "a.ans", "b.ans"}, false, 2, viewerRefusal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Joined(c.arguments));
        TemporaryFolder folder;
        WriteFile(folder / "a.ans", Art());
        WriteFile(folder / "b.ans", "b");
        RunOptions options = Options(c.program, c.arguments, folder.path);
        options.outputClosed = c.closed;
        options.inputClosed = c.inputClosed;
        if (!c.closed) options.appendOutputTo = "a.ans";
        RunResult run = RunKelvoran(options);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.console, c.console);
        EXPECT_EQ(ReadFile(folder / "a.ans"), Art());
        EXPECT_EQ(FolderEntries(folder.path), (Names{"a.ans", "b.ans"}));
    }
}

// Pictures named like a file the run reads, or like each other: refused
// before anything is drawn or written.
TEST(SafeWrites, PicturesNeverReplaceWhatTheRunReads) {
    if (!KELVORAN_PICTURES_BUILT) GTEST_SKIP() << "this build makes no pictures";
    struct Case {
        Names arguments;
        int status;
        std::string console;
    };
    const std::vector<Case> cases = {
        {{"--png", "b", "b.png"}, 1, "kelvoran-view: b.png: is the file being read\n"},
        {{"--png", "b", "./b.png"}, 1, "kelvoran-view: b.png: is the file being read\n"},
        {{"--png", "b", "./b"}, 1, "kelvoran-view: ./b.png: would be made from both b and ./b\n"},
        {{"--compare", "b", "b.png", "--png", "./b.png"}, 2, "kelvoran-view: ./b.png: is the file being read\n"},
        {{"--gif", "b", "b.gif"}, 1, "kelvoran-view: b.gif: is the file being read\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Joined(c.arguments));
        TemporaryFolder folder;
        WriteFile(folder / "b", "art");
        WriteFile(folder / "b.png", "art too");
        RunOptions options = Options(Program::Viewer, c.arguments, folder.path);
        RunResult run = RunKelvoran(options);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.console, c.console);
        EXPECT_EQ(ReadFile(folder / "b.png"), "art too");
        EXPECT_EQ(FolderEntries(folder.path), (Names{"b", "b.png"}));
    }
}

}  // namespace
