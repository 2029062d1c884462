#pragma once

// Opens /dev/null on any of descriptors 0-2 that is closed, so that no file
// the program opens can take the place of a standard stream: a console write
// must never land in the destination.
void ReserveStandardStreams();
// True when the descriptor (0, 1 or 2) was closed before it was reserved: a
// run that reads or writes it fails as it would on the closed descriptor.
bool ClosedAtStart(int fd);
