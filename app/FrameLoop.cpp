// The frame loop, paced by the buffer swap alone; a tool's hooks (FrameHooks) run after event
// polling and after the swap. The render path clears the window where it does not cover it whole.
// A lost game's distance goes to the best distance in the frame that loses it, and a new best's
// run is kept as the ghost. While held, frames are drawn but no game time passes: cooldowns stand
// (keys act on new presses), the scene, the game-over test and the sound wait, and a window held
// by its focus draws only a few frames a second.
#include "app/FrameLoop.h"

#include "app/FrameHooks.h"
#include "app/Audio.h"
#include "app/Gamepads.h"
#include "app/PressLatch.h"
#include "app/RenderPaths.h"
#include "core/AppSettings.h"
#include "core/BestDistance.h"
#include "core/GameHold.h"
#include "core/GhostFile.h"
#include "core/Platform.h"
#include "game/Controls.h"
#include "game/FrameStep.h"
#include "game/GhostRace.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <algorithm>
#include <iostream>

FrameHooks gFrameHooks;

namespace {

GLFWwindow* loopWindow = nullptr;
// Seconds a held window waits for an event before it draws its next frame.
constexpr double kHeldFrameWait = 0.25;

// One frame; false, with nothing done, once the game has stopped or the window was closed.
bool runFrame() {
    if (!gGameStatus.running || glfwWindowShouldClose(loopWindow)) return false;
    advanceFrameTimer(gFrameTimer, glfwGetTime());
    // A window held while the player is away waits for an event between its frames, so it draws
    // a few a second instead of taking the whole machine; any event (the focus back) ends the wait.
    if (gGameHold.held() && focusHoldsTheGame()) {
        glfwWaitEventsTimeout(kHeldFrameWait);
    } else {
        glfwPollEvents();
    }
    const HoldFrame hold = gGameHold.takeFrame();
    if (hold.began) {
        std::cout << "game held" << std::endl;
        holdSound(true);
    }
    if (hold.ended) {
        std::cout << "game resumed" << std::endl;
        holdSound(false);
    }
    const double step = hold.stepless ? 0.0 : gFrameTimer.deltaTime;
    if (gFrameHooks.afterEvents) gFrameHooks.afterEvents(step);
    pollGamepad(step);
    processInput(gFrameHooks.controls ? *gFrameHooks.controls : windowControlsIO(), step, hold.stepless);
    gKeyPresses.clear();
    gButtonPresses.clear();
    if (!hold.stepless) updateScene(std::min(step, longestSceneStep()));
    if (gRenderToggles.blendingEnabled) {
        glEnable(GL_BLEND);
    } else {
        glDisable(GL_BLEND);
    }
    renderFrame();
    const bool wasOver = gGameStatus.gameOver;
    if (!hold.stepless && checkGameOver() && !wasOver && gBestDistance.record(gGameStatus.achievedDistance)) {
        gGhostFile.save(gGhostRace.keepRun(gGameStatus.achievedDistance));
    }
    glfwSwapBuffers(loopWindow);
    reportGlError(glGetError(), std::cout, std::cerr);
    if (gFrameHooks.afterFrame) gFrameHooks.afterFrame();
    return true;
}

}  // namespace

void runFrameLoop(GLFWwindow* window, void (*finish)()) {
    loopWindow = window;
    runMainLoop(runFrame, finish);
}
