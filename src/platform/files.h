#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A thin layer over the Linux file calls. Every operation returns 0 or the
// errno of the failed call; the caller decides what a failure means.

struct SourceFile {
    int fd = -1;
};

struct DestinationFile {
    int fd = -1;
};

// A directory counts as a file that cannot be opened (EISDIR).
int OpenSource(const std::string& name, SourceFile& file);
// Reads at most capacity bytes; count is 0 at the end of the file.
int ReadSource(SourceFile& file, std::uint8_t* buffer, std::size_t capacity, std::size_t& count);
// regular is false for a pipe, a FIFO, a terminal or a device; size is then 0.
int SourceFileSize(SourceFile& file, bool& regular, std::uint64_t& size);
// Reads from offset without moving the file position, until capacity bytes
// or the end of the file; count may then be short.
int ReadSourceAt(SourceFile& file, std::uint64_t offset, std::uint8_t* buffer, std::size_t capacity,
                 std::size_t& count);
int CloseSource(SourceFile& file);

// Creates or truncates, with mode 0666 less the umask.
int CreateDestination(const std::string& name, DestinationFile& file);
// Writes everything, retrying short writes; a write that stores nothing is a full disk.
int WriteDestination(DestinationFile& file, const std::uint8_t* data, std::size_t size);
int CloseDestination(DestinationFile& file);

// Writes everything to the descriptor, retrying short and interrupted writes;
// a write that stores nothing counts as a full disk (ENOSPC).
int WriteAllBytes(int fd, const void* data, std::size_t size);

// True when both names exist and denote one file (same device and inode).
bool SameExistingFile(const std::string& first, const std::string& second);
