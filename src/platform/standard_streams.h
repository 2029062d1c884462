#pragma once

// Opens /dev/null on any of descriptors 0-2 that is closed, so that no file
// the program opens can take the place of a standard stream: a console write
// must never land in the destination.
void ReserveStandardStreams();
