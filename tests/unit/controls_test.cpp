// The controls with scripted keys and mouse at 60 steps per second.
#include "GameFixture.h"

#include "core/GameSettings.h"
#include "game/FrameStep.h"
#include "scene/GripPoint.h"
#include "scene/Player.h"

#include "support/TestProcess.h"

#include <filesystem>
#include <sstream>

namespace {

// Feeds scripted keys, presses and a mouse button to processInput through a FakeControlsIO, then
// checks the printed text, the toggles, the player's state and the calls the fake recorded. Most
// tests go through hold, which runs whole frames and returns only the text printed during that
// call. Toggles and cooldowns are global, so they carry over from one hold to the next within a
// test, and repeating a key takes about half a second. The held-game test calls processInput
// directly because it must pass its own time step and hold flag.
class Controls : public LevelTest {
protected:
    // Runs frames of 1/60 s with the given keys held, returning what the controls printed.
    std::string hold(std::set<int> keys, double seconds) {
        // Only the keys are set and cleared here. leftButton stays as the test left it, so a mouse
        // button can stay down across several calls.
        io.keys = std::move(keys);
        CoutCapture capture;
        // Adding 0.5 rounds to the nearest frame where the cast alone would truncate: 1.0 / 60.0
        // gives 1.5 and so one frame, 1.2 gives 72.
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) {
            gFrameTimer.deltaTime = 1.0 / 60.0;
            processInput(io);
        }
        io.keys.clear();
        return capture.text();
    }
    static int count(const std::string& text, const std::string& line) {
        int n = 0;
        for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
        return n;
    }
    FakeControlsIO io;
};

TEST_F(Controls, HeldKeyActsEveryHalfSecond) {
    const std::string out = hold({290}, 1.2);
    // In 72 frames the key acts at about 0, 0.5 and 1.0 s. Three toggles from hidden leave the
    // help visible. The two lines compared below have 16 characters each, hence 32.
    EXPECT_EQ(count(out, "F1 key pressed.\n"), 3);
    EXPECT_TRUE(gRenderToggles.helpVisible);
    EXPECT_EQ(out.substr(0, 32), "F1 key pressed.\nDisplaying help\n");
}

TEST_F(Controls, FunctionKeysFromTheStartState) {
    struct Case {
        int key;
        const char* lines;
    };
    const Case cases[] = {
        {290, "F1 key pressed.\nDisplaying help\n"},
        {291, "F2 key pressed.\nShowing FPS\n"},
        {292, "F3 key pressed.\nWireframing enabled\n"},
        {293, "F4 key pressed.\nTexture Sampling Quality: Nearest Neighbour\n"},
        {294, "F5 key pressed.\nMipMaps: off\n"},
        {295, "F6 key pressed.\nDisplaying shadow map.\n"},
        {296, "F7 key pressed.\nBloom/HDR disabled\n"},
        {297, ""},  // F8 has no function
        {298, "F9 key pressed.\nBlending disabled\n"},
        {299, "F10 key pressed.\nMotion Blur: off, Depth of Field: off\n"},
        {71, "G key pressed.\nGhost hidden\n"},
    };
    // Each key gets one frame with no pause between cases, so one key's cooldown must not block
    // another key. The changes pile up, and the checks after the loop see what all the keys left
    // behind.
    for (const Case& c : cases) EXPECT_EQ(hold({c.key}, 1.0 / 60.0), c.lines) << c.key;
    EXPECT_EQ(gRenderToggles.mipmapMode, 0);
    EXPECT_EQ(gRenderToggles.postEffectMode, 0);
    EXPECT_FALSE(gRenderToggles.ghostVisible);
    EXPECT_EQ(io.polygonModes, std::vector<bool>{true});
    EXPECT_EQ(io.samplingApplied, 1);
    EXPECT_EQ(io.mipmapApplied, 1);
}

// Without wireframe (a browser lacking the extension) F3 says so once per press and changes nothing.
TEST_F(Controls, F3WithoutWireframeSaysSo) {
    io.wireframe = false;
    const std::string out = hold({292}, 0.6);
    // 36 frames fit the press at 0 and one repeat at 0.5 s. The refusal must start the cooldown
    // too, or the message would print on every frame.
    EXPECT_EQ(out, "F3 key pressed.\nWireframing is not available here\n"
                   "F3 key pressed.\nWireframing is not available here\n");
    EXPECT_TRUE(io.polygonModes.empty());
    EXPECT_FALSE(gRenderToggles.wireframe);
}

TEST_F(Controls, CyclingSwitchesWrap) {
    std::string out;
    // Each key acts in the first of its 30 frames, and the 29 left are too few for a repeat; it
    // then cools down while the other key is held. The first press goes to off, mode 0, so the
    // wrap comes first.
    for (int i = 0; i < 3; ++i) out += hold({299}, 0.5) + hold({294}, 0.5);
    EXPECT_EQ(out,
              "F10 key pressed.\nMotion Blur: off, Depth of Field: off\n"
              "F5 key pressed.\nMipMaps: off\n"
              "F10 key pressed.\nMotion Blur: ON, Depth of Field: off\n"
              "F5 key pressed.\nMipMaps: Nearest Neighbour\n"
              "F10 key pressed.\nMotion Blur: off, Depth of Field: ON\n"
              "F5 key pressed.\nMipMaps: Linear\n");
}

TEST_F(Controls, SpawnHeldOneSecond) {
    const std::string out = hold({83}, 1.0);
    const int spawned = count(out, "grip9 created.\n");
    // The third spawn falls due right around the last frame, where rounding of the summed steps
    // decides, so 2 and 3 both pass. With 2 spawned the lists below must hold 43, 63 and 64
    // entries.
    EXPECT_GE(spawned, 2);
    EXPECT_LE(spawned, 3);
    EXPECT_EQ(gWorld->gripPoints_.size(), 41u + spawned);
    EXPECT_EQ(gWorld->objects_.size(), 61u + spawned);
    EXPECT_EQ(gWorld->renderComponents_.size(), 62u + spawned);
    EXPECT_EQ(gWorld->gripPoints_.back()->getName(), "grip9");
    EXPECT_EQ(gWorld->gripPoints_.back()->getPosition(), glm::vec3(0.0f, -16.0f, -10.0f));
    EXPECT_EQ(gWorld->objects_.back(), static_cast<GameObject*>(gWorld->gripPoints_.back()));
}

TEST_F(Controls, ShiftTwiceFreezesAndUnfreezes) {
    std::string out = hold({340}, 1.0 / 60.0);
    EXPECT_FALSE(gWorld->player_->movementEnabled_);
    EXPECT_TRUE(gGameStatus.frozen);
    // Idle frames let the cooldown run out before the second press, which uses the other SHIFT
    // code. Their output is dropped, so out holds only the two presses.
    hold({}, 0.5);
    out += hold({344}, 1.0 / 60.0);
    EXPECT_EQ(out, "SHIFT key pressed.\nPlayer movement frozen\nSHIFT key pressed.\nPlayer movement unfrozen\n");
    EXPECT_TRUE(gWorld->player_->movementEnabled_);
    EXPECT_FALSE(gGameStatus.frozen);
}

TEST_F(Controls, GripAndReleaseEachPlayOnce) {
    Player& player = *gWorld->player_;
    io.leftButton = true;
    hold({}, 0.5);
    EXPECT_EQ(io.gripHits, 0) << "no target, no grip";
    EXPECT_FALSE(player.ropeAttached_);

    GripPoint* first = gWorld->gripPoints_.front();
    // The target is set by hand because hold runs no scene update. The button is still down from
    // before, so the grip happens as soon as a target exists, without a new press.
    player.target_ = first;
    player.hasTarget_ = true;
    first->setTargeted(true);
    hold({}, 0.5);
    // One hit over 30 frames with the button down: the sound belongs to the moment of gripping,
    // not to each frame of holding.
    EXPECT_EQ(io.gripHits, 1);
    EXPECT_EQ(player.heldGripPoint_, first);
    EXPECT_TRUE(player.ropeAttached_);

    io.leftButton = false;
    hold({}, 0.5);
    EXPECT_EQ(io.gripReleases, 1);
    EXPECT_EQ(player.heldGripPoint_, nullptr);
    EXPECT_FALSE(player.ropeAttached_);
}

TEST_F(Controls, EscapeAndEndQuitSilently) {
    for (int key : {256, 269}) {
        // Set again for each key, since the first one has already cleared it.
        gGameStatus.running = true;
        EXPECT_EQ(hold({key}, 1.0 / 60.0), "");
        EXPECT_FALSE(gGameStatus.running);
    }
}

// M switches all sound off and on with the keys' cooldown, and the choice is kept for the next run.
TEST_F(Controls, MSwitchesTheSoundAndKeepsTheChoice) {
    const std::filesystem::path folder = makeTemporaryFolder("cliffhop-sound-");
    ASSERT_FALSE(folder.empty());
    std::ostringstream console;
    // Loading points the global settings at the temporary folder, so the key presses below store
    // their choice there.
    gGameSettings.load(console, folder);
    const std::string out = hold({77}, 0.6);
    EXPECT_EQ(out, "M key pressed.\nSound off\nM key pressed.\nSound on\n");
    EXPECT_EQ(io.soundSwitches, (std::vector<bool>{false, true}));
    hold({}, 0.5);
    // This third press turns the sound off again, so the value read back differs from the default
    // of on.
    hold({77}, 1.0 / 60.0);
    GameSettings nextRun;
    nextRun.load(console, folder);
    EXPECT_FALSE(nextRun.soundOn());
    EXPECT_EQ(console.str(), "");
    // The global outlives this test, so it goes back to its defaults and later tests see neither
    // the choice nor the folder.
    gGameSettings = GameSettings();
    std::filesystem::remove_all(folder);
}

// While the game is held no time passes for the keys either: no cooldown runs out, a key held
// down acts only on its press, and each new press acts (a control clicked twice while the page
// holds the game). The cooldown set by the last press runs from the hold's end.
TEST_F(Controls, HeldGameKeepsTheCooldownsAndActsOnPresses) {
    CoutCapture capture;
    io.keys = {290, 340};
    io.presses = {290, 340};
    processInput(io, 0.0, true);
    io.presses.clear();
    // keys still holds both codes but presses is empty, so none of these 120 frames may act.
    for (int i = 0; i < 120; ++i) processInput(io, 0.0, true);
    EXPECT_EQ(count(capture.text(), "F1 key pressed.\n"), 1) << "a key held through the hold acts once";
    EXPECT_EQ(count(capture.text(), "SHIFT key pressed.\n"), 1);
    EXPECT_FLOAT_EQ(gRenderToggles.helpCooldown, KEY_COOLDOWN);
    io.keys.clear();
    io.presses = {290};
    processInput(io, 0.0, true);
    io.presses.clear();
    EXPECT_EQ(count(capture.text(), "F1 key pressed.\n"), 2) << "a new press acts during the hold";
    EXPECT_FLOAT_EQ(gRenderToggles.helpCooldown, KEY_COOLDOWN) << "no time passed";
    io.keys = {290};
    // 29 steps are about 0.483 s, just short of the half second. Two more steps follow instead of
    // one, so that a rounding remainder after the 30th does not matter.
    for (int i = 0; i < 29; ++i) processInput(io, 1.0 / 60.0, false);
    EXPECT_EQ(count(capture.text(), "F1 key pressed.\n"), 2) << "the cooldown runs from the hold's end";
    for (int i = 0; i < 2; ++i) processInput(io, 1.0 / 60.0, false);
    EXPECT_EQ(count(capture.text(), "F1 key pressed.\n"), 3);
}

TEST_F(Controls, BackspaceRestartsEveryHalfSecond) {
    const std::string out = hold({259}, 1.0);
    // The restart must leave this key's cooldown running; if it cleared it, the held key would
    // restart the game on every frame.
    EXPECT_EQ(count(out, "BACKSPACE key pressed. GAME RESTARTING\n"), 2);
}

}  // namespace
