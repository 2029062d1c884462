#include "platform/destination.h"

#include <algorithm>
#include <cerrno>

#include "platform/file_writers.h"
#include "platform/signals.h"
#include "platform/standard_streams.h"

namespace {

bool BeingRead(const FileStatus& status, std::span<const FileStatus> beingRead) {
    return std::any_of(beingRead.begin(), beingRead.end(),
                       [&](const FileStatus& read) { return SameFile(status, read); });
}

// What cannot be replaced is written directly: opened without truncating and
// emptied only once it is known not to be a file being read (no path, link or
// race can truncate a source).
DestinationOpening OpenDirectly(const std::string& name, std::span<const FileStatus> beingRead,
                                Destination& destination, FileFailure& failure) {
    failure = {FileOperation::Create, OpenDestination(name, destination.file)};
    if (Failed(failure)) return DestinationOpening::Failed;
    FileStatus opened;
    failure.error = StatusOfDescriptor(destination.file.fd, opened);
    if (!Failed(failure) && BeingRead(opened, beingRead)) {
        CloseDestination(destination.file);
        return DestinationOpening::SameFile;
    }
    if (!Failed(failure)) failure.error = EmptyRegularFile(destination.file);
    if (Failed(failure)) CloseDestination(destination.file);
    return Failed(failure) ? DestinationOpening::Failed : DestinationOpening::Ready;
}

// The new file in the folder of target: nameless where the file system has
// such files, else under a hidden name that a termination signal removes.
DestinationOpening CreateNewFile(const std::string& target, Destination& destination, FileFailure& failure) {
    int error = CreateUnnamedBeside(target, destination.file);
    destination.unnamed = error == 0;
    if (error == EOPNOTSUPP && !destination.onWriter) {
        error = CreateFileBeside(target, destination.file, destination.temporaryName);
        if (error == 0) RemoveOnTermination(destination.temporaryName);
    }
    failure = {FileOperation::Create, error};
    if (!Failed(failure)) return DestinationOpening::Ready;
    // An existing file in a folder that takes no new file could only be
    // written over in place, and a failure or signal there would lose it.
    if (destination.replacing && (error == EACCES || error == EPERM)) return DestinationOpening::FolderLocked;
    return DestinationOpening::Failed;
}

}  // namespace

DestinationOpening OpenDestinationAvoiding(const std::string& name, std::span<const FileStatus> beingRead,
                                           Destination& destination, FileFailure& failure) {
    FileStatus existing;
    bool link = false;
    int error = StatusOfNameItself(name, existing, link);
    if (error == 0 && link) error = StatusOfName(name, existing);
    // Devices, FIFOs, folders and names that lead nowhere openable.
    if ((error == 0 && !existing.regular) || (error != 0 && error != ENOENT))
        return OpenDirectly(name, beingRead, destination, failure);
    bool exists = error == 0;
    if (exists && BeingRead(existing, beingRead)) return DestinationOpening::SameFile;
    // A link whose end is not the file itself (an open descriptor's deleted
    // or anonymous file) has no folder to replace it in.
    std::string target = link ? FinalLinkTarget(name) : name;
    FileStatus atTarget;
    if (link && exists && (StatusOfName(target, atTarget) != 0 || !SameFile(atTarget, existing)))
        return OpenDirectly(name, beingRead, destination, failure);
    // A file that an open for writing would refuse is refused as it would be.
    if (exists) failure = {FileOperation::Create, WritableAsOpened(target)};
    if (exists && Failed(failure)) return DestinationOpening::Failed;
    destination.finalName = target;
    destination.replacing = exists;
    if (!exists && destination.writers != nullptr) {
        destination.deferred = true;
        return DestinationOpening::Ready;
    }
    DestinationOpening opening = CreateNewFile(target, destination, failure);
    if (opening != DestinationOpening::Ready || !exists) return opening;
    failure.error = CopyOwnerAndMode(destination.file, existing);
    if (Failed(failure)) {
        AbandonDestination(destination);
        return failure.error == EPERM ? DestinationOpening::ForeignOwner : DestinationOpening::Failed;
    }
    return DestinationOpening::Ready;
}

DestinationOpening OpenDestinationFor(const SourceFile& source, const std::string& name, Destination& destination,
                                      FileFailure& failure) {
    FileStatus opened;
    failure = {FileOperation::Create, StatusOfSource(source, opened)};
    if (Failed(failure)) return DestinationOpening::Failed;
    return OpenDestinationAvoiding(name, {&opened, 1}, destination, failure);
}

DestinationOpening OpenStandardOutputAvoiding(std::span<const FileStatus> beingRead, Destination& destination,
                                              FileFailure& failure) {
    FileStatus output;
    failure = {FileOperation::Create, ClosedAtStart(1) ? EBADF : StatusOfDescriptor(1, output)};
    if (Failed(failure)) return DestinationOpening::Failed;
    // A pipe or terminal is never a source; a regular file may be.
    if (output.regular && BeingRead(output, beingRead)) return DestinationOpening::SameFile;
    destination.file.fd = 1;
    return DestinationOpening::Ready;
}

DestinationOpening OpenStandardOutputFor(const SourceFile& source, Destination& destination, FileFailure& failure) {
    FileStatus opened;
    failure = {FileOperation::Create, StatusOfSource(source, opened)};
    if (Failed(failure)) return DestinationOpening::Failed;
    return OpenStandardOutputAvoiding({&opened, 1}, destination, failure);
}

namespace {

bool NewFile(const Destination& destination) {
    return destination.unnamed || !destination.temporaryName.empty() || destination.deferred;
}

// A file whose opening was put off is made now, beside its name.
FileFailure MakeDeferredFile(Destination& destination) {
    destination.deferred = false;
    FileFailure failure;
    CreateNewFile(destination.finalName, destination, failure);
    return failure;
}

// The nameless file under a hidden name, then renamed over the final one; the
// signals are held so that no hidden name is left between the two. A name
// taken meanwhile by a new file is replaced as an existing one is.
int ReplaceByUnnamedFile(Destination& destination) {
    int error = EEXIST;
    HoldTerminationSignals();
    for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
        std::string temporary = TemporaryNameBeside(destination.finalName);
        error = NameUnnamedFile(destination.file, temporary);
        if (error == 0) {
            error = RenameFile(temporary, destination.finalName);
            if (error != 0) RemoveFile(temporary);
        }
    }
    ReleaseTerminationSignals();
    return error;
}

int NameTheFile(Destination& destination) {
    if (destination.replacing) return ReplaceByUnnamedFile(destination);
    int error = NameUnnamedFile(destination.file, destination.finalName);
    return error == EEXIST ? ReplaceByUnnamedFile(destination) : error;
}

FileFailure WriteHeld(Destination& destination) {
    FileFailure failure{FileOperation::Write, 0};
    if (destination.held.empty()) return failure;
    failure.error = WriteDestination(destination.file, reinterpret_cast<const std::uint8_t*>(destination.held.data()),
                                     destination.held.size());
    destination.held.clear();
    return failure;
}

// The named file closed, after `named`, the naming's error: a name given to
// a file not wholly kept goes again.
FileFailure CloseNamedFile(Destination& destination, int named) {
    FileFailure failure{FileOperation::Close, named};
    int closed = CloseDestination(destination.file);
    destination.unnamed = false;
    if (!Failed(failure) && closed != 0) {
        RemoveFile(destination.finalName);
        failure.error = closed;
    }
    return failure;
}

}  // namespace

FileFailure WriteToDestination(Destination& destination, const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t heldAtMost = 64 * 1024;
    if (NewFile(destination) && destination.held.size() + size <= heldAtMost) {
        destination.held.append(reinterpret_cast<const char*>(data), size);
        return {};
    }
    if (destination.deferred)
        if (FileFailure failure = MakeDeferredFile(destination); Failed(failure)) return failure;
    FileFailure failure = WriteHeld(destination);
    if (!Failed(failure)) failure.error = WriteDestination(destination.file, data, size);
    return failure;
}

FileFailure FinishDestination(Destination& destination) {
    if (destination.deferred && destination.writers != nullptr) {
        HandOver(*destination.writers, destination);
        return {};
    }
    if (destination.deferred)
        if (FileFailure failure = MakeDeferredFile(destination); Failed(failure)) return failure;
    if (FileFailure failure = WriteHeld(destination); Failed(failure)) {
        AbandonDestination(destination);
        return failure;
    }
    if (destination.unnamed) return CloseNamedFile(destination, NameTheFile(destination));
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
    destination.unnamed = false;
    destination.deferred = false;
    destination.held.clear();
    if (destination.temporaryName.empty()) return;
    RemoveFile(destination.temporaryName);
    RemoveOnTermination("");
    destination.temporaryName.clear();
}

bool FinishNewFileAway(Destination& destination, FileFailure& failure) {
    if (destination.deferred) {
        int error = CreateUnnamedBeside(destination.finalName, destination.file);
        if (error == EOPNOTSUPP) return false;
        failure = {FileOperation::Create, error};
        if (Failed(failure)) return true;
        destination.deferred = false;
        destination.unnamed = true;
    }
    failure = WriteHeld(destination);
    if (Failed(failure)) {
        AbandonDestination(destination);
        return true;
    }
    int error = NameUnnamedFile(destination.file, destination.finalName);
    if (error == EEXIST) return false;
    failure = CloseNamedFile(destination, error);
    return true;
}

FileFailure FinishNewFileHere(Destination& destination) {
    destination.writers = nullptr;
    return FinishDestination(destination);
}

DestinationOpening WriteWholeFile(const std::string& name, std::string_view bytes,
                                  std::span<const FileStatus> beingRead, FileFailure& failure) {
    Destination destination;
    DestinationOpening opening = OpenDestinationAvoiding(name, beingRead, destination, failure);
    if (opening != DestinationOpening::Ready) return opening;
    failure = WriteToDestination(destination, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    if (Failed(failure))
        AbandonDestination(destination);
    else
        failure = FinishDestination(destination);
    return Failed(failure) ? DestinationOpening::Failed : DestinationOpening::Ready;
}
