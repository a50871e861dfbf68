// A gamepad's state to the game's actions, without a device: the right stick's dead zone and
// proportional turn, invert-Y as the mouse has it, the trigger's threshold, A or the trigger to
// grip, each button to the key the controls read (with that key's own lines), and releases.
#include "game/Gamepad.h"

#include "GameFixture.h"
#include "scene/GripPoint.h"
#include "scene/Player.h"

#include <gtest/gtest.h>

namespace {

GamepadState stick(float x, float y) {
    GamepadState state;
    state.axes[kPadRightX] = x;
    state.axes[kPadRightY] = y;
    return state;
}

TEST(Gamepad, RightStickTurnsInProportionBeyondTheDeadZone) {
    struct Case {
        const char* what;
        float x, y;
        double seconds;
        bool invertY;
        float yaw, pitch;  // degrees
    };
    // 180 degrees a second at full tilt; past the dead zone of 0.2 the share rises from 0.
    const Case cases[] = {
        {"centred", 0.0f, 0.0f, 0.1, false, 0.0f, 0.0f},
        {"at the dead zone's edge", 0.2f, -0.2f, 0.1, false, 0.0f, 0.0f},
        {"within the dead zone, leftwards and down", -0.19f, 0.15f, 0.1, false, 0.0f, 0.0f},
        {"half tilt right", 0.6f, 0.0f, 0.1, false, 9.0f, 0.0f},
        {"full tilt left", -1.0f, 0.0f, 0.1, false, -18.0f, 0.0f},
        {"full tilt right over half the time", 1.0f, 0.0f, 0.05, false, 9.0f, 0.0f},
        {"beyond full tilt", 1.3f, 0.0f, 0.1, false, 18.0f, 0.0f},
        {"up, looks up", 0.0f, -1.0f, 0.1, false, 0.0f, 18.0f},
        {"half down, looks down", 0.0f, 0.6f, 0.1, false, 0.0f, -9.0f},
        {"up, inverted: looks down", 0.0f, -1.0f, 0.1, true, 0.0f, -18.0f},
        {"half down, inverted: looks up", 0.0f, 0.6f, 0.1, true, 0.0f, 9.0f},
        {"the axes apart: x in the dead zone, y not", 0.1f, -0.6f, 0.1, false, 0.0f, 9.0f},
        {"no time, no turn", 1.0f, 1.0f, 0.0, false, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        const GamepadActions a = mapGamepad(stick(c.x, c.y), c.seconds, c.invertY);
        EXPECT_NEAR(a.yawDegrees, c.yaw, 1e-4f) << c.what;
        EXPECT_NEAR(a.pitchDegrees, c.pitch, 1e-4f) << c.what;
    }
}

TEST(Gamepad, StickTurnsTheViewAsTheMouseDoes) {
    // Pushed up, the stick tilts the view as the mouse moved up does, with invert-Y and without.
    for (bool invertY : {false, true}) {
        Camera byMouse(800.0f, 600.0f, glm::mat4(1.0f));
        byMouse.invertY = invertY;
        Camera byPad = byMouse;
        MouseLook look;
        applyCursorMove(byMouse, look, 400.0, 300.0);
        applyCursorMove(byMouse, look, 440.0, 260.0);  // right and up, 10 degrees each
        const GamepadActions a = mapGamepad(stick(0.6f, -0.6f), 10.0 / 90.0, invertY);
        turnCamera(byPad, a.yawDegrees, a.pitchDegrees);
        EXPECT_NEAR(byPad.yaw, byMouse.yaw, 1e-4f) << "invert-Y " << invertY;
        EXPECT_NEAR(byPad.pitch, byMouse.pitch, 1e-4f) << "invert-Y " << invertY;
    }
}

TEST(Gamepad, ButtonsAndTriggerToActions) {
    struct Case {
        const char* what;
        int button;     // held, or -1
        float trigger;  // the right trigger's axis, -1 at rest
        bool grip, restart, help, ghost, freeze;
    };
    const Case cases[] = {
        {"nothing held", -1, -1.0f, false, false, false, false, false},
        {"A grips", kPadA, -1.0f, true, false, false, false, false},
        {"trigger fully pulled grips", -1, 1.0f, true, false, false, false, false},
        {"trigger past 30% grips", -1, -0.38f, true, false, false, false, false},
        {"trigger short of 30% does not", -1, -0.42f, false, false, false, false, false},
        {"Start restarts", kPadStart, -1.0f, false, true, false, false, false},
        {"Back shows help", kPadBack, -1.0f, false, false, true, false, false},
        {"Y shows or hides the ghost", kPadY, -1.0f, false, false, false, true, false},
        {"B freezes", kPadB, -1.0f, false, false, false, false, true},
        {"X does nothing", kPadX, -1.0f, false, false, false, false, false},
        {"left bumper does nothing", kPadLeftBumper, -1.0f, false, false, false, false, false},
        {"right bumper does nothing", kPadRightBumper, -1.0f, false, false, false, false, false},
        {"guide does nothing", kPadGuide, -1.0f, false, false, false, false, false},
        {"pad down does nothing", kPadDown, -1.0f, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        GamepadState state;
        if (c.button >= 0) state.buttons[c.button] = 1;
        state.axes[kPadRightTrigger] = c.trigger;
        state.axes[kPadLeftTrigger] = 1.0f;  // the left trigger never grips
        const GamepadActions a = mapGamepad(state, 1.0 / 60.0, false);
        EXPECT_EQ(a.grip, c.grip) << c.what;
        EXPECT_EQ(a.restart, c.restart) << c.what;
        EXPECT_EQ(a.help, c.help) << c.what;
        EXPECT_EQ(a.ghost, c.ghost) << c.what;
        EXPECT_EQ(a.freeze, c.freeze) << c.what;
        EXPECT_EQ(a.yawDegrees, 0.0f) << c.what;
        EXPECT_EQ(a.pitchDegrees, 0.0f) << c.what;
    }
}

// The controls reading the keys the pad holds, as the window's controls do.
class PadKeys : public FakeControlsIO {
public:
    bool isKeyDown(int key) const override { return padHoldsKey(pad, key); }
    bool isLeftButtonDown() const override { return pad.grip; }
    GamepadActions pad;
};

class GamepadControls : public LevelTest {};

TEST_F(GamepadControls, EachButtonGivesItsKeysLines) {
    struct Case {
        int button;
        const char* lines;
    };
    const Case cases[] = {
        {kPadBack, "F1 key pressed.\nDisplaying help\n"},
        {kPadY, "G key pressed.\nGhost hidden\n"},
        {kPadB, "SHIFT key pressed.\nPlayer movement frozen\n"},
        {kPadStart, "BACKSPACE key pressed. GAME RESTARTING\n"},
        {kPadX, ""},
    };
    PadKeys io;
    for (const Case& c : cases) {
        GamepadState state;
        state.buttons[c.button] = 1;
        gFrameTimer.deltaTime = 1.0 / 60.0;
        io.pad = mapGamepad(state, gFrameTimer.deltaTime, false);
        CoutCapture capture;
        processInput(io);
        const std::string printed = capture.text();
        // A restart rebuilds the level, which prints more; its key line comes first.
        EXPECT_EQ(printed.substr(0, std::string(c.lines).size()), c.lines) << c.button;
        if (c.lines[0] == '\0') {
            EXPECT_EQ(printed, "") << c.button;
        }
        // Released: nothing more, whatever the cooldowns.
        io.pad = mapGamepad(GamepadState{}, gFrameTimer.deltaTime, false);
        for (int i = 0; i < 60; ++i) {
            CoutCapture quiet;
            processInput(io);
            EXPECT_EQ(quiet.text(), "") << c.button << " released";
        }
    }
}

TEST_F(GamepadControls, TriggerGripsTheAimedHandleAndLetsGo) {
    Player& player = *gSceneHandles.player;
    PadKeys io;
    GamepadState pulled;
    pulled.axes[kPadRightTrigger] = 1.0f;
    player.hasTarget_ = true;
    player.target_ = gWorld->gripPoints_.front();
    gFrameTimer.deltaTime = 1.0 / 60.0;
    io.pad = mapGamepad(pulled, gFrameTimer.deltaTime, false);
    processInput(io);
    EXPECT_TRUE(player.ropeAttached_);
    EXPECT_EQ(io.gripHits, 1);
    io.pad = mapGamepad(GamepadState{}, gFrameTimer.deltaTime, false);
    processInput(io);
    EXPECT_FALSE(player.ropeAttached_);
    EXPECT_EQ(io.gripReleases, 1);
}

}  // namespace
