/*
 * Translates the errno of a failed file call into a PC error number and formats the line that
 * reports it. RuntimeErrorReport prints the number it is given without mapping it, so an errno has
 * to pass through ErrorNumber first.
 */
#include "platform/error_numbers.h"

#include <cerrno>
#include <cstdio>

// The operation matters only for EIO; an errno without a case passes through unchanged, so EINVAL
// comes out as 22.
int ErrorNumber(int errnoValue, FileOperation operation) {
    switch (errnoValue) {
        case ENOENT: return 2;  // file not found
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP: return 3;  // path not found
        case EMFILE:
        case ENFILE: return 4;  // too many open files
        case EACCES:
        case EPERM:
        case EISDIR:
        case ETXTBSY:
        case EBUSY: return 5;  // access denied
        case EBADF: return 6;  // invalid handle
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return 101;  // disk full
        case EROFS: return 150;  // disk write-protected
        case ENXIO:
        case ENODEV:
        case ENOMEDIUM: return 152;  // drive not ready
        case EIO: return operation == FileOperation::Read ? 161 : 160;
        default: return errnoValue;
    }
}

const char* CodeLocation(FileOperation operation) {
    switch (operation) {
        case FileOperation::Create: return "0001:00C2";
        case FileOperation::Read: return "0001:0177";
        case FileOperation::Write: return "0001:0205";
        case FileOperation::Close: return "0001:02A1";
    }
    return "0001:0000";
}

std::string RuntimeErrorReport(int errorNumber, FileOperation operation) {
    char report[64];
    // Error 2 on Create gives "Runtime error 002 at 0001:00C2.", the number padded to three
    // digits.
    std::snprintf(report, sizeof report, "Runtime error %03d at %s.\r\n", errorNumber, CodeLocation(operation));
    return report;
}
