#include "platform/destination.h"

DestinationOpening OpenDestinationFor(const SourceFile& source, const std::string& name, Destination& destination,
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
    return Failed(failure) ? DestinationOpening::Failed : DestinationOpening::Ready;
}

FileFailure WriteToDestination(Destination& destination, const std::uint8_t* data, std::size_t size) {
    return {FileOperation::Write, WriteDestination(destination.file, data, size)};
}

FileFailure FinishDestination(Destination& destination) {
    return {FileOperation::Close, CloseDestination(destination.file)};
}

void AbandonDestination(Destination& destination) {
    if (destination.file.fd >= 0) CloseDestination(destination.file);
}
