// With no gamepad a frame costs the test of one word and the clearing of the actions: only the
// joystick callback makes the game look at the joysticks again. Only joysticks with a gamepad
// mapping play; GLFW's mapping puts any gamepad's sticks, triggers and buttons in one layout. The
// browser's GLFW has none of this (no gamepad state, one read a frame), so a page takes the state
// from its script.
#include "app/Gamepads.h"

#include "core/Platform.h"
#include "game/World.h"
#include "render/Camera.h"

#include <GLFW/glfw3.h>

#include <cstring>
#include <iostream>
#include <string>

Gamepads gGamepads;

namespace {

// One line for each gamepad that came (named by name(j)) or went between the two sets.
template <class Name>
void sayChanges(unsigned before, unsigned now, Name name) {
    for (int j = 0; j < 16; ++j) {
        const unsigned bit = 1u << j;
        if ((before & bit) && !(now & bit)) std::cout << "gamepad removed" << std::endl;
        if (!(before & bit) && (now & bit)) std::cout << "gamepad connected: " << name(j) << std::endl;
    }
}

void play(const GamepadState& state, double deltaTime) {
    Camera* camera = gWorld ? gWorld->camera_ : nullptr;
    if (!camera) return;
    gGamepads.actions = mapGamepad(state, deltaTime, camera->invertY);
    if (gGamepads.actions.yawDegrees != 0.0f || gGamepads.actions.pitchDegrees != 0.0f) {
        turnCamera(*camera, gGamepads.actions.yawDegrees, gGamepads.actions.pitchDegrees);
    }
}

#ifndef __EMSCRIPTEN__
void onJoystick(int, int) { gGamepads.changed = true; }

void lookAgain() {
    unsigned now = 0;
    for (int j = GLFW_JOYSTICK_1; j <= GLFW_JOYSTICK_LAST && j < 16; ++j) {
        if (glfwJoystickIsGamepad(j)) now |= 1u << j;
    }
    sayChanges(gGamepads.present, now, [](int j) {
        const char* name = glfwGetGamepadName(j);
        return std::string(name ? name : "");
    });
    gGamepads.present = now;
    gGamepads.changed = false;
}
#endif

}  // namespace

void watchGamepads() {
#ifndef __EMSCRIPTEN__
    glfwSetJoystickCallback(onJoystick);
#endif
}

bool padPressesKey(int glfwKey) {
    return padHoldsKey(gGamepads.actions, glfwKey) && !padHoldsKey(gGamepads.previous, glfwKey);
}

void pollGamepad(double deltaTime) {
    gGamepads.previous = gGamepads.actions;
    gGamepads.actions = GamepadActions{};
#ifdef __EMSCRIPTEN__
    GamepadState state;
    std::string name;
    const unsigned now = pageGamepad(state.axes, state.buttons, name) ? 1u : 0u;
    sayChanges(gGamepads.present, now, [&name](int) { return name; });
    gGamepads.present = now;
    if (now) play(state, deltaTime);
#else
    if (gGamepads.changed) lookAgain();
    if (gGamepads.present == 0) return;
    int first = 0;
    while (!(gGamepads.present & (1u << first))) ++first;
    GLFWgamepadstate raw;
    if (!glfwGetGamepadState(first, &raw)) return;
    GamepadState state;
    static_assert(sizeof state.axes == sizeof raw.axes && sizeof state.buttons == sizeof raw.buttons,
                  "GLFW's gamepad layout");
    std::memcpy(state.axes, raw.axes, sizeof state.axes);
    std::memcpy(state.buttons, raw.buttons, sizeof state.buttons);
    play(state, deltaTime);
#endif
}
