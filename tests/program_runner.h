#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// How the converter's standard error is connected.
enum class ConsoleKind {
    Pipe,        // a pipe the test reads
    Terminal,    // a pseudo-terminal in raw mode, so its bytes arrive unchanged
    Closed,      // descriptor 2 closed before the program starts
    ClosedPipe,  // a pipe whose reading end is already closed
};

struct RunResult {
    int status = -1;  // exit status, or -1 when ended by a signal
    int signal = 0;   // the signal that ended it, or 0
    std::string console;
    std::string output;      // standard output
    long peakMemoryKiB = 0;  // the child's peak resident memory
};

struct RunOptions {
    std::vector<std::string> arguments;
    std::string folder;  // working directory of the run
    ConsoleKind console = ConsoleKind::Pipe;
    // Called with the child's pid while it runs; the run's output is still read.
    std::function<void(pid_t)> whileRunning = {};
    long fileSizeLimit = -1;    // RLIMIT_FSIZE of the run in bytes, when not -1
    long memoryLimit = -1;      // RLIMIT_AS of the run in bytes ("ulimit -v"), when not -1
    std::string binary = {};    // another program than the converter, when not empty
    std::string input = {};     // a file opened as standard input (from the folder), when not empty
    bool unprivileged = false;  // run as nobody when the test runs as root, so that modes bind
    // Standard output: a pipe the test reads, closed (">&-"), or a file of
    // the folder opened for appending (">> NAME").
    bool outputClosed = false;
    bool inputClosed = false;  // "<&-"
    std::string appendOutputTo = {};
};

// The user and group an unprivileged run has.
inline constexpr unsigned unprivilegedUser = 65534;

RunResult RunKelvoran(const RunOptions& options);

// For a child between fork and exec: it is killed when the test that started
// it ends, so that a run that never ends (a planted fault, say) cannot go on
// filling the disk after its test has been stopped.
void EndWithParent(pid_t parent);

// A fresh empty folder, removed with everything in it when the object dies.
struct TemporaryFolder {
    std::string path;
    TemporaryFolder();
    ~TemporaryFolder();
    std::string operator/(const std::string& name) const { return path + "/" + name; }
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);
// The names in a folder, sorted: what a run left there, temporary files too.
std::vector<std::string> FolderEntries(const std::string& path);
// The size of the largest regular file the converter's process has open, 0
// when there is none or the process does not run the converter yet: how far
// a run has written a destination that has no name yet.
std::uintmax_t LargestFileOpenBy(pid_t process);
