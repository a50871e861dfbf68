// The frame loop: runs frames until ESC, END or the window's close. One frame: clock, events,
// controls, the scene update (FrameStep), blending, the render path with its clears (RenderPaths),
// the game-over test, swap, one GL error report.
#pragma once

struct GLFWwindow;

void runFrameLoop(GLFWwindow* window);
