// A gamepad as the game's actions: the right stick turns the view at a rate proportional to its
// deflection beyond a dead zone, the right trigger or A grips, and Start, Back, Y and B hold the
// keys BACKSPACE, F1, G and SHIFT, so each acts with that key's cooldown and console lines. The
// state is GLFW's gamepad layout, copied by the caller, so this needs no window library.
#pragma once

// GLFW's gamepad buttons and axes, in its order.
enum GamepadButton {
    kPadA, kPadB, kPadX, kPadY, kPadLeftBumper, kPadRightBumper, kPadBack, kPadStart, kPadGuide,
    kPadLeftThumb, kPadRightThumb, kPadUp, kPadRight, kPadDown, kPadLeft, kPadButtons
};
enum GamepadAxis { kPadLeftX, kPadLeftY, kPadRightX, kPadRightY, kPadLeftTrigger, kPadRightTrigger, kPadAxes };

// Sticks from -1 to 1 (Y positive downwards), triggers from -1 at rest to 1 fully pulled.
struct GamepadState {
    float axes[kPadAxes] = {0.0f, 0.0f, 0.0f, 0.0f, -1.0f, -1.0f};
    unsigned char buttons[kPadButtons] = {};
};

constexpr float kPadDeadZone = 0.2f;          // of a stick axis's travel, ignored around its centre
constexpr float kPadTurnRate = 180.0f;        // degrees a second at full tilt
constexpr float kPadTriggerThreshold = 0.3f;  // of the trigger's travel, from where it grips

// What the pad does in one frame.
struct GamepadActions {
    float yawDegrees = 0.0f;    // to the right
    float pitchDegrees = 0.0f;  // upwards
    bool grip = false;          // as the left mouse button held
    bool restart = false;       // Start: BACKSPACE held
    bool help = false;          // Back: F1 held
    bool ghost = false;         // Y: G held
    bool freeze = false;        // B: SHIFT held
};

// The actions of a frame of deltaTime seconds with the pad in this state; invertY turns the
// stick's vertical axis the way the mouse's is turned with the same setting.
GamepadActions mapGamepad(const GamepadState& state, double deltaTime, bool invertY);

// Whether the actions hold the key (a GLFW key code), as the controls read keys.
bool padHoldsKey(const GamepadActions& actions, int glfwKey);
