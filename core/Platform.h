// The few things that differ between operating systems: the console's wait for a key press,
// the fatal end of a failed start-up, the path of the running executable and setting a variable
// of the environment (for the tools and tests). Everything platform-specific lives in Platform.cpp.
#pragma once

#include <filesystem>
#include <string>

// Waits for one key press on standard input; returns at once at end of input.
void waitForKeyPress();

// The fatal start-up path after its message was printed: flush, wait for a key, exit with -1.
[[noreturn]] void pauseAndExit();

// The running executable's absolute path as the system reports it; empty when it cannot be had.
std::filesystem::path executablePath();

// Sets (or replaces) a variable of this process's environment, which children inherit.
void setEnvironmentVariable(const std::string& name, const std::string& value);
