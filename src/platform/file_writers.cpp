#include "platform/file_writers.h"

#include <csignal>
#include <system_error>

namespace {

constexpr int threadCount = 2;
// A thread is woken for several files at a time: each wake costs the run's
// own thread about half of what spelling a page does.
constexpr std::size_t wakeFor = 8;

HandedOverFile* FirstNotTaken(FileWriters& writers) {
    for (HandedOverFile& file : writers.files)
        if (!file.taken) return &file;
    return nullptr;
}

void FinishFiles(FileWriters& writers) {
    std::unique_lock<std::mutex> held(writers.lock);
    for (;;) {
        writers.handedOver.wait(held, [&writers] { return writers.ending || FirstNotTaken(writers) != nullptr; });
        HandedOverFile* file = FirstNotTaken(writers);
        if (file == nullptr) return;
        file->taken = true;
        --writers.notTaken;
        // A file in the deque keeps its place while others are added behind
        // it; only the run's thread removes it, once it is done.
        held.unlock();
        bool finished = FinishNewFileAway(file->destination, file->failure);
        held.lock();
        file->leftToCaller = !finished;
        file->done = true;
        writers.finished.notify_all();
    }
}

}  // namespace

bool StartFileWriters(FileWriters& writers) {
    // The threads start with every signal blocked and keep it so.
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    try {
        for (int i = 0; i < threadCount; ++i) writers.threads.emplace_back(FinishFiles, std::ref(writers));
    } catch (const std::system_error&) {
        // Fewer threads still finish every file.
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return !writers.threads.empty();
}

void HandOver(FileWriters& writers, Destination& destination) {
    bool wake = false;
    {
        std::lock_guard<std::mutex> held(writers.lock);
        writers.files.push_back(HandedOverFile{std::move(destination)});
        wake = ++writers.notTaken >= wakeFor;
    }
    destination = Destination{};
    destination.handedOver = true;
    if (wake) writers.handedOver.notify_one();
}

FileFailure TakeFinishedFile(FileWriters& writers) {
    std::unique_lock<std::mutex> held(writers.lock);
    // Files not yet taken are taken now, however few.
    if (!writers.files.front().done) writers.handedOver.notify_all();
    writers.finished.wait(held, [&writers] { return writers.files.front().done; });
    HandedOverFile file = std::move(writers.files.front());
    writers.files.pop_front();
    held.unlock();
    return file.leftToCaller ? FinishNewFileHere(file.destination) : file.failure;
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
