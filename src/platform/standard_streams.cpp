/*
 * Fills closed descriptors among 0 to 2 and remembers them, so ReserveStandardStreams must run
 * before other files are opened.
 */
#include "platform/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace {

bool closedAtStart[3] = {false, false, false};

}  // namespace

void ReserveStandardStreams() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        closedAtStart[fd] = true;
        int opened = open("/dev/null", O_RDWR);
        // open takes the lowest free number, normally fd itself.
        if (opened >= 0 && opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
}

bool ClosedAtStart(int fd) { return fd >= 0 && fd <= 2 && closedAtStart[fd]; }
