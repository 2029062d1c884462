#pragma once

// Ctrl-C (SIGINT) stands in for the PC's Ctrl-Break: the handler only records
// the request, and the console acts on it at its next output.
void InstallBreakHandler();
bool BreakRequested();
