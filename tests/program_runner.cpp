/*
 * Runs the program under test in a child process and gives tests helpers for temporary folders and
 * files. RunKelvoran opens the pipes or terminal before the fork; the child turns the options into
 * descriptors, limits and a user, then execs. The parent first closes its copies of the write
 * ends, or its reading would not end, then gathers both streams until they close, and only then
 * reaps the child.
 */
#include "program_runner.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <thread>

namespace {

// Reads both descriptors until each reports its end (EOF, or EIO on a terminal).
void ReadUntilClosed(int consoleFd, int outputFd, RunResult& result) {
    // Both streams are read in one loop, since a program blocked on one full pipe would never
    // close the other. The descriptors are closed here; -1 marks one that is absent or done, which
    // poll passes over.
    std::string* targets[2] = {&result.console, &result.output};
    pollfd fds[2] = {{consoleFd, POLLIN, 0}, {outputFd, POLLIN, 0}};
    int open = (consoleFd >= 0) + (outputFd >= 0);
    while (open > 0) {
        if (poll(fds, 2, -1) < 0 && errno == EINTR) continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[65536];
            ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                targets[i]->append(buffer, static_cast<std::size_t>(got));
                continue;
            }
            if (got < 0 && errno == EINTR) continue;
            close(fds[i].fd);
            fds[i].fd = -1;
            --open;
        }
    }
}

}  // namespace

// The caller must take parent's id before the fork: if the parent has already ended, no signal
// will come, and getppid no longer matches.
void EndWithParent(pid_t parent) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(125);  // the test ended before the call
}

// A child that fails before the program starts ends with a status of its own: 123 for the change
// of user, 124 for an input or output file, 125 for a parent already gone, 126 for the folder, 127
// for the exec.
RunResult RunKelvoran(const RunOptions& options) {
    int consolePipe[2] = {-1, -1};
    int outputPipe[2];
    int terminalMaster = -1, terminalSlave = -1;
    if (pipe(outputPipe) != 0) std::abort();
    if (options.console == ConsoleKind::Terminal) {
        if (openpty(&terminalMaster, &terminalSlave, nullptr, nullptr, nullptr) != 0) std::abort();
        termios raw;
        tcgetattr(terminalSlave, &raw);
        // Without raw mode the terminal would turn each \n into \r\n, and the console text would
        // differ from what was written.
        cfmakeraw(&raw);
        tcsetattr(terminalSlave, TCSANOW, &raw);
    } else if (options.console != ConsoleKind::Closed) {
        if (pipe(consolePipe) != 0) std::abort();
    }
    if (options.console == ConsoleKind::ClosedPipe) {
        // Closed before the fork, so no read end is left and the child's writes to descriptor 2
        // meet a broken pipe.
        close(consolePipe[0]);
        consolePipe[0] = -1;
    }

    const pid_t parent = getpid();
    pid_t child = fork();
    if (child == 0) {
        EndWithParent(parent);
        if (!options.folder.empty() && chdir(options.folder.c_str()) != 0) _exit(126);
        // A test's own signal settings are not handed on, and SIGQUIT leaves no core.
        for (int signalNumber : {SIGPIPE, SIGIO}) std::signal(signalNumber, SIG_DFL);
        rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        if (options.fileSizeLimit >= 0) {
            rlimit limit{static_cast<rlim_t>(options.fileSizeLimit), static_cast<rlim_t>(options.fileSizeLimit)};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        if (options.memoryLimit >= 0) {
            rlimit limit{static_cast<rlim_t>(options.memoryLimit), static_cast<rlim_t>(options.memoryLimit)};
            setrlimit(RLIMIT_AS, &limit);
        }
        // The groups go before the user id, since after setuid the process may no longer change
        // them. The files below are then opened as that user.
        if (options.unprivileged && getuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(unprivilegedUser) != 0 || setuid(unprivilegedUser) != 0))
            _exit(123);
        if (options.inputClosed) close(0);
        if (!options.input.empty()) {
            int input = open(options.input.c_str(), O_RDONLY);
            if (input < 0) _exit(124);
            dup2(input, 0);
        }
        if (options.outputClosed) {
            close(1);
        } else if (!options.appendOutputTo.empty()) {
            int output = open(options.appendOutputTo.c_str(), O_WRONLY | O_APPEND);
            if (output < 0) _exit(124);
            dup2(output, 1);
        } else {
            dup2(outputPipe[1], 1);
        }
        if (options.console == ConsoleKind::Terminal)
            dup2(terminalSlave, 2);
        else if (options.console == ConsoleKind::Closed)
            close(2);
        else
            dup2(consolePipe[1], 2);
        std::vector<char*> argv;
        std::string binary = options.binary.empty() ? KELVORAN_BINARY : options.binary;
        argv.push_back(binary.data());
        std::vector<std::string> arguments = options.arguments;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        // Otherwise the program would hold its own copies of the pipe ends, and a stream it closed
        // early would still look open to the reader.
        for (int fd = 3; fd < 256; ++fd) close(fd);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    close(outputPipe[1]);
    if (consolePipe[1] >= 0) close(consolePipe[1]);
    if (terminalSlave >= 0) close(terminalSlave);

    RunResult result;
    std::thread watcher;
    if (options.whileRunning) watcher = std::thread(options.whileRunning, child);
    ReadUntilClosed(terminalMaster >= 0 ? terminalMaster : consolePipe[0], outputPipe[0], result);
    // Joined before wait4: until the child is reaped its id cannot pass to another process, so
    // whileRunning can rely on it.
    if (watcher.joinable()) watcher.join();
    int status = 0;
    rusage usage{};
    while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    result.peakMemoryKiB = usage.ru_maxrss;
    // -1 when a signal ended the program; signal then holds its number and is 0 otherwise.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return result;
}

TemporaryFolder::TemporaryFolder() {
    // A writable array, because mkdtemp puts the chosen name in place of the X's.
    char pattern[] = "/tmp/kelvoran-test-XXXXXX";
    path = mkdtemp(pattern);
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

bool FileExists(const std::string& path) {
    // lstat does not follow links, so a link whose target is gone still counts as existing.
    struct stat status;
    return lstat(path.c_str(), &status) == 0;
}

std::vector<std::string> FolderEntries(const std::string& path) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

std::uintmax_t LargestFileOpenBy(pid_t process) {
    std::uintmax_t largest = 0;
    // Before its exec the child is a copy of the test, with the test's files.
    std::ifstream comm("/proc/" + std::to_string(process) + "/comm");
    std::string name;
    if (!std::getline(comm, name) || name != "kelvoran") return 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(process) + "/fd", error)) {
        // The standard streams are the test's, whatever they lead to.
        if (std::stoi(entry.path().filename().string()) <= 2) continue;
        // A descriptor may be closed between the listing and this look at it; error is then set
        // and the entry is left out.
        std::uintmax_t size = entry.is_regular_file(error) ? entry.file_size(error) : 0;
        if (!error && size > largest) largest = size;
    }
    return largest;
}
