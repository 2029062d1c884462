#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/file_failure.h"
#include "platform/files.h"

// Every file either program writes, from its opening to its end: the old
// content stays or the new is there whole, and only what an open for writing
// may change is changed.
//
// A regular file, or a new name, is written to a new file without a name in
// the same folder (beside a symbolic link's target, so the link stays). It
// takes the name only once everything is written: a new name at once, an
// existing one through a hidden name renamed over it, with the termination
// signals held in between. Until then a failure or any signal, SIGKILL
// included, leaves nothing behind. Where the file system has no nameless
// files, the new file has a hidden name from the start, which a failure,
// Ctrl-C or a termination signal removes (SIGKILL cannot).
//
// An existing file is replaced only where an open for writing would be
// allowed (its permissions, a read-only file system, a running program) and
// only with its owner, group and permission bits kept; a file that cannot
// be replaced whole is refused before anything is written. A device, a FIFO
// or standard output is written directly, opened without truncating and
// emptied only once it is known not to be a file being read.
//
// With writers, a new name is not even made at the opening: while what is
// written fits what is held, the file is made, written and named by the
// writers once it is finished.
struct FileWriters;

struct Destination {
    DestinationFile file;
    std::string finalName;      // what the new file takes or replaces
    std::string temporaryName;  // the fallback's hidden name, else empty
    bool unnamed = false;       // a new file that has no name yet
    bool replacing = false;     // an existing file is replaced
    // A new file's small writes, held so that a small conversion and its
    // trailer reach the file in one write.
    std::string held;
    FileWriters* writers = nullptr;  // null: the file is made at its opening
    bool deferred = false;           // a new file not made yet: all it holds is held
    bool handedOver = false;         // finished by the writers, who tell how it ended
    // Written on a writer's thread: a file made before the end is made
    // nameless or not at all (EOPNOTSUPP), as only the run's own thread can
    // remove the fallback's hidden name on a signal.
    bool onWriter = false;
};

enum class DestinationOpening {
    Ready,     // open for writing
    SameFile,  // the name leads to a file being read: nothing was changed
    Failed,    // see the failure
    // Refusals of an existing file, with the failure's errno for a caller
    // that tells only errnos:
    FolderLocked,  // its folder takes no new file, so it cannot be replaced whole (EACCES)
    ForeignOwner,  // a replacement could not keep its owner or group (EPERM)
};

// Opens the destination name; refused when it leads to one of the files
// being read (by device and inode). Every failure of the opening is one of
// the create location.
DestinationOpening OpenDestinationAvoiding(const std::string& name, std::span<const FileStatus> beingRead,
                                           Destination& destination, FileFailure& failure);
// The same, the file being read being the open source.
DestinationOpening OpenDestinationFor(const SourceFile& source, const std::string& name, Destination& destination,
                                      FileFailure& failure);
// Standard output, written directly; refused when it is a file being read.
DestinationOpening OpenStandardOutputAvoiding(std::span<const FileStatus> beingRead, Destination& destination,
                                              FileFailure& failure);
DestinationOpening OpenStandardOutputFor(const SourceFile& source, Destination& destination, FileFailure& failure);
FileFailure WriteToDestination(Destination& destination, const std::uint8_t* data, std::size_t size);
// The whole file is written: what is held is written, and the new file takes
// the destination's name (a failure there is one of the close location).
FileFailure FinishDestination(Destination& destination);
// A write that failed: the new file vanishes, a direct one is left as far as
// it was written.
void AbandonDestination(Destination& destination);

// The writers' part of a file handed over to them: made (unless its content
// outgrew what is held and made it already), written and named. False when
// the rest is for the run's own thread (FinishNewFileHere).
bool FinishNewFileAway(Destination& destination, FileFailure& failure);
FileFailure FinishNewFileHere(Destination& destination);

// A file made in memory (a picture), written whole through a destination.
DestinationOpening WriteWholeFile(const std::string& name, std::string_view bytes,
                                  std::span<const FileStatus> beingRead, FileFailure& failure);
