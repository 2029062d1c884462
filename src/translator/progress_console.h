#pragma once

// Where the conversion reports its progress: one mark per compressed run and
// per escape sequence handed to a translator.
struct ProgressConsole {
    void* context;
    void (*mark)(void* context);
};

inline void WriteMark(ProgressConsole& console) { console.mark(console.context); }
