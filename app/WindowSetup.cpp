// Window hints and the full-screen choice as plain data, and the size test against the GL's
// limits. Every render target of the effects is window-sized, so the window can be no larger
// than the smallest of the viewport, texture and renderbuffer limits.
#include "app/WindowSetup.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <algorithm>

WindowPlan planWindow(const AppSettings& settings, const MonitorMode* primaryMode) {
    WindowPlan plan;
    plan.hints = {
        {GLFW_CONTEXT_VERSION_MAJOR, 3},
        {GLFW_CONTEXT_VERSION_MINOR, 3},
        {GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE},
        {GLFW_RESIZABLE, GLFW_FALSE},
        {GLFW_REFRESH_RATE, settings.refreshRate},
        {GLFW_SAMPLES, 4},
    };
    if (!settings.fullscreen) return plan;
    if (!primaryMode) {
        plan.notice = "fullscreen is not available (no monitor or video mode found), opening a window instead";
        return plan;
    }
    plan.hints.push_back({GLFW_RED_BITS, primaryMode->redBits});
    plan.hints.push_back({GLFW_GREEN_BITS, primaryMode->greenBits});
    plan.hints.push_back({GLFW_BLUE_BITS, primaryMode->blueBits});
    plan.onMonitor = true;
    return plan;
}

std::string checkWindowSize(int width, int height, const GlSizeLimits& limits) {
    const int common = std::min(limits.maxTextureSize, limits.maxRenderbufferSize);
    const int maxWidth = std::min(limits.maxViewportWidth, common);
    const int maxHeight = std::min(limits.maxViewportHeight, common);
    if (width <= maxWidth && height <= maxHeight) return {};
    return "The window size " + std::to_string(width) + "x" + std::to_string(height) +
           " is larger than OpenGL can render here (at most " + std::to_string(maxWidth) + "x" +
           std::to_string(maxHeight) + "). Terminating...";
}
