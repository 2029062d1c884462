// The writer threads of a batch, given what writes each file's content: each
// file holds that content once and whole under its name, or is told back with
// its failure and leaves nothing, in the order handed over.
#include "platform/file_writers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <deque>
#include <string>
#include <thread>
#include <vector>

#include "program_runner.h"

namespace {

// What one content writer writes, and how it ends.
struct Writing {
    std::string name{};
    std::string content{};         // written in pieces of 4 KiB
    FileFailure failure{};         // returned after the content, where it is written
    bool refusedOnWriter = false;  // a writer cannot make a file the content outgrows
    std::string takenBy{};         // another program's file under the name, made meanwhile
    // Filled in as it runs:
    std::vector<std::thread::id> threads{};
    std::string folder{};
};

FileFailure WriteContent(void* context, Destination& destination) {
    auto& writing = *static_cast<Writing*>(context);
    writing.threads.push_back(std::this_thread::get_id());
    // Where no nameless file can be made, a writer's destination refuses the
    // file that the content outgrows after part of it is written.
    if (writing.refusedOnWriter && destination.onWriter) {
        const auto* part = reinterpret_cast<const std::uint8_t*>(writing.content.data());
        if (FileFailure failure = WriteToDestination(destination, part, 4096); Failed(failure)) return failure;
        return {FileOperation::Create, EOPNOTSUPP};
    }
    for (std::size_t at = 0; at < writing.content.size(); at += 4096) {
        std::size_t size = std::min<std::size_t>(4096, writing.content.size() - at);
        const auto* piece = reinterpret_cast<const std::uint8_t*>(writing.content.data() + at);
        if (FileFailure failure = WriteToDestination(destination, piece, size); Failed(failure)) return failure;
    }
    if (!writing.takenBy.empty()) WriteFile(writing.folder + "/" + writing.name, writing.takenBy);
    return writing.failure;
}

std::string Bytes(std::size_t size) {
    std::string bytes;
    for (std::size_t i = 0; i < size; ++i) bytes += static_cast<char>('a' + i * 7 % 26);
    return bytes;
}

TEST(FileWriters, EachFileIsWrittenOnceAndWholeOrLeavesNothing) {
    const std::string small = "small\r\n", large = Bytes(200 * 1024);
    std::deque<Writing> writings = {
        {"held.ans", small},
        {"outgrew.ans", large},
        {"failed.ans", large, {FileOperation::Write, ENOSPC}},
        {"interrupted.ans", small, {FileOperation::Read, EINTR}},
        {"nameless refused.ans", large, {}, true},
        {"taken.ans", small, {}, false, "another program's"},
        {"empty.ans", ""},
    };
    TemporaryFolder folder;
    FileWriters writers;
    ASSERT_TRUE(StartFileWriters(writers));
    for (Writing& writing : writings) {
        writing.folder = folder.path;
        Destination destination;
        destination.writers = &writers;
        FileFailure opened;
        ASSERT_EQ(OpenDestinationAvoiding(folder / writing.name, {}, destination, opened), DestinationOpening::Ready);
        ASSERT_TRUE(destination.deferred) << writing.name;
        HandOver(writers, destination, FileContent{WriteContent, &writing});
        EXPECT_TRUE(destination.handedOver);
    }
    std::vector<std::string> kept;
    for (Writing& writing : writings) {
        SCOPED_TRACE(writing.name);
        FileFailure told = TakeFinishedFile(writers);
        EXPECT_EQ(told.error, writing.failure.error);
        if (Failed(told)) {
            EXPECT_EQ(told.operation, writing.failure.operation);
        }
        ASSERT_FALSE(writing.threads.empty());
        EXPECT_NE(writing.threads.front(), std::this_thread::get_id()) << "written on a writer's thread";
        if (writing.refusedOnWriter) {
            ASSERT_EQ(writing.threads.size(), 2u);
            EXPECT_EQ(writing.threads.back(), std::this_thread::get_id()) << "written again on the run's";
        } else {
            EXPECT_EQ(writing.threads.size(), 1u);
        }
        if (Failed(told)) continue;
        EXPECT_EQ(ReadFile(folder / writing.name), writing.content);
        kept.push_back(writing.name);
    }
    StopFileWriters(writers);
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(FolderEntries(folder.path), kept);
}

// Contents handed over in lanes, more lanes than threads or fewer: each lane's
// are written on threads of its own, and no lane is left without one.
TEST(FileWriters, EachLanesContentsAreWrittenByThreadsOfTheirOwn) {
    for (std::size_t lanes : {2u, 7u}) {
        SCOPED_TRACE(std::to_string(lanes) + " lanes");
        TemporaryFolder folder;
        FileWriters writers;
        ASSERT_TRUE(StartFileWriters(writers, lanes));
        std::deque<Writing> writings;
        for (std::size_t i = 0; i < 20 * lanes; ++i) {
            writings.push_back({std::to_string(i) + ".ans", Bytes(i % 5 * 1000)});
            writings.back().folder = folder.path;
            Destination destination;
            destination.writers = &writers;
            FileFailure opened;
            ASSERT_EQ(OpenDestinationAvoiding(folder / writings.back().name, {}, destination, opened),
                      DestinationOpening::Ready);
            HandOver(writers, destination, FileContent{WriteContent, &writings.back(), i % lanes});
        }
        for (Writing& writing : writings) EXPECT_FALSE(Failed(TakeFinishedFile(writers))) << writing.name;
        std::size_t threads = writers.threads.size();
        StopFileWriters(writers);
        std::vector<std::vector<std::thread::id>> byLane(lanes);
        for (std::size_t i = 0; i < writings.size(); ++i) {
            ASSERT_EQ(writings[i].threads.size(), 1u);
            std::vector<std::thread::id>& seen = byLane[i % lanes];
            if (std::find(seen.begin(), seen.end(), writings[i].threads.front()) == seen.end())
                seen.push_back(writings[i].threads.front());
            EXPECT_EQ(ReadFile(folder / writings[i].name), writings[i].content);
        }
        // With as many lanes as threads or more, a lane has one thread; with
        // fewer, no thread writes two lanes.
        for (std::size_t lane = 0; lane < lanes; ++lane) {
            if (lanes >= threads) {
                EXPECT_EQ(byLane[lane].size(), 1u) << lane;
            }
            for (std::size_t other = lane + 1; other < lanes && lanes <= threads; ++other)
                for (std::thread::id thread : byLane[lane])
                    EXPECT_EQ(std::count(byLane[other].begin(), byLane[other].end(), thread), 0)
                        << lane << " " << other;
        }
    }
}

}  // namespace
