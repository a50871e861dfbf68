// The few things that differ between operating systems and the browser: the console's wait for a
// key press, the fatal end of a failed start-up, the frame loop's driver, the path of the running
// executable and setting a variable of the environment (for the tools and tests). Everything
// platform-specific lives in Platform.cpp.
#pragma once

#include <filesystem>
#include <string>

// Waits for one key press on standard input; returns at once at end of input. A page has no
// console to wait on: there it returns at once.
void waitForKeyPress();

// The fatal start-up path after its message was printed: flush, wait for a key, exit with -1.
[[noreturn]] void pauseAndExit();

// Calls frame() until it returns false, then finish(). On the desktop a plain loop that returns
// after finish(). A page must hand control back to the browser between frames: there each frame
// runs in one animation frame, the call does not return, and the program ends after finish().
void runMainLoop(bool (*frame)(), void (*finish)());

// The longest step of game time one frame may advance the scene by. Unlimited on the desktop. A
// page's frames stop while its tab is hidden and its first frame waits for the browser to compile
// every program, so one step there could span seconds and carry the player through the floor.
double longestSceneStep();

// The running executable's absolute path as the system reports it; empty when it cannot be had.
std::filesystem::path executablePath();

// Sets (or replaces) a variable of this process's environment, which children inherit.
void setEnvironmentVariable(const std::string& name, const std::string& value);
