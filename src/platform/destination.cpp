#include "platform/destination.h"

#include <cerrno>

#include "platform/signals.h"

namespace {

// The old way, for what cannot be replaced: opened without truncating and
// emptied only once it is known not to be the source (no path, link or race
// can truncate the source).
DestinationOpening OpenInPlace(const SourceFile& source, const std::string& name, Destination& destination,
                               FileFailure& failure) {
    failure = {FileOperation::Create, OpenDestination(name, destination.file)};
    if (Failed(failure)) return DestinationOpening::Failed;
    bool same = false;
    failure.error = SameOpenFile(source, destination.file, same);
    if (!Failed(failure) && same) {
        CloseDestination(destination.file);
        return DestinationOpening::SameFile;
    }
    if (!Failed(failure)) failure.error = EmptyRegularFile(destination.file);
    if (Failed(failure)) CloseDestination(destination.file);
    return Failed(failure) ? DestinationOpening::Failed : DestinationOpening::Ready;
}

}  // namespace

DestinationOpening OpenDestinationFor(const SourceFile& source, const std::string& name, Destination& destination,
                                      FileFailure& failure) {
    FileStatus existing;
    bool link = false;
    int error = StatusOfNameItself(name, existing, link);
    if (error == 0 && link) error = StatusOfName(name, existing);
    // Devices, FIFOs, folders and names that lead nowhere openable: as before.
    if ((error == 0 && !existing.regular) || (error != 0 && error != ENOENT))
        return OpenInPlace(source, name, destination, failure);
    bool exists = error == 0;
    if (exists) {
        FileStatus opened;
        if (int sourceError = StatusOfSource(source, opened)) {
            failure = {FileOperation::Create, sourceError};
            return DestinationOpening::Failed;
        }
        if (SameFile(existing, opened)) return DestinationOpening::SameFile;
    }
    // A link whose end is not the file itself (an open descriptor's deleted
    // or anonymous file) has no folder to replace it in.
    std::string target = link ? FinalLinkTarget(name) : name;
    FileStatus atTarget;
    if (link && exists && (StatusOfName(target, atTarget) != 0 || !SameFile(atTarget, existing)))
        return OpenInPlace(source, name, destination, failure);
    destination.finalName = target;
    if (!exists) {
        int unnamedError = CreateUnnamedBeside(target, destination.file);
        destination.unnamed = unnamedError == 0;
        if (unnamedError != EOPNOTSUPP) {
            failure = {FileOperation::Create, unnamedError};
            return Failed(failure) ? DestinationOpening::Failed : DestinationOpening::Ready;
        }
    }
    failure = {FileOperation::Create, CreateFileBeside(target, destination.file, destination.temporaryName)};
    if (Failed(failure)) {
        // A folder that takes no new file: an existing file is written in place.
        return exists ? OpenInPlace(source, name, destination, failure) : DestinationOpening::Failed;
    }
    RemoveOnTermination(destination.temporaryName);
    if (exists) CopyPermissions(destination.file, existing);
    return DestinationOpening::Ready;
}

namespace {

bool Replacing(const Destination& destination) { return destination.unnamed || !destination.temporaryName.empty(); }

// The unnamed file takes its name; a name taken meanwhile is replaced as an
// existing file is.
int NameTheFile(Destination& destination) {
    int error = NameUnnamedFile(destination.file, destination.finalName);
    if (error != EEXIST) return error;
    for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
        std::string temporary = TemporaryNameBeside(destination.finalName);
        error = NameUnnamedFile(destination.file, temporary);
        if (error == 0) {
            error = RenameFile(temporary, destination.finalName);
            if (error != 0) RemoveFile(temporary);
        }
    }
    return error;
}

FileFailure WriteHeld(Destination& destination) {
    FileFailure failure{FileOperation::Write, 0};
    if (destination.held.empty()) return failure;
    failure.error = WriteDestination(destination.file, reinterpret_cast<const std::uint8_t*>(destination.held.data()),
                                     destination.held.size());
    destination.held.clear();
    return failure;
}

}  // namespace

DestinationOpening OpenStandardOutputFor(const SourceFile& source, Destination& destination, FileFailure& failure) {
    FileStatus output, opened;
    failure = {FileOperation::Create, StatusOfDescriptor(1, output)};
    if (!Failed(failure)) failure.error = StatusOfSource(source, opened);
    if (Failed(failure)) return DestinationOpening::Failed;
    // A pipe or terminal is never the source; a regular file may be.
    if (output.regular && SameFile(output, opened)) return DestinationOpening::SameFile;
    destination.file.fd = 1;
    return DestinationOpening::Ready;
}

FileFailure WriteToDestination(Destination& destination, const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t heldAtMost = 64 * 1024;
    if (Replacing(destination) && destination.held.size() + size <= heldAtMost) {
        destination.held.append(reinterpret_cast<const char*>(data), size);
        return {};
    }
    FileFailure failure = WriteHeld(destination);
    if (!Failed(failure)) failure.error = WriteDestination(destination.file, data, size);
    return failure;
}

FileFailure FinishDestination(Destination& destination) {
    if (FileFailure failure = WriteHeld(destination); Failed(failure)) {
        AbandonDestination(destination);
        return failure;
    }
    if (destination.unnamed) {
        FileFailure failure{FileOperation::Close, NameTheFile(destination)};
        int closed = CloseDestination(destination.file);
        if (!Failed(failure) && closed != 0) {
            // The name given is of a file not wholly kept: it goes again.
            RemoveFile(destination.finalName);
            failure.error = closed;
        }
        destination.unnamed = false;
        return failure;
    }
    FileFailure failure{FileOperation::Close, CloseDestination(destination.file)};
    if (destination.temporaryName.empty()) return failure;
    if (!Failed(failure)) failure.error = RenameFile(destination.temporaryName, destination.finalName);
    if (Failed(failure)) RemoveFile(destination.temporaryName);
    RemoveOnTermination("");
    destination.temporaryName.clear();
    return failure;
}

void AbandonDestination(Destination& destination) {
    if (destination.file.fd >= 0) CloseDestination(destination.file);
    if (destination.temporaryName.empty()) return;
    RemoveFile(destination.temporaryName);
    RemoveOnTermination("");
    destination.temporaryName.clear();
}
