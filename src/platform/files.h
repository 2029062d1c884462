#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A thin layer over the Linux file calls. Every operation returns 0 or the
// errno of the failed call; the caller decides what a failure means. A call
// interrupted by a signal is resumed, except that Ctrl-C ends the wait with
// EINTR.

// What a name leads to, links followed: whether it exists, is a regular
// file, and its identity and permission bits.
struct FileStatus {
    bool regular = false;
    unsigned long long device = 0;
    unsigned long long inode = 0;
    unsigned mode = 0;  // permission bits
    unsigned owner = 0;
    unsigned group = 0;
};

struct SourceFile {
    int fd = -1;
    // What the open found, so that the size and identity are not asked for twice.
    bool statusKnown = false;
    bool regular = false;
    std::uint64_t size = 0;
    FileStatus status;
};

struct DestinationFile {
    int fd = -1;
};

// A directory counts as a file that cannot be opened (EISDIR).
int OpenSource(const std::string& name, SourceFile& file);
// Reads at most capacity bytes; count is 0 at the end of the file.
int ReadSource(SourceFile& file, std::uint8_t* buffer, std::size_t capacity, std::size_t& count);
// regular is false for a pipe, a FIFO, a terminal or a device; size is then 0.
// For a file opened by name, as the open found it.
int SourceFileSize(SourceFile& file, bool& regular, std::uint64_t& size);
// Reads from offset without moving the file position, until capacity bytes
// or the end of the file; count may then be short.
int ReadSourceAt(SourceFile& file, std::uint64_t offset, std::uint8_t* buffer, std::size_t capacity,
                 std::size_t& count);
int CloseSource(SourceFile& file);

// Opens for writing without truncating; a missing file is created with mode
// 0666 less the umask.
int OpenDestination(const std::string& name, DestinationFile& file);
// Truncates a regular file to nothing; a device or FIFO is left as it is.
int EmptyRegularFile(DestinationFile& file);
// Writes everything, retrying short writes; a write that stores nothing is a full disk.
int WriteDestination(DestinationFile& file, const std::uint8_t* data, std::size_t size);
int CloseDestination(DestinationFile& file);

// Writes everything to the descriptor, retrying short and interrupted writes;
// a write that stores nothing counts as a full disk (ENOSPC).
int WriteAllBytes(int fd, const void* data, std::size_t size);

// Returns 0 or the errno of stat (ENOENT for a missing file or a dangling link).
int StatusOfName(const std::string& name, FileStatus& status);
int StatusOfSource(const SourceFile& file, FileStatus& status);
// The name itself, a link not followed: link tells whether it is one.
int StatusOfNameItself(const std::string& name, FileStatus& status, bool& link);
int StatusOfDescriptor(int fd, FileStatus& status);
constexpr bool SameFile(const FileStatus& a, const FileStatus& b) { return a.device == b.device && a.inode == b.inode; }
// The name a chain of symbolic links ends at (the name itself when it is no
// link); a relative link is read from its own folder.
std::string FinalLinkTarget(const std::string& name);
// A hidden name in the folder of name that no run is likely to have used.
std::string TemporaryNameBeside(const std::string& name);
// A new empty file in the folder of name, under a hidden name of its own,
// with mode 0666 less the umask.
int CreateFileBeside(const std::string& name, DestinationFile& file, std::string& createdName);
// A new empty file in the folder of name that has no name at all, so that it
// vanishes by itself unless it is given one: EOPNOTSUPP where the file system
// has no such files.
int CreateUnnamedBeside(const std::string& name, DestinationFile& file);
// Gives the open unnamed file a name; EEXIST when the name is taken.
int NameUnnamedFile(DestinationFile& file, const std::string& name);
// 0 when the name could be opened for writing, as the open itself would
// judge it (the permission bits for this user, a read-only file system, a
// running program), else the errno that open would give.
int WritableAsOpened(const std::string& name);
// Gives the open file the owner, group and permission bits of status; EPERM,
// with the bits not copied, when the owner or group cannot be given.
int CopyOwnerAndMode(DestinationFile& file, const FileStatus& status);
int RenameFile(const std::string& from, const std::string& to);
void RemoveFile(const std::string& name);
int IsFolder(const std::string& name);  // 0, or ENOENT, ENOTDIR, ...
// A new folder, 0777 less the umask; 0 or the errno of mkdir.
int MakeFolder(const std::string& name);

// True when both names exist and denote one file (same device and inode).
bool SameExistingFile(const std::string& first, const std::string& second);
// True when the names are one once "." and ".." are read ("a.png" and
// "./a.png"), or both exist and denote one file: what one writes, the other
// would read.
bool LeadToOneFile(const std::string& first, const std::string& second);
// True when something, even a dangling symbolic link, has this name.
bool NameExists(const std::string& name);
