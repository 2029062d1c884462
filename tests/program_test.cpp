/*
 * Runs the converter as a child process and checks what its user would meet: exit status or
 * signal, console bytes, standard output and the files left behind. A typical test makes a
 * TemporaryFolder, puts a source in it, calls RunKelvoran and compares the result byte for byte
 * with strings put together from the constants and helpers at the top. Console text follows one
 * order: banner, header, marks, completion, with coloured variants for a terminal. Tests about
 * waiting and signals also pass a callback that receives the child's pid, watches /proc until the
 * program sleeps, and only then acts on it. ConvertBytes, which converts in memory, supplies the
 * expected file content where it is not written out by hand.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "memory_conversion.h"
#include "program_runner.h"

namespace {

// The first text of a conversion run, success or failure, when the console is not a terminal.
// Help, version and option errors come without it.
const std::string banner = "KELVORAN version 1\u00df by Vashtorn\r\n\r\n";
// Follows the banner when the program is started with no arguments at all. The help test reuses
// this text without its carriage returns, so a change here changes both expectations.
const std::string usage =
    "\r\n"
    "Syntax:   KELVORAN source[.ans] [destination.avt]\r\n"
    "\r\n"
    "Wildcards not accepted.\r\n"
    "Please use the FOR command to convert multiple files.\r\n"
    "`\u2592' = is displayed for each actual code conversion.\r\n"
    "        (some codes don't have an avatar code replacement)\r\n";
// Closes the console text of a successful conversion, after the marks and after any notes about
// the output. A failed or interrupted run must not show it.
const std::string completion = "\n\n\r\n\n\nProgram complete.\n\r\n";
// This message and the two below end in CR CR LF. The doubled CR is part of the expected bytes,
// since consoles are compared exactly.
const std::string overwriteError = "Error, file cannot overwrite itself.\r\r\n";
const std::string openError = "Error opening source file!\r\r\n";
const std::string ansiError = "Error, destination is an ANSI file.\r\r\n";

// The terminal form of the banner: without its escape sequences it reads the same, so the two
// texts have to change together.
const std::string colourBanner = "\x1b[25;95mKELVORAN \x1b[25;35mversion 1\u00df \x1b[25;37mby Vashtorn\r\n\r\n";

// The leading light red is already in force while the source is being opened, so that a failure
// message appears in it; blue replaces it once the open has succeeded. That is why a run stuck in
// that open shows the first sequence and nothing after it. The last sequence stays in force for
// the marks that follow.
std::string ColourHeader(const std::string& source, const std::string& destination) {
    return "\x1b[25;91m\x1b[25;34mConverting ANSI to Avatar Format...\n\r\n\x1b[25;92m" + source +
           "\x1b[25;32m----------->\x1b[25;92m" + destination + "\n\r\n\x1b[25;36m";
}

// Both names are given as the program resolves them, with extensions added. The header appears
// after the source is open and before the destination is, so its presence in an expected text
// tells which of the two opens failed.
std::string Header(const std::string& source, const std::string& destination) {
    return "Converting ANSI to Avatar Format...\n\r\n" + source + "----------->" + destination + "\n\r\n";
}

// One mark takes several bytes in UTF-8, so the text grows by appending a string; std::string's
// count-and-character constructor could not build it.
std::string Marks(std::size_t count) {
    std::string marks;
    for (std::size_t i = 0; i < count; ++i) marks += "\u2592";
    return marks;
}

// A colour, a run and a cursor move earn marks; the erase in line is copied unmarked.
const std::string fixture = "\x1b[1;33;44mHi     there\x1b[K\x1b[A.";
// Traced by hand: the colour sequence 1;33;44 becomes 16 01 1E, where 1 is the blue background and
// E is yellow with the bright bit. The five spaces become 19 20 05, a repeat code with character
// and count. ESC[K stays as it is, and ESC[A becomes 16 03. The final dot shows that text after
// the last sequence still arrives.
const std::string fixtureConverted = "\x16\x01\x1eHi\x19 \x05there\x1b[K\x16\x03.";
const std::size_t fixtureMarks = 3;

// Help and version go to standard output for a pager or a script; a word
// that looks like an option and is none is a usage error, status 2.
TEST(Program, UsageVersionAndHelpWords) {
    // One command line with everything it must produce. The member order matters twice: the table
    // fills the struct by position, and the loop unpacks it by position.
    struct WordCase {
        std::vector<std::string> arguments;
        std::string console;
        std::string output;
        int status;
    };
    // Ends the console text of the usage errors, those with status 2. They print no banner, unlike
    // errors about files.
    const std::string tryHelp = "Try 'kelvoran --help'.\n";
    // Takes its argument by value because it edits the copy: the constant with CR LF line ends
    // stays intact for the other comparisons.
    auto plain = [](std::string text) {
        std::erase(text, '\r');
        return text;
    };
    // A marker, not expected output. A case carrying it is checked piece by piece below, so the
    // exact wording of the option list can change without breaking the test.
    const std::string help = "(help)";
    // Some cases hinge on how words are split. In "-sh" the h counts as -h, so help is shown
    // although a file is named. In "-sx" the complaint names '-x' alone and not the whole word.
    // "./--help" does not begin with a dash, so it is a file name and fails as a missing source
    // with status 1.
    const std::vector<WordCase> cases = {
        {{}, banner + usage, "", 0},
        {{"--help"}, "", help, 0},
        {{"-h"}, "", help, 0},
        {{"a.ans", "-sh"}, "", help, 0},
        {{"--version"}, "", "kelvoran 1.0.0\n", 0},
        {{"./--help"}, banner + openError, "", 1},
        {{"-x"}, "kelvoran: unknown option '-x'\n" + tryHelp, "", 2},
        {{"a.ans", "-sx"}, "kelvoran: unknown option '-x'\n" + tryHelp, "", 2},
        {{"--HELP"}, "kelvoran: unknown option '--HELP'\n" + tryHelp, "", 2},
        {{"--screen=yes", "a"}, "kelvoran: option '--screen' takes no argument\n" + tryHelp, "", 2},
        {{"a.ans", "-t"}, "kelvoran: option '-t' requires an argument\n" + tryHelp, "", 2},
        {{"--target-directory"}, "kelvoran: option '--target-directory' requires an argument\n" + tryHelp, "", 2},
        {{"-t", "."}, "kelvoran: missing file operand\n" + tryHelp, "", 2},
        {{"-q"}, "kelvoran: missing file operand\n" + tryHelp, "", 2},
        // Only a bare run shows the usage screen: an option without a file is a mistake, as -q alone is.
        {{"-s"}, "kelvoran: missing file operand\n" + tryHelp, "", 2},
        {{"--screen", "--"}, "kelvoran: missing file operand\n" + tryHelp, "", 2},
        {{"-t", "d1", "-t", "d2", "f.ans"},
         "kelvoran: -t names one target folder, not both 'd1' and 'd2'\n" + tryHelp,
         "",
         2},
        {{"-td1", "f.ans", "--target-directory=d2"},
         "kelvoran: -t names one target folder, not both 'd1' and 'd2'\n" + tryHelp,
         "",
         2},
        {{"-q", "a", "b", "c"}, "kelvoran: extra operand 'c'\n" + tryHelp, "", 2},
    };
    // The folder is empty in each round, so a.ans and f.ans do not exist. Getting a usage error
    // and not an open error for them shows that the whole command line is judged before a file is
    // touched.
    for (const auto& [arguments, console, output, status] : cases) {
        TemporaryFolder folder;
        RunResult run = RunKelvoran({arguments, folder.path});
        EXPECT_EQ(run.status, status) << testing::PrintToString(arguments);
        EXPECT_EQ(run.console, console) << testing::PrintToString(arguments);
        if (output == help) {
            // The usage screen with Unix line ends, then every option.
            EXPECT_EQ(run.output.substr(0, plain(usage).size()), plain(usage));
            // Searches for the options as they are printed in the list, so a spelling change in
            // the help text has to be repeated here.
            for (const char* option : {"-s, --screen", "-t, --target-directory=DIR", "-q, --quiet", "--version"})
                EXPECT_NE(run.output.find(option), std::string::npos) << option;
            // Covers the whole text, the option list included, where the comparison above covers
            // only the usage part.
            EXPECT_EQ(run.output.find('\r'), std::string::npos);
        } else {
            EXPECT_EQ(run.output, output) << testing::PrintToString(arguments);
        }
        // Neither the help words nor the mistakes may leave a file behind, not even a temporary
        // one.
        EXPECT_TRUE(std::filesystem::is_empty(folder.path));
    }
}

TEST(Program, ConvertsUnderEveryNamingRule) {
    // sourceFile is what lies on disk, arguments is what is typed, and the last two are the names
    // the program must arrive at. "PIC" finds PIC.ans, a trailing dot as in "OUT." means that no
    // extension is added, and a third name is ignored here. The derived name is cut at the first
    // dot of the whole path: "x.d/PIC.ANS" gives "x.avt", which lies beside the folder x.d and not
    // in it.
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
        // Only an ANSI file already there is refused as the destination.
        {"A.ANS", {"A.ANS", "B.ANS"}, "A.ANS", "B.ANS"},
        // Options stand anywhere.
        {"PIC.ANS", {"PIC.ANS", "--", "OUT"}, "PIC.ANS", "OUT.avt"},
        {"x.d/PIC.ANS", {"x.d/PIC.ANS"}, "x.d/PIC.ANS", "x.avt"},
    };
    // clang-format on
    ASSERT_EQ(fixtureConverted, ConvertBytes(fixture).output);
    for (const NamingCase& c : cases) {
        TemporaryFolder folder;
        // Needed for the source in x.d. For the other cases the parent is the temporary folder
        // itself, which exists already, and the call does nothing.
        std::filesystem::create_directories(std::filesystem::path(folder / c.sourceFile).parent_path());
        WriteFile(folder / c.sourceFile, fixture);
        RunResult run = RunKelvoran({c.arguments, folder.path});
        EXPECT_EQ(run.status, 0) << c.arguments[0];
        // Checking the header as well as the file shows that the names reported are the names
        // used.
        EXPECT_EQ(run.console, banner + Header(c.sourceName, c.destinationName) + Marks(fixtureMarks) + completion);
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(ReadFile(folder / c.destinationName), fixtureConverted) << c.destinationName;
    }
}

TEST(Program, BundledSampleMatchesTheInMemoryConversion) {
    TemporaryFolder folder;
    std::string sample = ReadFile(KELVORAN_EXAMPLES "/studio.ans");
    // With an empty sample the file comparison below would hold for almost no work done, so the
    // test stops here.
    ASSERT_FALSE(sample.empty());
    WriteFile(folder / "studio.ans", sample);
    // Supplies both the expected bytes and the number of marks. The test therefore checks that the
    // program agrees with the in-memory conversion, not that the conversion itself is right.
    Converted expected = ConvertBytes(sample);
    RunResult run = RunKelvoran({{"studio.ans"}, folder.path});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(ReadFile(folder / "studio.avt"), expected.output);
    // An attribute code 0A and a repeat count of 10 hold an LF with no CR before it.
    EXPECT_EQ(run.console, banner + Header("studio.ans", "studio.avt") + Marks(expected.marks) +
                               "\r\nNote: the output holds 2 bare LFs (0A without 0D before it); a sender that turns "
                               "LF into CR LF changes them.\r\n" +
                               completion);
}

// After the marks, what the output holds that a sender trips over: the
// default engine's Ctrl-Z inside the text and its bare LFs.
TEST(Program, TwoNameFormNotesWhatASenderTripsOver) {
    TemporaryFolder folder;
    // Small enough to follow by hand: four equal letters make one run and so one mark, the Ctrl-Z
    // has text after it, and the final LF has no CR before it.
    WriteFile(folder / "art.ans", "AAAA\x1axy\n");
    RunResult run = RunKelvoran({{"art.ans"}, folder.path});
    EXPECT_EQ(run.status, 0);
    // The run becomes 19 41 04. The literal is split before the A because A is a hexadecimal
    // digit: written together, "\x19A" would be read as one escape. The Ctrl-Z and the LF pass
    // through unchanged.
    EXPECT_EQ(ReadFile(folder / "art.avt"),
              "\x19"
              "A\x04\x1axy\n");
    // With a count of one the notes use the singular, "1 bare LF" and "changes it"; the sample
    // test above covers the plural.
    EXPECT_EQ(run.console, banner + Header("art.ans", "art.avt") + Marks(1) +
                               "\r\nNote: 1 Ctrl-Z (1A) stands inside the output; a sender that stops at the first "
                               "Ctrl-Z cuts the file there.\r\nNote: the output holds 1 bare LF (0A without 0D before "
                               "it); a sender that turns LF into CR LF changes it.\r\n" +
                               completion);
}

// Fails when the conversion changes and the stored studio.avt has not been made anew from
// studio.ans.
TEST(Program, BundledConversionIsUpToDate) {
    EXPECT_EQ(ReadFile(KELVORAN_EXAMPLES "/studio.avt"),
              ConvertBytes(ReadFile(KELVORAN_EXAMPLES "/studio.ans")).output);
}

// Every entry of the folder with its bytes or link target, to show that nothing was touched.
std::vector<std::string> FolderContents(const TemporaryFolder& folder) {
    std::vector<std::string> contents;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path)) {
        std::string name = entry.path().filename().string();
        // Links are tested first because is_regular_file follows them: a link to a file would
        // otherwise be listed with that file's bytes, and replacing the link by a copy would go
        // unnoticed.
        if (entry.is_symlink())
            contents.push_back(name + "->" + std::filesystem::read_symlink(entry.path()).string());
        else
            contents.push_back(name + "=" + (entry.is_regular_file() ? ReadFile(entry.path().string()) : ""));
    }
    // A directory iterator promises no order, and two listings are compared element by element.
    std::sort(contents.begin(), contents.end());
    return contents;
}

TEST(Program, UserErrorsTouchNoFile) {
    // prepare builds the folder before the run. The console text leaves out the banner, which the
    // loop adds for all cases.
    struct ErrorCase {
        const char* name;
        std::vector<std::string> arguments;
        std::string console;  // after the banner
        std::function<void(const TemporaryFolder&)> prepare;
    };
    // The returned function holds its own copy of the list, since it is called long after this one
    // has returned. It copies pointers, not characters, so the names have to be string literals or
    // live as long.
    auto sources = [](std::vector<const char*> names) {
        return [names](const TemporaryFolder& folder) {
            for (const char* name : names) WriteFile(folder / name, fixture);
        };
    };
    auto source = [&](const char* name) { return sources({name}); };
    // Descriptor 3 is the first the program opens: the source. Such a name
    // leads nowhere while the names are compared, and to the source once it is
    // open; the refusal then comes where the destination is opened.
    auto openedSource = [](const std::string& destination) { return Header("PIC.ANS", destination) + overwriteError; };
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
             // The two names have nothing in common as text, so only the identity of the file can
             // show that they are the same.
             link((folder / "PIC.ANS").c_str(), (folder / "LINK.AVT").c_str());
         }},
        {"symbolic link",
         {"PIC.ANS", "LINK.AVT"},
         overwriteError,
         [](const TemporaryFolder& folder) {
             WriteFile(folder / "PIC.ANS", fixture);
             // The target is relative and is resolved from the link's own folder, which here is
             // also the working directory.
             symlink("PIC.ANS", (folder / "LINK.AVT").c_str());
         }},
        {"the source's descriptor", {"PIC.ANS", "/dev/./fd/3"}, openedSource("/dev/./fd/3"), source("PIC.ANS")},
        {"the source's descriptor in /proc", {"PIC.ANS", "/proc/./self/fd/3"}, openedSource("/proc/./self/fd/3"),
         source("PIC.ANS")},
        {"a link to the source's descriptor",
         {"PIC.ANS", "FD.AVT"},
         openedSource("FD.AVT"),
         [](const TemporaryFolder& folder) {
             WriteFile(folder / "PIC.ANS", fixture);
             // The link leads to descriptor 3 of whichever process follows it, so for the
             // converter it is the source it has just opened.
             symlink("/dev/fd/3", (folder / "FD.AVT").c_str());
         }},
        {"an existing ANSI destination", {"A.ANS", "B.ans"}, ansiError, sources({"A.ANS", "B.ans"})},
        {"an existing ANSI destination named by its extension alone", {"A.ANS", ".ans"}, ansiError,
         sources({"A.ANS", ".ans"})},
        {"a wildcard expanded by the shell", {"a.ans", "b.ans", "c.ans"}, ansiError, sources({"a.ans", "b.ans", "c.ans"})},
        {"an ANSI destination that is only a dangling link",
         {"A.ANS", "B.aNs"},
         ansiError,
         [](const TemporaryFolder& folder) {
             WriteFile(folder / "A.ANS", fixture);
             // The target does not exist, so a check that follows links would find no file here.
             // The refusal has to come from the link's own name being there.
             symlink("nowhere.ans", (folder / "B.aNs").c_str());
         }},
        {"an ANSI destination beside a missing source", {"NOPE.ANS", "B.ANS"}, ansiError, source("B.ANS")},
        {"missing source", {"NOPE.ANS"}, openError, [](const TemporaryFolder&) {}},
        // An empty name is no file, not ".ans", and no destination.
        {"empty source", {""}, openError, source(".ans")},
        {"empty source and destination", {"", ""}, "Error, destination name is empty.\r\r\n", source(".ans")},
        {"empty destination", {"PIC.ANS", ""}, "Error, destination name is empty.\r\r\n", source("PIC.ANS")},
        {"missing source with default extension", {"NOPE"}, openError, [](const TemporaryFolder&) {}},
        {"source is a folder", {"DIR.ANS", "OUT.AVT"}, openError,
         [](const TemporaryFolder& folder) { mkdir((folder / "DIR.ANS").c_str(), 0777); }},
        {"source under a file", {"file.ans/x", "OUT.AVT"}, openError, source("file.ans")},
    };
    // clang-format on
    for (const ErrorCase& c : cases) {
        TemporaryFolder folder;
        c.prepare(folder);
        // Taken after prepare and before the run, so that the comparison at the end covers the
        // converter's doing alone.
        std::vector<std::string> before = FolderContents(folder);
        RunResult run = RunKelvoran({c.arguments, folder.path});
        EXPECT_EQ(run.status, 1) << c.name;
        EXPECT_EQ(run.console, banner + c.console) << c.name;
        EXPECT_EQ(run.output, "") << c.name;
        // Catches a source that was emptied, a destination that was created, and a temporary file
        // left over.
        EXPECT_EQ(FolderContents(folder), before) << c.name;
    }
}

// Holds a lease on the source, so that the program's open of it waits until
// the test lets go: a link made in that pause comes after the name checks and
// before the destination is opened, deterministically.
TEST(Program, LinkToTheSourceMadeAfterTheNameChecks) {
    // The default action of SIGIO ends the process, which here would be the test itself.
    std::signal(SIGIO, SIG_IGN);  // the lease holder is told of the open by SIGIO
    for (bool hardLink : {false, true}) {
        TemporaryFolder folder;
        WriteFile(folder / "VICTIM.ANS", fixture);
        // A write lease is granted only while the file is open nowhere else, so this must be the
        // sole descriptor on it.
        int held = open((folder / "VICTIM.ANS").c_str(), O_RDONLY);
        ASSERT_GE(held, 0);
        // A write lease is needed because a read lease would let the converter's read-only open
        // pass without waiting.
        if (fcntl(held, F_SETLEASE, F_WRLCK) != 0) {
            close(held);
            GTEST_SKIP() << "no file leases here";
        }
        // Gives up after 2000 tries of 5 ms, about ten seconds. While a lease is being broken
        // F_GETLEASE reports the type it must fall to, so the loop ends as soon as the answer is
        // no longer F_WRLCK.
        auto linkWhileTheOpenWaits = [&](pid_t) {
            // The lease is being broken once the program's open is waiting.
            for (int tries = 0; tries < 2000 && fcntl(held, F_GETLEASE) == F_WRLCK; ++tries)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            std::string victim = folder / "VICTIM.ANS", link = folder / "OUT.AVT";
            // The global scope marks are needed because the local string named link hides the
            // function.
            EXPECT_EQ(hardLink ? ::link(victim.c_str(), link.c_str()) : symlink("VICTIM.ANS", link.c_str()), 0);
            // Releasing the lease lets the waiting open continue. It must come after the link is
            // made, or the converter could reach the destination first.
            fcntl(held, F_SETLEASE, F_UNLCK);
        };
        RunResult run = RunKelvoran({{"VICTIM.ANS", "OUT.AVT"}, folder.path, ConsoleKind::Pipe, linkWhileTheOpenWaits});
        close(held);
        EXPECT_EQ(run.status, 1) << hardLink;
        // The header proves that the name checks had passed: the refusal came later, when the
        // destination was opened.
        EXPECT_EQ(run.console, banner + Header("VICTIM.ANS", "OUT.AVT") + overwriteError) << hardLink;
        // The victim still has its bytes, so the destination was not emptied before it was
        // recognised as the source.
        EXPECT_EQ(ReadFile(folder / "VICTIM.ANS"), fixture) << hardLink;
    }
}

TEST(Program, FatalFileErrorsReportOnStandardOutput) {
    // Here console is the whole text, banner included, and report is what goes to standard output.
    // The status repeats the number in the report. Marks appear in the full-disk case alone,
    // because /dev/full opens normally and refuses the write; the other cases fail at the open,
    // before anything is converted. The name of 304 characters exceeds the usual limit of 255
    // bytes.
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
    // Keeps the pointer and not a copy of the text, so it has to be given a string literal.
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
        // Checked for each case, and in the case "destination under a file" it is the real check,
        // as that case's own predicate is always true.
        EXPECT_EQ(ReadFile(folder / "PIC.ANS"), fixture) << c.name;
        EXPECT_TRUE(c.destinationAsExpected(folder)) << c.name;
    }
}

// A file-size limit reached halfway: the report as before, and the older
// destination kept byte for byte, with no temporary file left beside it.
TEST(Program, SizeLimitKeepsTheOlderDestination) {
    std::string source;
    // A round changes the colour, so it yields four letters and a three-byte colour code. 40000
    // rounds make about 280000 bytes of output.
    for (int i = 0; i < 40000; ++i) source += "ab\x1b[" + std::to_string(30 + i % 8) + "mcd";
    Converted whole = ConvertBytes(source);
    // Guards the test's own premise: the output must be well past the limit of 100000 bytes set
    // below, or the run would simply succeed.
    ASSERT_GT(whole.output.size(), 200000u);
    TemporaryFolder folder;
    WriteFile(folder / "BIG.ANS", source);
    WriteFile(folder / "BIG.avt", "older");
    RunOptions limited{{"BIG.ANS"}, folder.path};
    // Set after the source is written and applied to the child alone, so the test's own larger
    // files are not affected.
    limited.fileSizeLimit = 100000;
    RunResult run = RunKelvoran(limited);
    // An exit status, not a signal: exceeding the limit must not end the program by SIGXFSZ, whose
    // default action would.
    EXPECT_EQ(run.status, 101);
    EXPECT_EQ(run.output, "Runtime error 101 at 0001:0205.\r\n");
    EXPECT_EQ(ReadFile(folder / "BIG.avt"), "older");
    EXPECT_EQ(FolderEntries(folder.path), (std::vector<std::string>{"BIG.ANS", "BIG.avt"}));
    // Only the start is compared, because the number of marks printed depends on how far the
    // conversion got before the write failed.
    EXPECT_EQ(run.console.substr(0, banner.size()), banner);
    EXPECT_EQ(run.console.find("Program complete."), std::string::npos);
}

TEST(Program, ReadOnlyFileSystemIsError150) {
    TemporaryFolder folder;
    WriteFile(folder / "PIC.ANS", fixture);
    std::string readOnly = folder / "ro";
    mkdir(readOnly.c_str(), 0777);
    // Mounting needs privileges that a normal user or a container often lacks, so a refusal skips
    // the test.
    if (mount("kelvoran-test", readOnly.c_str(), "tmpfs", MS_RDONLY, nullptr) != 0)
        GTEST_SKIP() << "cannot mount a read-only file system here";
    RunResult run = RunKelvoran({{"PIC.ANS", "ro/OUT.AVT"}, folder.path});
    // Comes before the checks and before the folder is removed, since a mount point cannot be
    // deleted while it is in use. Detaching works even when something still holds the mount.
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
        // The inner block ends the stream's life, so the file is flushed and closed before the
        // converter reads it.
        std::ofstream out(folder / "HUGE.ANS", std::ios::binary);
        std::string slice;
        for (int i = 0; i < 4096; ++i) slice += "\x1b[1;3" + std::to_string(i % 8) + ";44mXY";
        slice.append(200000, ' ');
        std::string unterminated(1 << 20, '7');
        unterminated[0] = '\x1b';
        // A round writes 4096 × 12 + 200000 + 1048576 = 1297728 bytes, so the loop runs 52 times
        // and overshoots 64 MiB by less than one round.
        for (std::size_t written = 0; written < (std::size_t{64} << 20);) {
            out << slice << unterminated;
            written += slice.size() + unterminated.size();
        }
    }
    RunResult run = RunKelvoran({{"HUGE.ANS"}, folder.path});
    EXPECT_EQ(run.status, 0);
    // 16 MiB, a quarter of the input, so a converter that held the whole file in memory would
    // fail.
    EXPECT_LT(run.peakMemoryKiB, 16 * 1024);
    RecordProperty("peakMemoryKiB", static_cast<int>(run.peakMemoryKiB));
    // A run that dropped most of its input would also stay small, so the output must exceed 32 MiB
    // for the memory figure to mean anything.
    EXPECT_GT(std::filesystem::file_size(folder / "HUGE.avt"), std::size_t{32} << 20);
}

TEST(Program, TerminalConsoleShowsColours) {
    TemporaryFolder folder;
    RunResult usageRun = RunKelvoran({{}, folder.path, ConsoleKind::Terminal});
    EXPECT_EQ(usageRun.status, 0);
    // The usage is light yellow with the sample mark in the colour of real marks. The last
    // sequence restores the default foreground, which a run that ends by itself must do on a
    // terminal.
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

    // No file named pic.ans exists, so it is the comparison of names without regard to case that
    // refuses this one.
    RunResult itself = RunKelvoran({{"PIC.ANS", "pic.ans"}, folder.path, ConsoleKind::Terminal});
    EXPECT_EQ(itself.console, colourBanner + "\x1b[25;91m" + overwriteError + "\x1b[39m");

    // The console is given its colour back before the report goes to standard output.
    symlink("/dev/full", (folder / "FULL.AVT").c_str());
    RunResult fatal = RunKelvoran({{"PIC.ANS", "FULL.AVT"}, folder.path, ConsoleKind::Terminal});
    EXPECT_EQ(fatal.status, 101);
    // The completion text is missing but the colour reset is there: a fatal error must not leave
    // the terminal coloured either.
    EXPECT_EQ(fatal.console, colourBanner + ColourHeader("PIC.ANS", "FULL.AVT") + Marks(fixtureMarks) + "\x1b[39m");
    EXPECT_EQ(fatal.output, "Runtime error 101 at 0001:0205.\r\n");
}

TEST(Program, UnwritableConsoleChangesNothing) {
    // With descriptor 2 closed, the next file opened would take that number and console text could
    // end up in it. With the reading end gone, a write raises SIGPIPE, which ends a program by
    // default. Status 0 and exact output bytes rule out both.
    for (ConsoleKind kind : {ConsoleKind::Closed, ConsoleKind::ClosedPipe}) {
        TemporaryFolder folder;
        WriteFile(folder / "PIC.ANS", fixture);
        RunResult run = RunKelvoran({{"PIC.ANS"}, folder.path, kind});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(ReadFile(folder / "PIC.avt"), fixtureConverted);
    }
}

// The state letter of /proc/PID/stat, and the program's name in it.
std::pair<std::string, std::string> ProcessState(pid_t child) {
    std::ifstream stat("/proc/" + std::to_string(child) + "/stat");
    std::string pid, name, state;
    // Splitting at spaces works because the name, kept in its brackets, has no space in it. If the
    // process is gone the file cannot be opened and both strings stay empty.
    stat >> pid >> name >> state;
    return {name, state};
}

// Waits until the child has taken everything out of the pipe, if one is
// given, and sleeps in the converter (not in the test's copy before exec):
// it then waits in an open, a read or a write, its only calls that sleep.
void AwaitWait(pid_t child, int pipeFd = -1) {
    // Tries for about ten seconds and then returns without reporting a failure, leaving it to the
    // caller's expectations to show that the wait was not reached.
    for (int tries = 0; tries < 2000; ++tries) {
        int unread = 0;
        // Counts the bytes still in the pipe. Without this, a child asleep just before it reads
        // them would be taken for one that has finished with them.
        if (pipeFd >= 0) ioctl(pipeFd, FIONREAD, &unread);
        if (unread == 0 && ProcessState(child) == std::pair<std::string, std::string>{"(kelvoran)", "S"}) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// A program that ignores the signal would keep the test waiting for ever.
void KillUnlessItEnds(pid_t child) {
    // Allows about two seconds. An empty state means that the process is gone, and Z that it has
    // ended but has not been collected by its parent yet.
    for (int tries = 0; tries < 400; ++tries) {
        std::string state = ProcessState(child).second;
        if (state.empty() || state == "Z") return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(child, SIGKILL);
}

// Alternates two letters, so Plain(5) is "xyxyx". No letter repeats, which means no run to shorten
// and no mark: the output is as long as the input and the console stays predictable.
std::string Plain(std::size_t size) {
    std::string plain(size, 'x');
    for (std::size_t i = 1; i < plain.size(); i += 2) plain[i] = 'y';
    return plain;
}

// Each wait of a run: the console shows everything written before it
// (SIGKILL leaves exactly that), and Ctrl-C ends the wait with "^C".
TEST(Program, EveryWaitShowsTheConsoleAndEndsOnCtrlC) {
    // The two shown texts are all the console holds when the wait is reached. reachWait adds
    // descriptors it opens to the vector, and the loop closes them after the run, not before.
    struct WaitCase {
        const char* name;
        std::vector<std::string> arguments;
        std::string shownOnPipe;
        std::string shownOnTerminal;
        // Sets the wait up in the folder; returns a descriptor to close after the run, or -1.
        std::function<int(const TemporaryFolder&)> prepare;
        // Called while the program runs; returns when it waits.
        std::function<void(const TemporaryFolder&, pid_t, std::vector<int>&)> reachWait;
    };
    auto fifo = [](const char* name) {
        return [name](const TemporaryFolder& folder) {
            mkfifo((folder / name).c_str(), 0600);
            return -1;
        };
    };
    auto justWait = [](const TemporaryFolder&, pid_t child, std::vector<int>&) { AwaitWait(child); };
    auto feed = [](std::string bytes) {
        return [bytes](const TemporaryFolder& folder, pid_t child, std::vector<int>& open) {
            // Opening a FIFO for writing blocks until a reader has it open, so this line also
            // waits for the converter to open its source.
            int fd = ::open((folder / "LONG.ANS").c_str(), O_WRONLY);
            ASSERT_GE(fd, 0);
            // Keeps the writing end open. Closing it would give the converter an end of file, and
            // it would finish where it should wait.
            open.push_back(fd);
            ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
            AwaitWait(child, fd);
        };
    };
    // A FIFO destination with a reader that never reads: the second block of
    // output finds the pipe full.
    auto unreadDestination = [](const TemporaryFolder& folder) {
        // Far more than a pipe holds, which is 64 KiB by default on Linux, so the write must
        // block.
        WriteFile(folder / "PIC.ANS", Plain(400000));
        mkfifo((folder / "OUT.AVT").c_str(), 0600);
        // O_NONBLOCK lets the open return although there is no writer yet. The descriptor has to
        // stay open during the run: without a reader the converter would wait in its open and
        // never get to a write.
        return ::open((folder / "OUT.AVT").c_str(), O_RDONLY | O_NONBLOCK);
    };
    // A terminal nobody types on: a pseudo-terminal of the test's own, reached by the source name.
    auto silentTerminal = [](const TemporaryFolder& folder) {
        int master = -1, slave = -1;
        EXPECT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
        // The device name must be fetched before the slave side is closed. The master is handed
        // back and kept open, as closing it would hang up the terminal and end the read.
        EXPECT_EQ(symlink(ttyname(slave), (folder / "LONG.ANS").c_str()), 0);
        close(slave);
        return master;
    };
    // The reader takes a little once the pipe is full: the blocked write
    // stores that much and waits again, so that Ctrl-C cuts a write short.
    auto readALittle = [](const TemporaryFolder& folder, pid_t child, std::vector<int>& open) {
        int fd = ::open((folder / "OUT.AVT").c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(fd, 0);
        open.push_back(fd);
        AwaitWait(child);
        int full = 0;
        // The amount waiting once the writer is stuck. Seeing this level again later shows that
        // the blocked write has stored the bytes just made room for.
        ioctl(fd, FIONREAD, &full);
        char taken[8192];
        ASSERT_EQ(read(fd, taken, sizeof taken), static_cast<ssize_t>(sizeof taken));
        // The converter may still look asleep right after the read, so the test waits for the pipe
        // to fill again before it looks for the second wait.
        for (int tries = 0, unread = 0; tries < 2000 && unread < full; ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            ioctl(fd, FIONREAD, &unread);
        }
        AwaitWait(child);
    };
    // The reverse of the case above: no reader exists, so the converter blocks in opening the
    // destination, after the header and before any mark.
    auto sourceAndFifo = [](const TemporaryFolder& folder) {
        WriteFile(folder / "PIC.ANS", fixture);
        mkfifo((folder / "OUT.AVT").c_str(), 0600);
        return -1;
    };
    const std::string lightRed = "\x1b[25;91m";
    // clang-format off
    const std::vector<WaitCase> cases = {
        {"opening a source FIFO that has no writer", {"LONG.ANS"},
         banner, colourBanner + lightRed, fifo("LONG.ANS"), justWait},
        {"reading a source before any mark", {"LONG.ANS"},
         banner + Header("LONG.ANS", "LONG.avt"), colourBanner + ColourHeader("LONG.ANS", "LONG.avt"),
         fifo("LONG.ANS"), feed(Plain(1000))},
        {"reading a source after two marks", {"LONG.ANS"},
         banner + Header("LONG.ANS", "LONG.avt") + Marks(2),
         colourBanner + ColourHeader("LONG.ANS", "LONG.avt") + Marks(2),
         fifo("LONG.ANS"), feed("\x1b[0m\x1b[1m" + Plain(1000))},
        {"reading a source that is a terminal", {"LONG.ANS"},
         banner + Header("LONG.ANS", "LONG.avt"), colourBanner + ColourHeader("LONG.ANS", "LONG.avt"),
         silentTerminal, justWait},
        {"opening a destination FIFO that has no reader", {"PIC.ANS", "OUT.AVT"},
         banner + Header("PIC.ANS", "OUT.AVT"), colourBanner + ColourHeader("PIC.ANS", "OUT.AVT"),
         sourceAndFifo, justWait},
        {"writing to a destination that is not read", {"PIC.ANS", "OUT.AVT"},
         banner + Header("PIC.ANS", "OUT.AVT"), colourBanner + ColourHeader("PIC.ANS", "OUT.AVT"),
         unreadDestination, justWait},
        {"writing to a destination read a little, then no more", {"PIC.ANS", "OUT.AVT"},
         banner + Header("PIC.ANS", "OUT.AVT"), colourBanner + ColourHeader("PIC.ANS", "OUT.AVT"),
         unreadDestination, readALittle},
    };
    // clang-format on
    for (ConsoleKind kind : {ConsoleKind::Pipe, ConsoleKind::Terminal}) {
        // Two consoles, two signals and seven cases give 28 runs. SIGKILL cannot be caught, so
        // what is shown then had really been written before the wait, not flushed on the way out.
        // SIGINT goes through the program's own handling.
        for (int signalNumber : {SIGKILL, SIGINT}) {
            for (const WaitCase& c : cases) {
                TemporaryFolder folder;
                int keep = c.prepare(folder);
                std::vector<int> open;
                // The order counts: first reach the wait, then send the signal, then make sure
                // that the child ends, because RunKelvoran would otherwise not return.
                auto interrupt = [&](pid_t child) {
                    c.reachWait(folder, child, open);
                    kill(child, signalNumber);
                    KillUnlessItEnds(child);
                };
                RunResult run = RunKelvoran({c.arguments, folder.path, kind, interrupt});
                // Done only after the run, since closing earlier would end the wait by an end of
                // file or a lost reader and not by the signal.
                for (int fd : open) close(fd);
                if (keep >= 0) close(keep);
                std::string label = std::string(c.name) + (kind == ConsoleKind::Terminal ? " on a terminal" : "") +
                                    (signalNumber == SIGINT ? ", Ctrl-C" : ", killed");
                std::string shown = kind == ConsoleKind::Terminal ? c.shownOnTerminal : c.shownOnPipe;
                if (signalNumber == SIGINT) {
                    // Ctrl-C ends the program by an exit with status 255, not by the signal
                    // itself; the termination signals in a later test do the opposite.
                    EXPECT_EQ(run.status, 255) << label;
                    EXPECT_EQ(run.console, shown + "^C\r\n" + (kind == ConsoleKind::Terminal ? "\x1b[39m" : ""))
                        << label;
                } else {
                    EXPECT_EQ(run.signal, SIGKILL) << label;
                    // A killed program cannot restore the colour, so no reset is expected even on
                    // a terminal.
                    EXPECT_EQ(run.console, shown) << label;
                }
                EXPECT_EQ(run.output, "") << label;
                // What was converted before the break is not written out.
                EXPECT_EQ(ReadFile(folder / "LONG.avt"), "") << label;
            }
        }
    }
}

// An endless run of equal bytes: Ctrl-C still ends it, with only marks
// before the "^C" and no destination.
TEST(Program, CtrlCEndsAnEndlessSource) {
    TemporaryFolder folder;
    // Ctrl-C once the run has reached the destination, however slow the build.
    auto interrupt = [](pid_t child) {
        // Bytes in an open regular file show that output has begun to be written. /dev/zero is no
        // regular file and so does not count.
        for (int tries = 0; tries < 2000 && LargestFileOpenBy(child) == 0; ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        kill(child, SIGINT);
        KillUnlessItEnds(child);
    };
    RunResult run = RunKelvoran({{"/dev/./zero", "ZERO.AVT"}, folder.path, ConsoleKind::Pipe, interrupt});
    EXPECT_EQ(run.status, 255);
    std::string before = banner + Header("/dev/./zero", "ZERO.AVT");
    // An ASSERT, because cutting the text at this length throws when the console is shorter.
    ASSERT_EQ(run.console.substr(0, before.size()), before);
    std::string marks = run.console.substr(before.size());
    // Also protects the subtractions below, which would wrap round to a huge number for a shorter
    // text.
    ASSERT_GE(marks.size(), 4u);
    EXPECT_EQ(marks.substr(marks.size() - 4), "^C\r\n");
    // How many marks appear depends on timing, so the count is taken from the text: a mark is
    // three bytes in UTF-8, and 30 bytes must equal ten marks. With 31 bytes the division still
    // gives ten and the comparison fails, so a mark cut in half is noticed.
    EXPECT_EQ(marks.substr(0, marks.size() - 4), Marks((marks.size() - 4) / 3));
    // What was written went to a temporary file, removed at the break.
    EXPECT_TRUE(FolderEntries(folder.path).empty());
}

// SIGTERM, SIGHUP and SIGQUIT end the run as before; a terminal gets its
// default foreground back first.
TEST(Program, TerminationSignalsLeaveTheTerminalsColour) {
    for (ConsoleKind kind : {ConsoleKind::Pipe, ConsoleKind::Terminal}) {
        for (int signalNumber : {SIGTERM, SIGHUP, SIGQUIT}) {
            TemporaryFolder folder;
            ASSERT_EQ(mkfifo((folder / "LONG.ANS").c_str(), 0600), 0);
            auto signal = [&](pid_t child) {
                int fd = open((folder / "LONG.ANS").c_str(), O_WRONLY);
                ASSERT_GE(fd, 0);
                // The sequence earns exactly one mark and the plain text none, which fixes the
                // console text at the moment of the signal.
                std::string bytes = "\x1b[0m" + Plain(100);
                ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
                AwaitWait(child, fd);
                kill(child, signalNumber);
                KillUnlessItEnds(child);
                // Closed after the child has ended. Closed before the signal, it would let the
                // converter finish normally.
                close(fd);
            };
            RunResult run = RunKelvoran({{"LONG.ANS"}, folder.path, kind, signal});
            // The program must die of the very signal it was sent, so that a shell or a supervisor
            // sees the true cause, although it cleans up first.
            EXPECT_EQ(run.signal, signalNumber) << signalNumber;
            EXPECT_EQ(run.console, kind == ConsoleKind::Terminal
                                       ? colourBanner + ColourHeader("LONG.ANS", "LONG.avt") + Marks(1) + "\x1b[39m"
                                       : banner + Header("LONG.ANS", "LONG.avt") + Marks(1))
                << signalNumber;
            // The temporary file being written is removed on the way out.
            EXPECT_EQ(FolderEntries(folder.path), std::vector<std::string>{"LONG.ANS"}) << signalNumber;
        }
    }
}

// A termination signal ignored from the start, as nohup leaves SIGHUP, stays
// ignored: the run goes on to its end.
TEST(Program, IgnoredTerminationSignalsStayIgnored) {
    const std::string bytes = "\x1b[0m" + Plain(100);
    for (int signalNumber : {SIGHUP, SIGTERM, SIGQUIT}) {
        TemporaryFolder folder;
        ASSERT_EQ(mkfifo((folder / "LONG.ANS").c_str(), 0600), 0);
        auto signal = [&](pid_t child) {
            int fd = open((folder / "LONG.ANS").c_str(), O_WRONLY);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
            AwaitWait(child, fd);
            kill(child, signalNumber);
            // Here the close comes straight after the signal: the end of file lets the surviving
            // run finish. KillUnlessItEnds is not called, because the child is meant to go on.
            close(fd);
        };
        // An ignored signal stays ignored across fork and exec, while a handler would be reset.
        // The test process ignores it too, until the default is restored right after the run.
        std::signal(signalNumber, SIG_IGN);  // handed on through exec
        RunResult run = RunKelvoran({{"LONG.ANS"}, folder.path, ConsoleKind::Terminal, signal});
        std::signal(signalNumber, SIG_DFL);
        EXPECT_EQ(run.status, 0) << signalNumber;
        EXPECT_EQ(run.console, colourBanner + ColourHeader("LONG.ANS", "LONG.avt") + Marks(1) + completion + "\x1b[39m")
            << signalNumber;
        EXPECT_EQ(ReadFile(folder / "LONG.avt"), ConvertBytes(bytes).output) << signalNumber;
    }
}

// On a terminal, names are shown as ls shows them; elsewhere as typed.
TEST(Program, NamesCannotControlTheTerminal) {
    // Holds seven control characters: ESC twice, BEL, 01, 1F, 7F and a tab. On a terminal each
    // becomes one question mark, while the space and the ß stay, so a filter that replaced bytes
    // beyond ASCII would fail here.
    const std::string stem = "evil\x1b]0;PWNED\a\x1b[2J\x01\x1f\x7f \u00df\t";
    const std::string shownStem = "evil?]0;PWNED??[2J??? \u00df?";
    TemporaryFolder folder;
    WriteFile(folder / (stem + ".ans"), fixture);
    RunResult onTerminal = RunKelvoran({{stem + ".ans"}, folder.path, ConsoleKind::Terminal});
    EXPECT_EQ(onTerminal.status, 0);
    EXPECT_EQ(onTerminal.console, colourBanner + ColourHeader(shownStem + ".ans", shownStem + ".avt") +
                                      Marks(fixtureMarks) + completion + "\x1b[39m");
    // Gives a second destination name so that this run does not overwrite the first one's file and
    // both can be checked below.
    RunResult onPipe = RunKelvoran({{stem + ".ans", stem + "2.avt"}, folder.path});
    EXPECT_EQ(onPipe.status, 0);
    EXPECT_EQ(onPipe.console, banner + Header(stem + ".ans", stem + "2.avt") + Marks(fixtureMarks) + completion);
    // The replacement is for display only: the files carry the raw names.
    EXPECT_EQ(ReadFile(folder / (stem + ".avt")), fixtureConverted);
    EXPECT_EQ(ReadFile(folder / (stem + "2.avt")), fixtureConverted);

    for (ConsoleKind kind : {ConsoleKind::Terminal, ConsoleKind::Pipe}) {
        RunOptions view{{stem + ".none"}, folder.path, kind};
        // Runs the viewer in place of the converter. The file does not exist, so its name comes
        // back in an error message, which must follow the same rule.
        view.binary = KELVORAN_VIEW_BINARY;
        RunResult viewed = RunKelvoran(view);
        EXPECT_EQ(viewed.status, 1);
        EXPECT_EQ(viewed.console, "kelvoran-view: " + (kind == ConsoleKind::Terminal ? shownStem : stem) +
                                      ".none: No such file or directory\n");
    }
}

// The destination is emptied only after it was found not to be the source;
// a truncation that fails is fatal where the destination is created. A sealed
// memory file cannot shrink; it is reached through the test's descriptor.
TEST(Program, FailedTruncationIsFatalAtTheCreateLocation) {
    TemporaryFolder folder;
    WriteFile(folder / "PIC.ANS", fixture);
    // Without MFD_ALLOW_SEALING the seal below would be refused.
    int sealed = memfd_create("kelvoran-test", MFD_ALLOW_SEALING);
    ASSERT_GE(sealed, 0);
    ASSERT_EQ(write(sealed, "kept", 4), 4);
    ASSERT_EQ(fcntl(sealed, F_ADD_SEALS, F_SEAL_SHRINK), 0);
    // Uses the test's own pid, because /proc/self would mean the converter once the converter
    // follows the link. The descriptor must stay open until the run is over.
    std::string path = "/proc/" + std::to_string(getpid()) + "/fd/" + std::to_string(sealed);
    symlink(path.c_str(), (folder / "OUT.AVT").c_str());
    RunResult run = RunKelvoran({{"PIC.ANS", "OUT.AVT"}, folder.path});
    EXPECT_EQ(run.status, 5);
    // The header without marks shows that the run stopped before it converted anything.
    EXPECT_EQ(run.console, banner + Header("PIC.ANS", "OUT.AVT"));
    EXPECT_EQ(run.output, "Runtime error 005 at 0001:00C2.\r\n");
    char kept[8] = {};
    // The buffer is larger than the content and filled with zeros: a file that had grown would
    // return more than 4, and the string below ends where the bytes do.
    EXPECT_EQ(pread(sealed, kept, sizeof kept, 0), 4);
    EXPECT_EQ(std::string(kept), "kept");
    close(sealed);
}

}  // namespace
