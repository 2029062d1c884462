// A source without end, through the built program: a device that never runs
// dry still gets converted, so a file-size limit and Ctrl-C both reach it.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "program_runner.h"

namespace {

std::string RepeatCodes(char byte, std::size_t size) {
    std::string codes;
    while (codes.size() < size) codes += std::string{'\x19', byte, '\xff'};
    return codes.substr(0, size);
}

TEST(EndlessRun, FileSizeLimitStopsIt) {
    TemporaryFolder folder;
    RunOptions options{{"/dev/./zero", "ZERO.AVT"}, folder.path};
    options.fileSizeLimit = 100000;
    RunResult run = RunKelvoran(options);
    EXPECT_EQ(run.status, 101);
    EXPECT_EQ(run.output.substr(0, 18), "Runtime error 101 ");
    EXPECT_TRUE(ReadFile(folder / "ZERO.AVT") == RepeatCodes('\0', 100000));
    EXPECT_NE(run.console.find("\u2592"), std::string::npos);
}

TEST(EndlessRun, CtrlCStopsIt) {
    TemporaryFolder folder;
    RunOptions options{{"/dev/./zero", "ZERO.AVT"}, folder.path};
    // Should Ctrl-C not end it, the file-size limit does, with another status.
    options.fileSizeLimit = 256 << 20;
    options.whileRunning = [&folder](pid_t child) {
        std::error_code error;
        for (int tries = 0; tries < 2000; ++tries) {
            auto size = std::filesystem::file_size(folder / "ZERO.AVT", error);
            if (!error && size > 0) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        kill(child, SIGINT);
    };
    RunResult run = RunKelvoran(options);
    EXPECT_EQ(run.status, 255);
    ASSERT_GE(run.console.size(), 4u);
    EXPECT_EQ(run.console.substr(run.console.size() - 4), "^C\r\n");
    EXPECT_NE(run.console.find("\u2592"), std::string::npos);
    // What reached the file is whole repeat codes as far as it goes.
    std::string written = ReadFile(folder / "ZERO.AVT");
    EXPECT_GT(written.size(), 0u);
    EXPECT_TRUE(written == RepeatCodes('\0', written.size()));
}

}  // namespace
