// The few things that differ between operating systems: the console's wait for a key press
// and the fatal end of a failed start-up. Everything platform-specific lives in Platform.cpp.
#pragma once

// Waits for one key press on standard input; returns at once at end of input.
void waitForKeyPress();

// The fatal start-up path after its message was printed: flush, wait for a key, exit with -1.
[[noreturn]] void pauseAndExit();
