// What the tests need of the operating system around them beyond the game's own platform layer
// (core/Platform.h: the binary's path, the environment): a fresh temporary folder, and a run of
// their own binary with its output and exit status. One test source for Linux and for the
// Windows build (run under Wine).
#pragma once

#include <filesystem>
#include <string>

// Creates a new, empty folder under the system's temporary folder; empty path on failure.
std::filesystem::path makeTemporaryFolder(const std::string& prefix);

struct ChildResult {
    bool started = false;
    int exitCode = -1;  // 0-255, as a Linux shell sees it (a Windows -1 reads as 255)
    std::string output;  // standard output, with Linux line ends
};

// Runs the test binary itself with the given arguments (no quoting inside them), standard input
// closed and standard error discarded.
ChildResult runTestBinary(const std::string& arguments);
