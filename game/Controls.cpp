// One call per frame, between event polling and the scene update. Each switch key prints the
// key line, flips its switch, prints the new state and waits KEY_COOLDOWN before acting again.
#include "game/Controls.h"

#include "core/AppSettings.h"
#include "core/GameSettings.h"
#include "core/GameStatus.h"
#include "game/Level.h"
#include "game/Restart.h"
#include "scene/Player.h"

#include <iostream>

namespace {

// GLFW's key codes, kept here so the controls need no window library.
constexpr int kKeyG = 71;
constexpr int kKeyM = 77;
constexpr int kKeyS = 83;
constexpr int kKeyEscape = 256;
constexpr int kKeyBackspace = 259;
constexpr int kKeyEnd = 269;
constexpr int kKeyF1 = 290;
constexpr int kKeyF2 = 291;
constexpr int kKeyF3 = 292;
constexpr int kKeyF4 = 293;
constexpr int kKeyF5 = 294;
constexpr int kKeyF6 = 295;
constexpr int kKeyF7 = 296;
constexpr int kKeyF9 = 298;
constexpr int kKeyF10 = 299;
constexpr int kKeyLeftShift = 340;
constexpr int kKeyRightShift = 344;

void line(const char* text) { std::cout << text << std::endl; }

// Stops once the timer is at or below zero: 0.5 with steps of 0.2 goes to 0.3, 0.1 and about -0.1,
// then stays there.
void countDown(float& timer, double deltaTime) {
    if (timer > 0.0f) timer = static_cast<float>(timer - deltaTime);
}

// Whether the frame is held (keys act on new presses only).
bool heldFrame = false;

// True when the key is held and its timer has run out, or in a held frame when it was pressed;
// the caller then acts and re-arms it.
bool ready(ControlsIO& io, int key, const float& timer) {
    // The timer test belongs to the second branch alone, so in a held frame a new press acts even
    // while its cooldown is still running.
    return heldFrame ? io.wasPressed(key) : io.isKeyDown(key) && timer <= 0.0f;
}

// Both value and timer are references into the caller's state. The state line is chosen after the
// flip, so it names the new state.
void flipSwitch(bool& value, const char* keyLine, const char* onLine, const char* offLine, float& timer) {
    line(keyLine);
    value = !value;
    line(value ? onLine : offLine);
    timer = KEY_COOLDOWN;
}

void functionKeys(ControlsIO& io) {
    RenderToggles& t = gRenderToggles;
    if (ready(io, kKeyF1, t.helpCooldown)) {
        flipSwitch(t.helpVisible, "F1 key pressed.", "Displaying help", "Hiding help", t.helpCooldown);
    }
    if (ready(io, kKeyF2, t.fpsCooldown)) {
        flipSwitch(t.fpsVisible, "F2 key pressed.", "Showing FPS", "Hiding FPS", t.fpsCooldown);
    }
    if (ready(io, kKeyF3, t.wireframeCooldown)) {
        line("F3 key pressed.");
        // Without wireframe support the switch keeps its value, but the cooldown below is still
        // armed, so a key kept down does not print the message every frame.
        if (io.wireframeAvailable()) {
            io.setPolygonMode(!t.wireframe);
            t.wireframe = !t.wireframe;
            line(t.wireframe ? "Wireframing enabled" : "Wireframing disabled");
        } else {
            line("Wireframing is not available here");
        }
        t.wireframeCooldown = KEY_COOLDOWN;
    }
    if (ready(io, kKeyF4, t.samplingCooldown)) {
        flipSwitch(t.nearestSampling, "F4 key pressed.", "Texture Sampling Quality: Nearest Neighbour",
                   "Texture Sampling Quality: Linear", t.samplingCooldown);
        // Comes after the flip because the call is given no value: nearestSampling must already
        // hold the new choice.
        io.applySamplingQuality();
    }
    if (ready(io, kKeyF5, t.mipmapCooldown)) {
        static const char* const kStates[] = {"MipMaps: off", "MipMaps: Nearest Neighbour", "MipMaps: Linear"};
        line("F5 key pressed.");
        // Steps 0, 1, 2 and back to 0. A value above 2 also wraps to 0, which keeps the index
        // within kStates.
        t.mipmapMode = t.mipmapMode >= 2 ? 0 : t.mipmapMode + 1;
        line(kStates[t.mipmapMode]);
        t.mipmapCooldown = KEY_COOLDOWN;
        io.applyMipmapMode();
    }
    if (ready(io, kKeyF6, t.shadowMapCooldown)) {
        flipSwitch(t.shadowMapVisible, "F6 key pressed.", "Displaying shadow map.", "Hiding shadow map.",
                   t.shadowMapCooldown);
    }
    if (ready(io, kKeyF7, t.bloomCooldown)) {
        flipSwitch(t.bloomEnabled, "F7 key pressed.", "Bloom/HDR enabled", "Bloom/HDR disabled", t.bloomCooldown);
    }
    if (ready(io, kKeyF9, t.blendingCooldown)) {
        flipSwitch(t.blendingEnabled, "F9 key pressed.", "Blending enabled", "Blending disabled", t.blendingCooldown);
    }
    if (ready(io, kKeyF10, t.postEffectCooldown)) {
        static const char* const kStates[] = {"Motion Blur: off, Depth of Field: off",
                                              "Motion Blur: ON, Depth of Field: off",
                                              "Motion Blur: off, Depth of Field: ON"};
        line("F10 key pressed.");
        // One number selects the effect, so motion blur and depth of field are not on together:
        // off, motion blur, depth of field, then off again.
        t.postEffectMode = t.postEffectMode >= 2 ? 0 : t.postEffectMode + 1;
        line(kStates[t.postEffectMode]);
        t.postEffectCooldown = KEY_COOLDOWN;
    }
    if (ready(io, kKeyG, t.ghostCooldown)) {
        flipSwitch(t.ghostVisible, "G key pressed.", "Ghost shown", "Ghost hidden", t.ghostCooldown);
    }
    if (ready(io, kKeyM, t.soundCooldown)) {
        line("M key pressed.");
        // The sound state lives in gGameSettings, not in the toggles. The new value is worked out
        // once, so the sound layer, the message and the setting agree.
        const bool on = !gGameSettings.soundOn();
        io.setSoundOn(on);
        line(on ? "Sound on" : "Sound off");
        t.soundCooldown = KEY_COOLDOWN;
        gGameSettings.setSoundOn(on);
    }
}

}  // namespace

void processInput(ControlsIO& io) { processInput(io, gFrameTimer.deltaTime, false); }

void processInput(ControlsIO& io, double cooldownStep, bool held) {
    RenderToggles& t = gRenderToggles;
    const double dt = cooldownStep;
    // ready() reads this file-wide flag, so it has to be set before the first key is tested.
    heldFrame = held;
    // All timers run down before any key is tested, so a key whose wait ends in this frame can act
    // in it. With 0.2 second frames, a key kept down acts again on the third frame after.
    for (float* timer : {&t.helpCooldown, &t.fpsCooldown, &t.wireframeCooldown, &t.samplingCooldown,
                         &t.mipmapCooldown, &t.shadowMapCooldown, &t.bloomCooldown, &t.blendingCooldown,
                         &t.postEffectCooldown, &t.freezeCooldown, &t.restartCooldown, &t.spawnCooldown,
                         &t.ghostCooldown, &t.soundCooldown}) {
        countDown(*timer, dt);
    }

    // Has no cooldown, since setting false again changes nothing. The rest of the frame's controls
    // still run.
    if (io.isKeyDown(kKeyEscape) || io.isKeyDown(kKeyEnd)) gGameStatus.running = false;

    if (ready(io, kKeyS, t.spawnCooldown)) {
        spawnGripPoint();
        t.spawnCooldown = KEY_COOLDOWN;
    }

    functionKeys(io);

    Player* player = gSceneHandles.player;
    // Both shift keys share one timer and one test, so pressing them together toggles once.
    if (ready(io, kKeyLeftShift, t.freezeCooldown) || ready(io, kKeyRightShift, t.freezeCooldown)) {
        line("SHIFT key pressed.");
        // The two flags are flipped separately, each from its own value; with no player only
        // frozen changes.
        if (player) player->movementEnabled_ = !player->movementEnabled_;
        gGameStatus.frozen = !gGameStatus.frozen;
        line(gGameStatus.frozen ? "Player movement frozen" : "Player movement unfrozen");
        t.freezeCooldown = KEY_COOLDOWN;
    }

    if (player) {
        if (io.isLeftButtonDown()) {
            // Runs while the button is down, not just on the click, so a target that appears later
            // is still gripped. An attached rope prevents a second grip and a repeated sound.
            if (player->hasTarget_ && !player->ropeAttached_) {
                player->gripTarget();
                io.playGripHit();
            }
            // Tested afresh instead of in an else, so a rope attached by gripTarget() just above
            // is refreshed in the same frame.
            if (player->ropeAttached_) player->refreshRope();
        } else {
            // The held grip point is checked before releaseGrip(), which runs on every frame with
            // the button up; the sound plays only if something was held.
            if (player->heldGripPoint_) io.playGripRelease();
            player->releaseGrip();
        }
    }

    // Restart comes last, after the final use of the player pointer fetched above.
    if (ready(io, kKeyBackspace, t.restartCooldown)) {
        line("BACKSPACE key pressed. GAME RESTARTING");
        restartGame();
        t.restartCooldown = KEY_COOLDOWN;
    }
}
