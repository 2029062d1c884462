#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/destination.h"
#include "platform/file_failure.h"

// Threads that write, make and name a run's new files while the run goes on
// with the next ones: making and naming a small file costs the file system
// more than reading and drawing its source, and several at a time take
// little longer than one. A new file is handed over either whole (everything
// it holds is in memory) or with what writes it, which then runs on a
// writer's thread; files are told back in the order handed over. The threads
// take no signal: Ctrl-C and the termination signals reach the run's own
// thread, and a file not named when the run ends vanishes, having no name.

// What writes a new file's content, on whichever thread makes the file. It
// writes through the destination, which holds what it can; a failure ends
// the file.
struct FileContent {
    FileFailure (*write)(void* context, Destination& destination) = nullptr;  // null: all is held already
    void* context = nullptr;
    // Contents of one lane are written by the same threads, so that what a
    // thread keeps for writing one kind is not kept by all of them.
    std::size_t lane = 0;
};

struct HandedOverFile {
    Destination destination;
    FileContent content{};
    FileFailure failure{};
    bool taken = false;  // a thread is on it
    bool done = false;
    // What is left is done by the run's own thread: the file system has no
    // nameless files (the fallback's hidden name is removed on a signal), or
    // the name was taken meanwhile (a replacement holds the signals).
    bool leftToCaller = false;
    // The content was not all written: a file outgrew what is held where no
    // nameless file can be made. The run's thread writes it again.
    bool rewrite = false;
};

struct FileWriters {
    std::mutex lock;
    std::condition_variable handedOver;  // a file, or the end of the run
    std::condition_variable finished;
    std::deque<HandedOverFile> files;  // not yet told back, oldest first
    std::size_t notTaken = 0;          // files no thread is on yet
    bool ending = false;
    std::size_t lanes = 1;
    std::vector<std::thread> threads;
};

// False when no thread could be started: the files are then written as
// they are finished.
bool StartFileWriters(FileWriters& writers, std::size_t lanes = 1);
// Takes the destination over, finished or with what writes it; what is left
// of it is done with.
void HandOver(FileWriters& writers, Destination& destination, FileContent content = {});
// The oldest file handed over, once it stands under its name: how it ended.
FileFailure TakeFinishedFile(FileWriters& writers);
// Every file handed over is finished first.
void StopFileWriters(FileWriters& writers);
