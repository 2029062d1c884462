#include "platform/file_writers.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <system_error>

namespace {

// A thread is woken for several files at a time: each wake costs the run's
// own thread a system call.
constexpr std::size_t wakeFor = 8;

// A writer spends most of its time in the file system, and the folder takes
// one new name at a time: past about six writers, more only wait for it.
// One core stays the run's own.
int WriterCount() {
    int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 2, 6);
}

// Thread t of T takes contents of lane l of L where t mod L is l mod T:
// each lane has threads of its own, and each thread one lane or more.
bool InLane(const FileWriters& writers, std::size_t thread, const HandedOverFile& file) {
    if (file.content.write == nullptr) return true;
    return thread % writers.lanes == file.content.lane % writers.threads.size();
}

HandedOverFile* FirstNotTaken(FileWriters& writers, std::size_t thread) {
    for (HandedOverFile& file : writers.files)
        if (!file.taken && InLane(writers, thread, file)) return &file;
    return nullptr;
}

// The content written first, where the writers write it. A file that outgrew
// what is held where no nameless file can be made is left whole to the run's
// thread, as is one that the writers cannot make or name.
bool FinishAway(HandedOverFile& file) {
    Destination& destination = file.destination;
    if (file.content.write != nullptr) {
        destination.onWriter = true;
        file.failure = file.content.write(file.content.context, destination);
        destination.onWriter = false;
        file.rewrite = file.failure.operation == FileOperation::Create && file.failure.error == EOPNOTSUPP;
        if (Failed(file.failure)) {
            AbandonDestination(destination);
            return !file.rewrite;
        }
    }
    return FinishNewFileAway(destination, file.failure);
}

// A file written again from its start, on the run's own thread.
FileFailure RewriteHere(HandedOverFile& file) {
    Destination& destination = file.destination;
    destination.writers = nullptr;
    destination.deferred = true;
    FileFailure failure = file.content.write(file.content.context, destination);
    if (!Failed(failure)) return FinishDestination(destination);
    AbandonDestination(destination);
    return failure;
}

void FinishFiles(FileWriters& writers, std::size_t thread) {
    std::unique_lock<std::mutex> held(writers.lock);
    for (;;) {
        writers.handedOver.wait(held, [&] { return writers.ending || FirstNotTaken(writers, thread) != nullptr; });
        HandedOverFile* file = FirstNotTaken(writers, thread);
        if (file == nullptr) return;
        file->taken = true;
        --writers.notTaken;
        // A file in the deque keeps its place while others are added behind
        // it; only the run's thread removes it, once it is done.
        held.unlock();
        bool finished = FinishAway(*file);
        held.lock();
        file->leftToCaller = !finished;
        file->done = true;
        // The run waits for the oldest file alone.
        if (file == &writers.files.front()) writers.finished.notify_all();
    }
}

}  // namespace

bool StartFileWriters(FileWriters& writers, std::size_t lanes) {
    writers.lanes = std::max<std::size_t>(lanes, 1);
    // The threads start with every signal blocked and keep it so.
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    try {
        std::lock_guard<std::mutex> held(writers.lock);
        for (int i = 0; i < WriterCount(); ++i)
            writers.threads.emplace_back(FinishFiles, std::ref(writers), static_cast<std::size_t>(i));
    } catch (const std::system_error&) {
        // Fewer threads still finish every file.
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return !writers.threads.empty();
}

void HandOver(FileWriters& writers, Destination& destination, FileContent content) {
    bool wake = false;
    {
        std::lock_guard<std::mutex> held(writers.lock);
        writers.files.push_back(HandedOverFile{std::move(destination), content});
        wake = ++writers.notTaken >= wakeFor;
    }
    destination = Destination{};
    destination.handedOver = true;
    // One thread can take any file where there is one lane; else the file's
    // lane has threads of its own, and all are told.
    if (wake && writers.lanes == 1) writers.handedOver.notify_one();
    if (wake && writers.lanes > 1) writers.handedOver.notify_all();
}

FileFailure TakeFinishedFile(FileWriters& writers) {
    std::unique_lock<std::mutex> held(writers.lock);
    // Files not yet taken are taken now, however few.
    if (!writers.files.front().done) writers.handedOver.notify_all();
    writers.finished.wait(held, [&writers] { return writers.files.front().done; });
    HandedOverFile file = std::move(writers.files.front());
    writers.files.pop_front();
    held.unlock();
    if (!file.leftToCaller) return file.failure;
    return file.rewrite ? RewriteHere(file) : FinishNewFileHere(file.destination);
}

void StopFileWriters(FileWriters& writers) {
    {
        std::lock_guard<std::mutex> held(writers.lock);
        writers.ending = true;
    }
    writers.handedOver.notify_all();
    for (std::thread& thread : writers.threads) thread.join();
    writers.threads.clear();
}
