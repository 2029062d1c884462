#include "platform/destination.h"

#include <cerrno>

#include "platform/signals.h"

namespace {

// The old way, for what cannot be replaced: opened without truncating and
// emptied only once it is known not to be the source (no path, link or race
// can truncate the source).
DestinationOpening OpenInPlace(const SourceFile* source, const std::string& name, Destination& destination,
                               FileFailure& failure) {
    failure = {FileOperation::Create, OpenDestination(name, destination.file)};
    if (Failed(failure)) return DestinationOpening::Failed;
    if (source != nullptr) {
        bool same = false;
        failure.error = SameOpenFile(*source, destination.file, same);
        if (!Failed(failure) && same) {
            CloseDestination(destination.file);
            return DestinationOpening::SameFile;
        }
    }
    if (!Failed(failure)) failure.error = EmptyRegularFile(destination.file);
    if (Failed(failure)) CloseDestination(destination.file);
    return Failed(failure) ? DestinationOpening::Failed : DestinationOpening::Ready;
}

DestinationOpening Open(const SourceFile* source, const std::string& name, Destination& destination,
                        FileFailure& failure) {
    FileStatus existing;
    int error = StatusOfName(name, existing);
    // Devices, FIFOs, folders and names that lead nowhere openable: as before.
    if ((error == 0 && !existing.regular) || (error != 0 && error != ENOENT))
        return OpenInPlace(source, name, destination, failure);
    bool exists = error == 0;
    if (exists && source != nullptr) {
        FileStatus opened;
        if (int sourceError = StatusOfSource(*source, opened)) {
            failure = {FileOperation::Create, sourceError};
            return DestinationOpening::Failed;
        }
        if (SameFile(existing, opened)) return DestinationOpening::SameFile;
    }
    // A link whose end is not the file itself (an open descriptor's deleted
    // or anonymous file) has no folder to replace it in.
    std::string target = FinalLinkTarget(name);
    FileStatus atTarget;
    if (exists && (StatusOfName(target, atTarget) != 0 || !SameFile(atTarget, existing)))
        return OpenInPlace(source, name, destination, failure);
    failure = {FileOperation::Create, CreateFileBeside(target, destination.file, destination.temporaryName)};
    if (Failed(failure)) {
        // A folder that takes no new file: an existing file is written in place.
        return exists ? OpenInPlace(source, name, destination, failure) : DestinationOpening::Failed;
    }
    RemoveOnTermination(destination.temporaryName);
    destination.finalName = target;
    if (exists) CopyPermissions(destination.file, existing);
    return DestinationOpening::Ready;
}

}  // namespace

DestinationOpening OpenDestinationFor(const SourceFile& source, const std::string& name, Destination& destination,
                                      FileFailure& failure) {
    return Open(&source, name, destination, failure);
}

DestinationOpening OpenDestinationNamed(const std::string& name, Destination& destination, FileFailure& failure) {
    return Open(nullptr, name, destination, failure);
}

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
    return {FileOperation::Write, WriteDestination(destination.file, data, size)};
}

FileFailure FinishDestination(Destination& destination) {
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
