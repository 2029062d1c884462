#pragma once

// The file operations whose failure ends a conversion, each reported from its
// own fixed code location.
enum class FileOperation { Create, Read, Write, Close };

// How a step that touches files ended: error 0 when it did not fail. EINTR is
// no failure of the file but Ctrl-C ending a wait.
struct FileFailure {
    FileOperation operation = FileOperation::Create;
    int error = 0;
};

constexpr bool Failed(const FileFailure& failure) { return failure.error != 0; }
