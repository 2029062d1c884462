// Both programs read sources in every format: by the name's extension, or
// in the one --from names.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "program_runner.h"

namespace {

RunResult RunBinary(const std::vector<std::string>& words, const std::string& folder, const char* binary) {
    RunOptions options{words, folder};
    options.binary = binary;
    return RunKelvoran(options);
}

RunResult View(const std::vector<std::string>& words, const std::string& folder) {
    return RunBinary(words, folder, KELVORAN_VIEW_BINARY);
}

RunResult Convert(const std::vector<std::string>& words, const std::string& folder) {
    return RunBinary(words, folder, KELVORAN_BINARY);
}

// A small screen in each format, and the same screen written as ANSI by hand.
struct FormatSample {
    const char* extension;
    const char* format;
    std::string art;
    std::string ansi;
};

// clang-format off
const std::vector<FormatSample> samples = {
    {"avt", "avt", "\x16\x01\x1fHi\x19-\x05\r\n\x16\x01\x4e!", "\x1b[1;37;44mHi-----\r\n\x1b[0;1;33;41m!"},
    {"utf8ans", "utf8ans", "\xe2\x96\x88\x1b[31m\xe2\x98\xba\xc3\xa9\r\n\xe2\x94\x80", "\xdb\x1b[31m\x01\x82\r\n\xc4"},
    {"pcb", "pcb", "@X1FHi@X4E!\r\n@X07@USER@ @X1E@POS:20@X", "\x1b[1;37;44mHi\x1b[0;1;33;41m!\r\n\x1b[0m@USER@ \x1b[1;33;44m\r\x1b[19CX"},
    {"pipe", "pipe", "|15|17Hi|04|16 red\r\n|07a|b", "\x1b[1;37;44mHi\x1b[0;31m red\r\n\x1b[0ma|b"},
    {"asc", "ctrla", "\x01h\x01r\x01" "4Hi\x01n\r\n\x01" "a!", "\x1b[1;31;44mHi\x1b[0m\r\n\x01!"},
};
// clang-format on

TEST(SourceFormats, TheViewerReadsEachFormatByItsExtension) {
    TemporaryFolder folder;
    for (const FormatSample& sample : samples) {
        std::string art = std::string("art.") + sample.extension;
        WriteFile(folder / art, sample.art);
        WriteFile(folder / "hand.ans", sample.ansi);
        RunResult read = View({"--compare", art, "hand.ans"}, folder.path);
        EXPECT_EQ(read.status, 0) << sample.extension << ": " << read.output;
        EXPECT_EQ(read.output, "same\n") << sample.extension;
        // Read as ANSI, the codes would be text: the extension is what reads them.
        RunResult asAnsi = View({"--from=ans", "--compare", art, "hand.ans"}, folder.path);
        EXPECT_EQ(asAnsi.status, 1) << sample.extension;
    }
}

TEST(SourceFormats, FromReadsEveryFileInTheFormatWhateverItsName) {
    TemporaryFolder folder;
    for (const FormatSample& sample : samples) {
        std::string art = std::string("art.") + sample.extension;
        WriteFile(folder / art, sample.art);
        WriteFile(folder / "art.txt", sample.art);
        RunResult byName = View({"--ansi", art}, folder.path);
        RunResult byFrom = View({"--ansi", "--from", sample.format, "art.txt"}, folder.path);
        EXPECT_EQ(byFrom.status, 0) << sample.format << ": " << byFrom.console;
        EXPECT_EQ(byFrom.output, byName.output) << sample.format;
        // Without --from the name says ANSI.
        EXPECT_NE(View({"--ansi", "art.txt"}, folder.path).output, byName.output) << sample.format;
    }
}

// The converter reads the source in its format in every form, and its AVATAR
// file draws the source's page, whichever engine was asked for.
TEST(SourceFormats, TheConverterReadsEachFormat) {
    for (const FormatSample& sample : samples) {
        if (std::string(sample.format) == "avt") continue;  // its conversion would be itself
        for (std::vector<std::string> engine : {std::vector<std::string>{}, std::vector<std::string>{"-s"}}) {
            TemporaryFolder folder;
            ASSERT_EQ(mkdir((folder / "out").c_str(), 0755), 0);
            std::string art = std::string("art.") + sample.extension;
            WriteFile(folder / art, sample.art);
            WriteFile(folder / "plain.txt", sample.art);
            std::vector<std::string> classic = engine;
            classic.push_back(art);
            EXPECT_EQ(Convert(classic, folder.path).status, 0) << sample.format;
            std::vector<std::string> filter = engine;
            filter.insert(filter.end(), {"--from=" + std::string(sample.format), "plain.txt", "piped.avt"});
            EXPECT_EQ(Convert(filter, folder.path).status, 0) << sample.format;
            std::vector<std::string> batch = engine;
            batch.insert(batch.end(), {"-q", "-t", "out", art});
            EXPECT_EQ(Convert(batch, folder.path).status, 0) << sample.format;
            for (const char* converted : {"art.avt", "piped.avt", "out/art.avt"}) {
                RunResult same = View({"--compare", art, converted}, folder.path);
                EXPECT_EQ(same.output, "same\n") << sample.format << " " << converted;
            }
        }
    }
}

// Every format read converts into every format written, each drawing the
// source's page: the pairs of `kelvoran --from=... --to=...`.
TEST(SourceFormats, EveryPairConverts) {
    std::string everyFormat = "--to=avt,ans,utf8ans,pcb,pipe,ctrla";
    for (const FormatSample& sample : samples) {
        TemporaryFolder folder;
        ASSERT_EQ(mkdir((folder / "out").c_str(), 0755), 0);
        WriteFile(folder / "art.src", sample.art);
        RunResult run = Convert({"-q", "--from", sample.format, everyFormat, "-t", "out", "art.src"}, folder.path);
        ASSERT_EQ(run.status, 0) << sample.format << ": " << run.console;
        for (const char* written : {"art.avt", "art.ans", "art.utf8ans", "art.pcb", "art.pipe", "art.asc"}) {
            WriteFile(folder / (std::string("source.") + sample.extension), sample.art);
            RunResult compared = View(
                {"--compare", std::string("source.") + sample.extension, std::string("out/") + written}, folder.path);
            // PCBoard has no text @: the pcb writer writes one as a blank, so a
            // board's macro read as text loses its @s there.
            bool atsLost = std::string(sample.format) == "pcb" && std::string(written) == "art.pcb";
            EXPECT_EQ(compared.output, atsLost ? "2 cells differ, in row 2\nrow 2, column 1: '@' 07 | ' ' 07\n"
                                                 "row 2, column 6: '@' 07 | ' ' 07\n"
                                               : "same\n")
                << sample.format << " to " << written;
        }
    }
}

TEST(SourceFormats, AFormatNoOneWritesIsAUsageError) {
    TemporaryFolder folder;
    WriteFile(folder / "art.ans", "AB");
    const std::string formats = "(avt, ans, utf8ans, pcb, pipe, ctrla)";
    RunResult view = View({"--from=bin", "art.ans"}, folder.path);
    EXPECT_EQ(view.status, 2);
    EXPECT_EQ(view.console,
              "kelvoran-view: invalid argument 'bin' for '--from' " + formats + "\nTry 'kelvoran-view --help'.\n");
    RunResult convert = Convert({"--from=PCB", "art.ans"}, folder.path);
    EXPECT_EQ(convert.status, 2);
    EXPECT_EQ(convert.console,
              "kelvoran: invalid argument 'PCB' for '--from' " + formats + "\nTry 'kelvoran --help'.\n");
    EXPECT_EQ(FolderEntries(folder.path), std::vector<std::string>{"art.ans"});
}

}  // namespace
