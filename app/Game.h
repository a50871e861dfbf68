// Start-up and teardown of the whole game, in their fixed orders, and the process-wide window.
// runGame is the program: it returns 0 after a normal end and -1 after a fatal start-up failure.
// In a page it returns once the frames run; the end (teardown, exit status) comes from the loop.
#pragma once

#include <glm/mat4x4.hpp>

struct GLFWwindow;

extern GLFWwindow* gWindow;    // createWindow
extern glm::mat4 gProjection;  // initGame; never changes afterwards

bool createWindow();
// World, projection, camera, sun light, shader set, level, effects, GL defaults.
void initGame();
void setGlDefaults();
void shutdown();

int runGame(int argc, const char* const* argv);
