// Watch the autopilot play the real game: the same start-up and window as the game itself, with
// the autopilot's hands on the game's input seams: its left button through ControlsIO and its
// cursor moves through applyCursorMove, the cursor callback's own path. The real mouse is
// disconnected so it cannot fight the autopilot; keys still come from the window (ESC quits).
// After a lost game it waits a few seconds and restarts with BACKSPACE, as a player would.
// --fixed-step HZ advances the game clock by 1/HZ per frame whatever the wall clock says: on a
// machine too slow for the game (software GL) play then runs in slow motion instead of falling apart.
// The autopilot's games are not the player's: its best distance is kept in a folder of its own in
// the temporary folder, unless CLIFFHOP_DATA_DIR names one.
// Usage: autopilot_demo [--fixed-step HZ] [width height [fullscreen [refresh rate [invert Y]]]]
// (run from the folder holding cliffhop/)
#include "app/FrameHooks.h"
#include "app/Game.h"
#include "autopilot/Autopilot.h"
#include "core/AppSettings.h"
#include "core/Platform.h"
#include "game/Controls.h"
#include "game/FrameStep.h"
#include "game/World.h"
#include "render/Camera.h"

#include <GLFW/glfw3.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <memory>
#include <vector>

namespace {

constexpr int kKeyBackspace = 259;
constexpr double kPauseAfterLoss = 4.0;
constexpr double kReplanEvery = 0.25;  // the window's frame time varies; look ahead afresh often

class DemoControls : public ControlsIO {
public:
    bool isKeyDown(int key) const override {
        return (key == kKeyBackspace && restart) || windowControlsIO().isKeyDown(key);
    }
    bool isLeftButtonDown() const override { return leftButton; }
    void playGripHit() override { windowControlsIO().playGripHit(); }
    void playGripRelease() override { windowControlsIO().playGripRelease(); }
    void setPolygonMode(bool wireframe) override { windowControlsIO().setPolygonMode(wireframe); }
    void applySamplingQuality() override { windowControlsIO().applySamplingQuality(); }
    void applyMipmapMode() override { windowControlsIO().applyMipmapMode(); }

    bool leftButton = false;
    bool restart = false;
};

DemoControls gDemoControls;
std::unique_ptr<Autopilot> gPilot;
double gLostFor = 0.0;
double gFixedStep = 0.0;

void driveFrame(double deltaTime) {
    if (!gWorld || !gWorld->camera_) return;
    if (gFixedStep > 0.0) {
        gFrameTimer.deltaTime = gFixedStep;
        gFrameTimer.fps = 1.0 / gFixedStep;
        deltaTime = gFixedStep;
    }
    if (!gPilot) {
        glfwSetCursorPosCallback(gWindow, nullptr);
        gPilot = std::make_unique<Autopilot>(PlannerSettings{}, kReplanEvery);
    }
    gDemoControls.restart = false;
    if (gGameStatus.gameOver) {
        gDemoControls.leftButton = false;
        gLostFor += deltaTime;
        if (gLostFor >= kPauseAfterLoss) {
            gDemoControls.restart = true;
            gPilot = std::make_unique<Autopilot>(PlannerSettings{}, kReplanEvery);
            gLostFor = 0.0;
        }
        return;
    }
    const FrameInput input = gPilot->decide(observeGame(deltaTime));
    if (input.moveCursor) {
        applyCursorMove(*gWorld->camera_, gMouseLook, gMouseLook.lastX + static_cast<double>(input.cursorDx),
                        gMouseLook.lastY + static_cast<double>(input.cursorDy));
    }
    gDemoControls.leftButton = input.leftButton;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<const char*> gameArgs{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--fixed-step") == 0 && i + 1 < argc) {
            const double rate = std::atof(argv[++i]);
            if (rate > 0.0) gFixedStep = 1.0 / rate;
        } else {
            gameArgs.push_back(argv[i]);
        }
    }
    if (environmentPath("CLIFFHOP_DATA_DIR").empty()) {
        std::error_code error;
        const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
        if (!error) setEnvironmentVariable("CLIFFHOP_DATA_DIR", (temporary / "cliffhop-autopilot-demo").string());
    }
    gFrameHooks.controls = &gDemoControls;
    gFrameHooks.afterEvents = driveFrame;
    return runGame(static_cast<int>(gameArgs.size()), gameArgs.data());
}
