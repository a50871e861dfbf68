// The gamepads, read once a frame: each one connected or removed is said on the console, and the
// first one plays (game/Gamepad maps its state to the game's actions; its stick turns the camera
// here, its buttons reach the controls as keys through the window's controls). Natively GLFW's
// gamepad state and joystick callback; in a page the page's script hands the state over.
#pragma once

#include "game/Gamepad.h"

// Process-wide; the joystick callback and pollGamepad write it, the window's controls read it.
struct Gamepads {
    unsigned present = 0;    // pollGamepad: bit j set while joystick j is a gamepad (a page's is bit 0)
    bool changed = true;     // the joystick callback sets it, pollGamepad clears it once it looked again
    GamepadActions actions;  // pollGamepad: what the playing gamepad does this frame; none without one
    GamepadActions previous; // pollGamepad: the frame before's, so a button's press can be told
};

// Whether the pad's buttons press the key (a GLFW key code) this frame: held now, not the frame before.
bool padPressesKey(int glfwKey);

extern Gamepads gGamepads;

// Has the window system report joysticks coming and going (desktop; a page's script watches them).
void watchGamepads();

// Once a frame, after the events and before the controls: notes gamepads that came or went, reads
// the first one and turns the camera by its stick over deltaTime seconds.
void pollGamepad(double deltaTime);
