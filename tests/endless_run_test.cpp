// A source without end, through the built program: a device that never runs
// dry still gets converted, so a file-size limit and Ctrl-C both reach it,
// and neither leaves a file behind.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "program_runner.h"

namespace {

// The destination never appears half written, and no temporary file stays.
TEST(EndlessRun, FileSizeLimitStopsIt) {
    TemporaryFolder folder;
    RunOptions options{{"/dev/./zero", "ZERO.AVT"}, folder.path};
    options.fileSizeLimit = 100000;
    RunResult run = RunKelvoran(options);
    EXPECT_EQ(run.status, 101);
    EXPECT_EQ(run.output.substr(0, 18), "Runtime error 101 ");
    EXPECT_TRUE(FolderEntries(folder.path).empty());
    EXPECT_NE(run.console.find("\u2592"), std::string::npos);
}

TEST(EndlessRun, CtrlCStopsIt) {
    TemporaryFolder folder;
    RunOptions options{{"/dev/./zero", "ZERO.AVT"}, folder.path};
    // Should Ctrl-C not end it, the file-size limit does, with another status.
    options.fileSizeLimit = 256 << 20;
    options.whileRunning = [](pid_t child) {
        // The run has reached its (temporary) destination.
        for (int tries = 0; tries < 2000 && LargestFileOpenBy(child) == 0; ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        kill(child, SIGINT);
    };
    RunResult run = RunKelvoran(options);
    EXPECT_EQ(run.status, 255);
    ASSERT_GE(run.console.size(), 4u);
    EXPECT_EQ(run.console.substr(run.console.size() - 4), "^C\r\n");
    EXPECT_NE(run.console.find("\u2592"), std::string::npos);
    EXPECT_TRUE(FolderEntries(folder.path).empty());
}

}  // namespace
