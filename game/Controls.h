// Keyboard and mouse controls: display switches with per-key cooldowns, the sound switch, quit,
// spawn, freeze, grip and release with their sounds, restart. Keys are read as held states; a key that acted
// waits KEY_COOLDOWN seconds before it acts again. Input, sound and GL side effects reach the
// controls through ControlsIO, so tests can script them.
#pragma once

#include "core/RenderToggles.h"

constexpr float KEY_COOLDOWN = 0.5f;

// What the controls read from and do to the outside world.
class ControlsIO {
public:
    virtual ~ControlsIO() = default;
    virtual bool isKeyDown(int glfwKey) const = 0;
    // Whether the key went down since the last frame (a tap, held or already released).
    virtual bool wasPressed(int) const { return false; }
    virtual bool isLeftButtonDown() const = 0;
    virtual void playGripHit() = 0;
    virtual void playGripRelease() = 0;
    virtual void setPolygonMode(bool wireframe) = 0;  // GL line or fill mode
    // False where the GL cannot draw wireframe (a browser without the extension): F3 says so.
    virtual bool wireframeAvailable() const { return true; }
    virtual void applySamplingQuality() = 0;
    virtual void applyMipmapMode() = 0;
    // The sound switch (M); the tools that play no sound need not hear it.
    virtual void setSoundOn(bool) {}
};

// The game's own: GLFW key and button state of the window, the sound layer, GL.
ControlsIO& windowControlsIO();

// One frame's controls; the key cooldowns run down by the frame's time.
void processInput(ControlsIO& io);
// The same with the cooldowns run down by the given time. While the game is held no time passes
// and no cooldown runs out: a key acts on each new press instead of while it is held (and its
// cooldown, set as usual, runs from the hold's end).
void processInput(ControlsIO& io, double cooldownStep, bool held);
