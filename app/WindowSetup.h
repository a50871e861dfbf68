// The decisions of window creation that need no window: which hints GLFW gets, whether a monitor
// is passed for full screen, and whether the GL can render a window of the asked-for size. Kept
// free of GLFW and GL calls so they can be checked without a display; createWindow applies them.
#pragma once

#include "core/AppSettings.h"

#include <string>
#include <vector>

struct WindowHint {
    int hint = 0;   // a GLFW_* window hint
    int value = 0;
};

// The colour depths of the primary monitor's current video mode.
struct MonitorMode {
    int redBits = 0;
    int greenBits = 0;
    int blueBits = 0;
};

struct WindowPlan {
    std::vector<WindowHint> hints;  // in the order they are given
    bool onMonitor = false;         // full screen on the primary monitor
    std::string notice;             // a console line to print before the window opens; may be empty
};

// primaryMode is the primary monitor's current mode, or null when there is no monitor or mode
// (then a full screen cannot be had and the game opens a window, saying so).
WindowPlan planWindow(const AppSettings& settings, const MonitorMode* primaryMode);

// What the GL of the context reports it can render.
struct GlSizeLimits {
    int maxViewportWidth = 0;   // GL_MAX_VIEWPORT_DIMS
    int maxViewportHeight = 0;
    int maxTextureSize = 0;      // GL_MAX_TEXTURE_SIZE
    int maxRenderbufferSize = 0; // GL_MAX_RENDERBUFFER_SIZE
};

// Empty when a width x height window can be rendered under the limits; otherwise the console line
// naming the size asked for and the largest size the GL allows.
std::string checkWindowSize(int width, int height, const GlSizeLimits& limits);
