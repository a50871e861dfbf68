// The frame loop: runs frames until ESC, END or the window's close, then calls finish. One frame:
// clock, events, the gamepad (Gamepads), controls, the scene update (FrameStep), blending, the
// render path with its clears (RenderPaths), the game-over test, swap, one GL error report. On the
// desktop it returns after finish; in a page the browser drives the frames and the program ends
// after finish.
#pragma once

struct GLFWwindow;

void runFrameLoop(GLFWwindow* window, void (*finish)());
