#pragma once

#include <cstddef>

// Where the conversion reports its progress: one mark per compressed run and
// per escape sequence handed to a translator. Marks are counted and handed
// over in batches by the reader's fill and the writer's drain, always before
// either touches its file, so that whenever a read waits or a write fails the
// console shows every mark of the work done before it.
struct ProgressConsole {
    void* context;
    void (*marks)(void* context, std::size_t count);
    std::size_t pending = 0;
};

inline void WriteMark(ProgressConsole& console) { ++console.pending; }

inline void FlushMarks(ProgressConsole& console) {
    if (console.pending == 0) return;
    console.marks(console.context, console.pending);
    console.pending = 0;
}
