/*
 * Checks the table that turns an errno value into a runtime error number, and the report line
 * built from such a number. The file operation matters to both: it decides which number EIO gets,
 * and it picks the address printed in the report.
 */
#include "platform/error_numbers.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

namespace {

TEST(ErrorNumbers, EveryErrnoHasItsPcNumber) {
    struct NumberCase {
        int errnoValue;
        FileOperation operation;
        int number;
    };
    // EIO is the one errno listed under several operations: a read gives 161, while a write, close
    // or create gives 160. EXDEV has no number of its own here and comes back unchanged.
    const std::vector<NumberCase> cases = {
        {ENOENT, FileOperation::Create, 2},       {ENOTDIR, FileOperation::Create, 3},
        {ENAMETOOLONG, FileOperation::Create, 3}, {ELOOP, FileOperation::Create, 3},
        {EMFILE, FileOperation::Create, 4},       {ENFILE, FileOperation::Create, 4},
        {EACCES, FileOperation::Create, 5},       {EPERM, FileOperation::Create, 5},
        {EISDIR, FileOperation::Create, 5},       {ETXTBSY, FileOperation::Create, 5},
        {EBUSY, FileOperation::Create, 5},        {EBADF, FileOperation::Close, 6},
        {ENOSPC, FileOperation::Write, 101},      {EDQUOT, FileOperation::Write, 101},
        {EFBIG, FileOperation::Write, 101},       {EROFS, FileOperation::Create, 150},
        {ENXIO, FileOperation::Create, 152},      {ENODEV, FileOperation::Create, 152},
        {ENOMEDIUM, FileOperation::Read, 152},    {EIO, FileOperation::Read, 161},
        {EIO, FileOperation::Write, 160},         {EIO, FileOperation::Close, 160},
        {EIO, FileOperation::Create, 160},        {EXDEV, FileOperation::Create, EXDEV},
    };
    for (const NumberCase& c : cases) EXPECT_EQ(ErrorNumber(c.errnoValue, c.operation), c.number) << c.errnoValue;
}

TEST(ErrorNumbers, ReportNamesTheNumberInThreeDigitsAndTheOperationsPlace) {
    // Short numbers are padded with zeros, 2 to 002, and the line ends in CR LF.
    EXPECT_EQ(RuntimeErrorReport(2, FileOperation::Create), "Runtime error 002 at 0001:00C2.\r\n");
    EXPECT_EQ(RuntimeErrorReport(161, FileOperation::Read), "Runtime error 161 at 0001:0177.\r\n");
    EXPECT_EQ(RuntimeErrorReport(101, FileOperation::Write), "Runtime error 101 at 0001:0205.\r\n");
    EXPECT_EQ(RuntimeErrorReport(6, FileOperation::Close), "Runtime error 006 at 0001:02A1.\r\n");
}

}  // namespace
