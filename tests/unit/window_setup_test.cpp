// The window's hints, the full-screen choice and the size test against the GL's limits, checked
// as data without a display. The figures come from what the window must be: a 3.3 core context,
// 4 samples, not resizable, the refresh rate of the command line, the monitor's colour depths.
#include "app/WindowSetup.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <gtest/gtest.h>

#include <climits>
#include <utility>
#include <vector>

namespace {

using Hints = std::vector<std::pair<int, int>>;

// Flattens the plan's hints into plain pairs, which compare with == and print on failure. Order
// and length count too, so an extra, missing or moved hint fails the test as surely as a wrong
// value.
Hints hintsOf(const WindowPlan& plan) {
    Hints hints;
    for (const WindowHint& h : plan.hints) hints.emplace_back(h.hint, h.value);
    return hints;
}

// Only the two settings that the cases vary are parameters. The size is the same in every case and
// no expectation depends on it.
AppSettings settings(bool fullscreen, int refreshRate) {
    AppSettings s;
    s.windowWidth = 1024;
    s.windowHeight = 768;
    s.fullscreen = fullscreen;
    s.refreshRate = refreshRate;
    return s;
}

// The hints expected in every case, in the order the plan must list them. A full-screen plan has
// these same entries first and the colour depths after them.
Hints windowHints(int refreshRate) {
    return {{GLFW_CONTEXT_VERSION_MAJOR, 3}, {GLFW_CONTEXT_VERSION_MINOR, 3},
            {GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE}, {GLFW_RESIZABLE, GLFW_FALSE},
            {GLFW_REFRESH_RATE, refreshRate}, {GLFW_SAMPLES, 4}};
}

TEST(WindowPlan, HintsAndMonitorForEachChoice) {
    const MonitorMode mode{8, 6, 5};  // distinct depths, so a mixed-up channel shows
    Hints fullscreenHints = windowHints(75);
    fullscreenHints.insert(fullscreenHints.end(), {{GLFW_RED_BITS, 8}, {GLFW_GREEN_BITS, 6}, {GLFW_BLUE_BITS, 5}});
    const std::string noFullscreen =
        "fullscreen is not available (no monitor or video mode found), opening a window instead";
    struct Case {
        const char* name;
        bool fullscreen;
        int refreshRate;
        const MonitorMode* mode;
        Hints hints;
        bool onMonitor;
        std::string notice;
    };
    // The first row passes a monitor mode although a window is asked for, so it fails if the
    // depths leak into a windowed plan. The second expects a refresh rate of 0 to be handed on as
    // a hint of 0, not dropped. The last asks for full screen with a null mode, which must give
    // the plain window hints plus the notice.
    const Case cases[] = {
        {"window, refresh rate 60", false, 60, &mode, windowHints(60), false, ""},
        {"window, refresh rate 0 (two arguments)", false, 0, nullptr, windowHints(0), false, ""},
        {"fullscreen on the monitor's depths", true, 75, &mode, fullscreenHints, true, ""},
        {"fullscreen without a monitor opens a window and says so", true, 75, nullptr, windowHints(75), false,
         noFullscreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WindowPlan plan = planWindow(settings(c.fullscreen, c.refreshRate), c.mode);
        EXPECT_EQ(hintsOf(plan), c.hints);
        EXPECT_EQ(plan.onMonitor, c.onMonitor);
        EXPECT_EQ(plan.notice, c.notice);
    }
}

// An empty line means the size is accepted; otherwise the whole message is compared, including the
// limit it quotes. Sizes equal to a limit pass, and one pixel more on either axis fails.
TEST(WindowSize, AcceptedUpToTheSmallestLimit) {
    const GlSizeLimits llvmpipe{16384, 16384, 16384, 16384};
    // Each limit lower than the others in turn, so every one of them is seen to count.
    const GlSizeLimits viewport{4000, 3000, 8192, 8192};
    // The third and fourth limits each hold for both axes, while the first two are separate for
    // width and height. Here the width allowed is the smaller of 8192 and 2048, and the height
    // likewise, so 2048x2048 passes and 2049x100 is refused with "at most 2048x2048".
    const GlSizeLimits texture{8192, 8192, 2048, 8192};
    const GlSizeLimits renderbuffer{8192, 8192, 8192, 1024};
    struct Case {
        int width, height;
        GlSizeLimits limits;
        std::string line;  // empty: the size is accepted
    };
    // The INT_MAX row needs a check that compares the width as it is, since adding to it first
    // would overflow.
    const Case cases[] = {
        {1, 1, llvmpipe, ""},
        {800, 600, llvmpipe, ""},
        {16384, 600, llvmpipe, ""},
        {600, 16384, llvmpipe, ""},
        {16384, 16384, llvmpipe, ""},
        {16385, 600, llvmpipe,
         "The window size 16385x600 is larger than OpenGL can render here (at most 16384x16384). Terminating..."},
        {600, 16385, llvmpipe,
         "The window size 600x16385 is larger than OpenGL can render here (at most 16384x16384). Terminating..."},
        {40000, 600, llvmpipe,
         "The window size 40000x600 is larger than OpenGL can render here (at most 16384x16384). Terminating..."},
        {INT_MAX, 600, llvmpipe,
         "The window size 2147483647x600 is larger than OpenGL can render here (at most 16384x16384). "
         "Terminating..."},
        {4000, 3000, viewport, ""},
        {4001, 3000, viewport,
         "The window size 4001x3000 is larger than OpenGL can render here (at most 4000x3000). Terminating..."},
        {4000, 3001, viewport,
         "The window size 4000x3001 is larger than OpenGL can render here (at most 4000x3000). Terminating..."},
        {2048, 2048, texture, ""},
        {2049, 100, texture,
         "The window size 2049x100 is larger than OpenGL can render here (at most 2048x2048). Terminating..."},
        {1024, 1024, renderbuffer, ""},
        {100, 1025, renderbuffer,
         "The window size 100x1025 is larger than OpenGL can render here (at most 1024x1024). Terminating..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(checkWindowSize(c.width, c.height, c.limits), c.line);
    }
}

}  // namespace
