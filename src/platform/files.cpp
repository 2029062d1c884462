#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

int OpenSource(const std::string& name, SourceFile& file) {
    int fd;
    do {
        fd = open(name.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return errno;
    struct stat status;
    if (fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
        close(fd);
        return EISDIR;
    }
    file.fd = fd;
    return 0;
}

int ReadSource(SourceFile& file, std::uint8_t* buffer, std::size_t capacity, std::size_t& count) {
    ssize_t got;
    do {
        got = read(file.fd, buffer, capacity);
    } while (got < 0 && errno == EINTR);
    if (got < 0) return errno;
    count = static_cast<std::size_t>(got);
    return 0;
}

int SourceFileSize(SourceFile& file, bool& regular, std::uint64_t& size) {
    struct stat status;
    if (fstat(file.fd, &status) != 0) return errno;
    regular = S_ISREG(status.st_mode);
    size = regular ? static_cast<std::uint64_t>(status.st_size) : 0;
    return 0;
}

int ReadSourceAt(SourceFile& file, std::uint64_t offset, std::uint8_t* buffer, std::size_t capacity,
                 std::size_t& count) {
    count = 0;
    while (count < capacity) {
        ssize_t got = pread(file.fd, buffer + count, capacity - count, static_cast<off_t>(offset + count));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return errno;
        if (got == 0) break;
        count += static_cast<std::size_t>(got);
    }
    return 0;
}

namespace {

int CloseDescriptor(int& fd) {
    // Linux releases the descriptor even when close reports EINTR.
    int result = close(fd) == 0 || errno == EINTR ? 0 : errno;
    fd = -1;
    return result;
}

}  // namespace

int CloseSource(SourceFile& file) { return CloseDescriptor(file.fd); }

int CreateDestination(const std::string& name, DestinationFile& file) {
    int fd;
    do {
        fd = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return errno;
    file.fd = fd;
    return 0;
}

int WriteAllBytes(int fd, const void* data, std::size_t size) {
    auto bytes = static_cast<const std::uint8_t*>(data);
    while (size > 0) {
        ssize_t written = write(fd, bytes, size);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return errno;
        if (written == 0) return ENOSPC;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return 0;
}

int WriteDestination(DestinationFile& file, const std::uint8_t* data, std::size_t size) {
    return WriteAllBytes(file.fd, data, size);
}

int CloseDestination(DestinationFile& file) { return CloseDescriptor(file.fd); }

bool SameExistingFile(const std::string& first, const std::string& second) {
    struct stat a, b;
    if (stat(first.c_str(), &a) != 0 || stat(second.c_str(), &b) != 0) return false;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}
