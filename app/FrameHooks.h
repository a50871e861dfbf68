// Lets a tool drive the real game window (the autopilot demo, benchmarks): its own controls
// instead of the window's, and a call after each frame's event polling. The game sets neither.
#pragma once

#include <functional>

class ControlsIO;

struct FrameHooks {
    ControlsIO* controls = nullptr;                     // tool; null means the window's own controls
    std::function<void(double deltaTime)> afterEvents;  // tool; may turn the camera
    std::function<void()> afterFrame;                   // tool; runs after the buffer swap
};

extern FrameHooks gFrameHooks;
