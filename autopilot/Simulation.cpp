// Builds the game's objects the way start-up does, minus GL: program-less shaders stand in for the
// shader set and models are not imported. The level's " created." lines are kept off the console.
// Teardown deletes what the World does not own (every object but the player and its arm).
#include "autopilot/Simulation.h"

#include "core/AppSettings.h"
#include "game/FrameStep.h"
#include "game/GhostRace.h"
#include "game/Level.h"
#include "game/World.h"
#include "render/Camera.h"
#include "render/DirectionalLight.h"
#include "render/Shader.h"
#include "render/ShaderSet.h"
#include "scene/Arm.h"
#include "scene/Player.h"

#include <algorithm>
#include <iostream>
#include <sstream>

// Runs the game through its process-wide globals. Building clears the shared records, sets the
// settings, then creates shaders, world, camera, light and level in that order, because the later
// ones read what the earlier ones set. Each step writes the clock and hands over to stepGame,
// which works only on the globals and the controls it is given and so needs no Simulation object.
// Teardown frees the objects and resets the same globals, which lets a rebuild start from a clean
// state.
bool ScriptedControlsIO::isKeyDown(int glfwKey) const {
    return std::find(keysDown.begin(), keysDown.end(), glfwKey) != keysDown.end();
}
bool ScriptedControlsIO::isLeftButtonDown() const { return leftButton; }
void ScriptedControlsIO::playGripHit() { ++gripHits; }
void ScriptedControlsIO::playGripRelease() { ++gripReleases; }
void ScriptedControlsIO::setPolygonMode(bool) {}
void ScriptedControlsIO::applySamplingQuality() {}
void ScriptedControlsIO::applyMipmapMode() {}

namespace {

// Runs at both ends of a game's life, so neither a previous game nor a finished one leaves state
// behind. It leaves gAppSettings and gLoadModels alone; build and tearDown set those themselves.
void resetRecords() {
    gFrameTimer = FrameTimer{};
    gGameStatus = GameStatus{};
    gRenderToggles = RenderToggles{};
    gLevelBounds = LevelBounds{};
    gStartPoses = StartPoses{};
    gSceneHandles = SceneHandles{};
    gLevelCounters = LevelCounters{};
    gMouseLook = MouseLook{};
    gShaderSet = ShaderSet{};
    gGhostRace = GhostRace{};
}

}  // namespace

Simulation::Simulation(double frameTime, int windowWidth, int windowHeight, bool invertY)
    : frameTime_(frameTime), windowWidth_(windowWidth), windowHeight_(windowHeight), invertY_(invertY) {
    build();
}

Simulation::~Simulation() { tearDown(); }

void Simulation::rebuild() {
    tearDown();
    build();
}

void Simulation::build() {
    resetRecords();
    gAppSettings = AppSettings{};
    gAppSettings.windowWidth = windowWidth_;
    gAppSettings.windowHeight = windowHeight_;
    gAppSettings.refreshRate = 60;
    gAppSettings.invertY = invertY_;
    gLoadModels = false;

    // shaders_ owns each shader and gShaderSet gets a plain pointer. Growth of the vector moves
    // only the unique_ptrs, so pointers handed out earlier stay valid.
    auto make = [this](const char* name) {
        shaders_.push_back(std::make_unique<Shader>(name));
        return shaders_.back().get();
    };
    gShaderSet.phongShadowBloom = make("phongShadowBloom");
    gShaderSet.simpleOrange = make("simpleOrange");
    gShaderSet.simpleBlue = make("simpleBlue");
    gShaderSet.simpleWhite = make("simpleWhite");
    gShaderSet.simpleTransparent = make("simpleTransparent");
    gShaderSet.sceneObject = gShaderSet.phongShadowBloom;
    gShaderSet.gripAimed = gShaderSet.simpleOrange;

    // The same order as start-up: world, camera, sun light, (shader set), level.
    gWorld = new World();
    createCamera(makeProjection(windowWidth_, windowHeight_));
    createSunLight();
    {
        std::ostringstream lines;
        // The old buffer must go back before `lines` leaves scope, or std::cout would write into a
        // destroyed stream.
        std::streambuf* saved = std::cout.rdbuf(lines.rdbuf());
        buildLevel();
        std::cout.rdbuf(saved);
        buildOutput_ = lines.str();
    }
    // What createWindow does for the mouse look.
    gMouseLook.lastX = static_cast<float>(windowWidth_ * 0.5);
    gMouseLook.lastY = static_cast<float>(windowHeight_ * 0.5);
    gMouseLook.firstMouse = true;
    frames_ = 0;
    controls_ = ScriptedControlsIO{};
}

void Simulation::tearDown() {
    if (gWorld) {
        // Fetched before the loop because the arm is recognised through player->arm_; the player
        // stays alive until the World is deleted.
        Player* player = gWorld->player_;
        for (GameObject* object : gWorld->objects_) {
            // The world owns the player, and the player owns its arm.
            if (object != player && !(player && object == player->arm_)) {
                delete object;
            }
        }
        delete gWorld;
        gWorld = nullptr;
    }
    gCamera = nullptr;
    gSunLight = nullptr;
    shaders_.clear();
    resetRecords();
    gLoadModels = true;
}

bool Simulation::step(const FrameInput& input) {
    ++frames_;
    gFrameTimer.lastTime = gFrameTimer.currentTime;
    // Multiplied from the frame count, not summed, so rounding errors don't pile up over a long
    // run; elapsed() uses the same product.
    gFrameTimer.currentTime = static_cast<double>(frames_) * frameTime_;
    gFrameTimer.deltaTime = frameTime_;
    gFrameTimer.fps = 1.0 / frameTime_;
    return stepGame(input, controls_, frameTime_);
}

bool stepGame(const FrameInput& input, ScriptedControlsIO& controls, double frameTime) {
    if (input.moveCursor) {
        applyCursorMove(*gWorld->camera_, gMouseLook, gMouseLook.lastX + static_cast<double>(input.cursorDx),
                        gMouseLook.lastY + static_cast<double>(input.cursorDy));
    }
    // Overwritten every frame, unlike keysDown, which stays as the script left it until changed or
    // rebuilt.
    controls.leftButton = input.leftButton;
    processInput(controls);
    updateScene(frameTime);
    return checkGameOver();
}

double Simulation::frameTime() const { return frameTime_; }
double Simulation::elapsed() const { return static_cast<double>(frames_) * frameTime_; }
long Simulation::frames() const { return frames_; }
const std::string& Simulation::buildOutput() const { return buildOutput_; }

// The reference survives a rebuild, which resets this object in place, key list and sound counts
// included.
ScriptedControlsIO& Simulation::controls() { return controls_; }
