#pragma once
// Call stacks for diagnostics: printed for uncaught exceptions and fatal signals, or on demand.

#include <string>

namespace foundation {

// Once per process (further calls do nothing): a terminate handler that prints the uncaught
// exception and the stack, and handlers for SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT that
// print the stack before the process dies as it would have.
void installCrashHandler();

// The caller's stack, one frame a line, with source lines where debug information has them.
std::string currentStackTrace(int maxFrames = 32);

}  // namespace foundation
