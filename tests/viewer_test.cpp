// kelvoran-view reads a source as kelvoran does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_runner.h"

namespace {

RunResult View(const std::vector<std::string>& names, const std::string& folder) {
    RunOptions options{names, folder};
    options.binary = KELVORAN_VIEW_BINARY;
    return RunKelvoran(options);
}

std::string Record() {
    std::string record = "SAUCE00" + std::string(121, 'T');
    record[104] = 0;  // no comment lines
    return record;
}

// The text ends at the record, with or without a 0x1A before it, and at a
// 0x1A outside a code: the viewer draws what the converter converts.
TEST(Viewer, DrawsTheTextWithoutItsRecordOrWhatFollowsAnEndOfText) {
    TemporaryFolder folder;
    WriteFile(folder / "plain.ans", "AB");
    RunResult plain = View({"plain.ans"}, folder.path);
    ASSERT_EQ(plain.status, 0);
    ASSERT_NE(plain.output.find("AB"), std::string::npos);
    // clang-format off
    const std::vector<std::string> sources = {
        "AB" + Record(),
        "AB\x1a" + Record(),
        "AB\x1a" "COMNT" + std::string(64, 'C') + [] { std::string r = Record(); r[104] = 1; return r; }(),
        "AB\x1a" "CD",
    };
    // clang-format on
    for (const std::string& source : sources) {
        WriteFile(folder / "art.ans", source);
        RunResult viewed = View({"art.ans"}, folder.path);
        EXPECT_EQ(viewed.status, 0);
        EXPECT_EQ(viewed.output, plain.output) << source.substr(0, 12);
        EXPECT_EQ(viewed.console, "");
    }
}

// An endless source, or art that goes on below the page, ends once the art is
// past the page: a message, nothing drawn, status 1, and the other files shown.
TEST(Viewer, ArtPastThePageIsRefused) {
    TemporaryFolder folder;
    WriteFile(folder / "tall.ans", std::string(10000, '\n') + "below");
    WriteFile(folder / "fits.ans", std::string(9999, '\n') + "last row");
    RunResult fits = View({"fits.ans"}, folder.path);
    EXPECT_EQ(fits.status, 0);
    EXPECT_NE(fits.output.find("last row"), std::string::npos);
    for (const std::string& name : {std::string("/dev/zero"), folder / "tall.ans"}) {
        RunResult viewed = View({name, folder / "fits.ans"}, folder.path);
        EXPECT_EQ(viewed.status, 1) << name;
        EXPECT_EQ(viewed.console, "kelvoran-view: " + name + ": art too tall for the page\n");
        EXPECT_EQ(viewed.output, fits.output) << name;
    }
}

}  // namespace
