/*
 * Opens, reads, writes, inspects and names files through Linux descriptors held in SourceFile and
 * DestinationFile, reporting failure as an errno value. A new file can be made in its target's
 * folder in two ways: CreateFileBeside gives it a hidden name that RenameFile can replace, while
 * CreateUnnamedBeside leaves it for NameUnnamedFile to link. Being in one folder keeps both names
 * on one file system, which rename and linkat need. Waiting calls share Resume, so the break flag
 * from signals.h decides whether an interrupted one is tried again.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>

#include "platform/signals.h"

namespace {

// An interrupted call is resumed, unless Ctrl-C interrupted it: the wait ends
// there and the caller gets EINTR.
bool Resume(int error) { return error == EINTR && !BreakRequested(); }

// The mask drops the file type and keeps the permission bits with set-user-ID, set-group-ID and
// sticky: 0100644 becomes 0644.
FileStatus StatusOf(const struct stat& found) {
    return {S_ISREG(found.st_mode),
            static_cast<unsigned long long>(found.st_dev),
            static_cast<unsigned long long>(found.st_ino),
            static_cast<unsigned>(found.st_mode & 07777),
            static_cast<unsigned>(found.st_uid),
            static_cast<unsigned>(found.st_gid)};
}

}  // namespace

int OpenSource(const std::string& name, SourceFile& file) {
    int fd;
    do {
        fd = open(name.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && Resume(errno));
    if (fd < 0) return errno;
    struct stat status;
    // Linux opens a directory for reading without complaint, so it has to be caught here. The
    // descriptor is closed at once because file does not hold it yet.
    if (fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
        close(fd);
        return EISDIR;
    }
    // Nothing in file is set before this point, so a failed open leaves it as it was.
    file.fd = fd;
    file.statusKnown = true;
    file.status = StatusOf(status);
    file.regular = S_ISREG(status.st_mode);
    file.size = file.regular ? static_cast<std::uint64_t>(status.st_size) : 0;
    return 0;
}

// Makes one successful read at most, so a count below capacity does not mean the end; on an error
// count is left unchanged.
int ReadSource(SourceFile& file, std::uint8_t* buffer, std::size_t capacity, std::size_t& count) {
    ssize_t got;
    do {
        got = read(file.fd, buffer, capacity);
    } while (got < 0 && Resume(errno));
    if (got < 0) return errno;
    count = static_cast<std::size_t>(got);
    return 0;
}

int SourceFileSize(SourceFile& file, bool& regular, std::uint64_t& size) {
    // Only OpenSource records a status; any other descriptor is asked each time.
    if (file.statusKnown) {
        regular = file.regular;
        size = file.size;
        return 0;
    }
    struct stat status;
    if (fstat(file.fd, &status) != 0) return errno;
    regular = S_ISREG(status.st_mode);
    size = regular ? static_cast<std::uint64_t>(status.st_size) : 0;
    return 0;
}

int ReadSourceAt(SourceFile& file, std::uint64_t offset, std::uint8_t* buffer, std::size_t capacity,
                 std::size_t& count) {
    count = 0;
    // count is both progress and result. With offset 1000 and capacity 100, a read of 60 bytes
    // makes the next one ask for 40 at 1060. After an error, count still tells how much was
    // stored.
    while (count < capacity) {
        ssize_t got = pread(file.fd, buffer + count, capacity - count, static_cast<off_t>(offset + count));
        if (got < 0 && Resume(errno)) continue;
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
    // Cleared even when close fails, as the number may soon belong to another file and must not be
    // closed again.
    fd = -1;
    return result;
}

}  // namespace

int CloseSource(SourceFile& file) { return CloseDescriptor(file.fd); }

int OpenDestination(const std::string& name, DestinationFile& file) {
    int fd;
    do {
        fd = open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    } while (fd < 0 && Resume(errno));
    if (fd < 0) return errno;
    file.fd = fd;
    return 0;
}

int EmptyRegularFile(DestinationFile& file) {
    struct stat status;
    if (fstat(file.fd, &status) != 0) return errno;
    if (!S_ISREG(status.st_mode)) return 0;
    int result;
    do {
        result = ftruncate(file.fd, 0);
    } while (result != 0 && Resume(errno));
    return result == 0 ? 0 : errno;
}

int WriteAllBytes(int fd, const void* data, std::size_t size) {
    auto bytes = static_cast<const std::uint8_t*>(data);
    // The first write is tried even after a break; size 0 returns success without any write. If 4
    // of 10 bytes are stored, the next round starts 4 further on with 6 left.
    for (bool first = true; size > 0; first = false) {
        // A write cut short by Ctrl-C stores part of the bytes: the next one
        // would wait again, so the break is taken before it.
        if (!first && BreakRequested()) return EINTR;
        ssize_t written = write(fd, bytes, size);
        if (written < 0 && Resume(errno)) continue;
        if (written < 0) return errno;
        // A return of zero sets no errno, so a value is supplied; looping on would never end.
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

namespace {

// "out/a.png" gives "out", "a.png" gives "." and "/a.png" gives "/", where cutting at the slash
// would leave an empty name.
std::string FolderOf(const std::string& name) {
    std::size_t slash = name.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : name.substr(0, slash);
}

}  // namespace

int StatusOfName(const std::string& name, FileStatus& status) {
    struct stat found;
    if (stat(name.c_str(), &found) != 0) return errno;
    status = StatusOf(found);
    return 0;
}

int StatusOfNameItself(const std::string& name, FileStatus& status, bool& link) {
    struct stat found;
    if (lstat(name.c_str(), &found) != 0) return errno;
    status = StatusOf(found);
    link = S_ISLNK(found.st_mode);
    return 0;
}

int StatusOfDescriptor(int fd, FileStatus& status) {
    struct stat found;
    if (fstat(fd, &found) != 0) return errno;
    status = StatusOf(found);
    return 0;
}

int StatusOfSource(const SourceFile& file, FileStatus& status) {
    if (!file.statusKnown) return StatusOfDescriptor(file.fd, status);
    status = file.status;
    return 0;
}

std::string FinalLinkTarget(const std::string& name) {
    std::string current = name;
    // As many links as the kernel follows itself.
    for (int step = 0; step < 40; ++step) {
        char target[4096];
        ssize_t length = readlink(current.c_str(), target, sizeof target);
        // readlink fails on a name that is no link or does not exist, which ends the chain there.
        // A result that fills the buffer may be cut short, so the last whole name is kept.
        if (length < 0 || static_cast<std::size_t>(length) == sizeof target) break;
        std::string next(target, static_cast<std::size_t>(length));
        // If "out/a" links to "b", the next name is "out/b"; a target starting with a slash is
        // taken as it stands.
        current = next[0] == '/' ? next : FolderOf(current) + "/" + next;
    }
    return current;
}

std::string TemporaryNameBeside(const std::string& name) {
    // Names differ from run to run and from file to file of one run.
    static unsigned long long seed =
        static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        (static_cast<unsigned long long>(getpid()) << 32);
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    std::string candidate = FolderOf(name) + "/.kelvoran-";
    // Each letter comes from a different shift, 8 to 33. The lowest bits are skipped because in
    // such a generator they repeat after few steps.
    for (int i = 0; i < 6; ++i) candidate += "abcdefghijklmnopqrstuvwxyz0123456789"[(seed >> (8 + 5 * i)) % 36];
    return candidate;
}

int CreateFileBeside(const std::string& name, DestinationFile& file, std::string& createdName) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = TemporaryNameBeside(name);
        int fd;
        do {
            // O_EXCL makes the check and the creation one step, so an existing file is never
            // opened here. Only a taken name leads to another attempt.
            fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        } while (fd < 0 && Resume(errno));
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return errno;
        file.fd = fd;
        createdName = candidate;
        return 0;
    }
    return EEXIST;
}

int CreateUnnamedBeside(const std::string& name, DestinationFile& file) {
    int fd;
    do {
        fd = open(FolderOf(name).c_str(), O_WRONLY | O_TMPFILE | O_CLOEXEC, 0666);
    } while (fd < 0 && Resume(errno));
    // A kernel that does not know O_TMPFILE sees a folder opened for writing and answers EISDIR;
    // callers get one code for every such case.
    if (fd < 0) return errno == EISDIR || errno == EINVAL ? EOPNOTSUPP : errno;
    file.fd = fd;
    return 0;
}

int NameUnnamedFile(DestinationFile& file, const std::string& name) {
    // The descriptor itself, where the system lets its opener name it (no
    // path to look up); else through /proc, which older systems ask for.
    if (linkat(file.fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) return 0;
    // ENOENT is also the answer when the opener may not link by descriptor. Other errors, such as
    // EEXIST, are final.
    if (errno != ENOENT) return errno;
    std::string self = "/proc/self/fd/" + std::to_string(file.fd);
    // The /proc entry is itself a symbolic link, so it must be followed to reach the open file.
    return linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

int WritableAsOpened(const std::string& name) {
    // AT_EACCESS checks the effective user and group, as open does; the default would use the real
    // ones.
    return faccessat(AT_FDCWD, name.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

int CopyOwnerAndMode(DestinationFile& file, const FileStatus& status) {
    FileStatus made;
    if (int error = StatusOfDescriptor(file.fd, made)) return error;
    // A change of owner is asked for only where one is needed: a user may
    // give a file only to themselves and to their own groups.
    if ((made.owner != status.owner || made.group != status.group) && fchown(file.fd, status.owner, status.group) != 0)
        return EPERM;
    // The bits come after, as a change of owner clears set-user-ID (which a
    // new file does not have).
    if (made.mode == status.mode) return 0;
    // fchmod is not subject to the umask: a file made as 0644 can get 0755 here.
    return fchmod(file.fd, static_cast<mode_t>(status.mode)) == 0 ? 0 : errno;
}

// An existing target is replaced in one step, so its name always leads to either the old file or
// the new one.
int RenameFile(const std::string& from, const std::string& to) {
    return rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

void RemoveFile(const std::string& name) { unlink(name.c_str()); }

int IsFolder(const std::string& name) {
    struct stat found;
    if (stat(name.c_str(), &found) != 0) return errno;
    return S_ISDIR(found.st_mode) ? 0 : ENOTDIR;
}

int MakeFolder(const std::string& name) { return mkdir(name.c_str(), 0777) == 0 ? 0 : errno; }

bool SameExistingFile(const std::string& first, const std::string& second) {
    FileStatus a, b;
    return StatusOfName(first, a) == 0 && StatusOfName(second, b) == 0 && SameFile(a, b);
}

bool LeadToOneFile(const std::string& first, const std::string& second) {
    // The text comparison also covers names that do not exist yet; the second test finds hard and
    // symbolic links between existing files.
    return std::filesystem::path(first).lexically_normal() == std::filesystem::path(second).lexically_normal() ||
           SameExistingFile(first, second);
}

bool NameExists(const std::string& name) {
    struct stat status;
    // Any lstat failure counts as absent, not just a missing name.
    return lstat(name.c_str(), &status) == 0;
}
