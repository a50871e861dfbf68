// The stick's turn is a mouse moved at a steady speed: pushed up it turns the view as the mouse
// moved up does, so invert-Y flips both alike. Past the dead zone the rate rises from zero, with
// no jump at its edge, to kPadTurnRate at full tilt.
#include "game/Gamepad.h"

#include <cmath>

namespace {

// GLFW's key codes, kept here so the game needs no window library.
constexpr int kKeyG = 71;
constexpr int kKeyBackspace = 259;
constexpr int kKeyF1 = 290;
constexpr int kKeyLeftShift = 340;

// The share of full tilt beyond the dead zone, signed: 0 within it, 1 at the end of the travel.
float beyondDeadZone(float axis) {
    const float magnitude = std::fabs(axis);
    if (magnitude <= kPadDeadZone) return 0.0f;
    const float share = std::fmin((magnitude - kPadDeadZone) / (1.0f - kPadDeadZone), 1.0f);
    return axis < 0.0f ? -share : share;
}

bool down(const GamepadState& state, GamepadButton button) { return state.buttons[button] != 0; }

}  // namespace

GamepadActions mapGamepad(const GamepadState& state, double deltaTime, bool invertY) {
    GamepadActions actions;
    const float degrees = static_cast<float>(kPadTurnRate * deltaTime);
    actions.yawDegrees = degrees * beyondDeadZone(state.axes[kPadRightX]);
    const float up = -degrees * beyondDeadZone(state.axes[kPadRightY]);
    actions.pitchDegrees = invertY ? -up : up;
    const float pulled = (state.axes[kPadRightTrigger] + 1.0f) * 0.5f;
    actions.grip = down(state, kPadA) || pulled >= kPadTriggerThreshold;
    actions.restart = down(state, kPadStart);
    actions.help = down(state, kPadBack);
    actions.ghost = down(state, kPadY);
    actions.freeze = down(state, kPadB);
    return actions;
}

bool padHoldsKey(const GamepadActions& actions, int glfwKey) {
    switch (glfwKey) {
    case kKeyBackspace:
        return actions.restart;
    case kKeyF1:
        return actions.help;
    case kKeyG:
        return actions.ghost;
    case kKeyLeftShift:
        return actions.freeze;
    default:
        return false;
    }
}
