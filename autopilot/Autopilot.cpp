// The autopilot's eyes and hands. Its belief about the player's motion comes from the camera alone:
// the position is the eye less its lift, the velocity the last displacement over the frame time,
// and the rope's length follows from the grip moment. A grip takes two frames: the camera lands
// on the handle in the frame that lets go (or later), the targeting lights it, and the next frame
// presses the button. Between grips the camera simply looks where it is going: a lit handle is
// always the one a click grips, so no view has to keep other handles out of the aim box.
#include "autopilot/Autopilot.h"

#include "game/FrameStep.h"
#include "game/GhostRace.h"
#include "game/Level.h"
#include "game/World.h"
#include "render/DirectionalLight.h"
#include "render/ShaderSet.h"
#include "scene/AimBox.h"
#include "scene/GripPoint.h"
#include "scene/Player.h"
#include "scene/Ship.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace {

constexpr float kRadiansToDegrees = 57.29578f;
const glm::vec3 kGravity(0.0f, -9.8f, 0.0f);

float wrapDegrees(float angle) {
    while (angle > 180.0f) angle -= 360.0f;
    while (angle < -180.0f) angle += 360.0f;
    return angle;
}

// Where the camera would show a point after turning by a cursor move.
bool showsInBox(const AutopilotView& view, int dx, int dy, const glm::vec3& point, float margin) {
    Camera probe = view.camera;
    probe.yaw += probe.mouseSensitivity * static_cast<float>(dx);
    const float pitchTurn = probe.mouseSensitivity * static_cast<float>(-dy);
    probe.pitch += probe.invertY ? -pitchTurn : pitchTurn;
    if (probe.pitch > 89.0f) probe.pitch = 89.0f;
    if (probe.pitch < -89.0f) probe.pitch = -89.0f;
    probe.updateVectors();
    float sx = 0.0f, sy = 0.0f;
    if (!projectToWindow(probe, point, sx, sy)) return false;
    const float cx = probe.screenWidth * 0.5f, cy = probe.screenHeight * 0.5f;
    return std::fabs(sx - cx) <= view.aimHalfWidth + margin && std::fabs(sy - cy) <= view.aimHalfHeight + margin;
}

// The cursor move that points the camera straight at a point.
void cursorTowards(const AutopilotView& view, const glm::vec3& point, int& dx, int& dy) {
    const Camera& c = view.camera;
    const glm::vec3 d = point - c.position;
    const float yaw = std::atan2(d.z, d.x) * kRadiansToDegrees;
    const float pitch = std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * kRadiansToDegrees;
    dx = static_cast<int>(std::lround(wrapDegrees(yaw - c.yaw) / c.mouseSensitivity));
    const int pitchPixels = static_cast<int>(std::lround((pitch - c.pitch) / c.mouseSensitivity));
    // The window reports upward motion as a smaller y; invert-Y turns the other way.
    dy = c.invertY ? pitchPixels : -pitchPixels;
}

int heldIndex(const AutopilotView& view) {
    for (size_t i = 0; i < view.handleHeld.size(); ++i) {
        if (view.handleHeld[i]) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

AutopilotView observeGame(double frameTime) {
    AutopilotView v;
    v.frameTime = frameTime;
    if (!gWorld || !gWorld->camera_ || !gSceneHandles.player) return v;
    v.camera = *gWorld->camera_;
    v.invertY = v.camera.invertY;
    const Player* player = gSceneHandles.player;
    v.eyeLift = player->cameraOffset_;
    v.gripRange = player->gripRange_;
    v.targetMarked = player->hasTarget_;
    if (const AimBox* box = gSceneHandles.aimBox) {
        v.aimHalfWidth = 0.5f * (box->maxX - box->minX);
        v.aimHalfHeight = 0.5f * (box->maxY - box->minY);
    }
    for (const GripPoint* g : gWorld->gripPoints_) {
        v.handles.push_back(g->getPosition());
        v.handleVisible.push_back(g->isVisible());
        v.handleLit.push_back(g->getShader() == gShaderSet.gripAimed);
        v.handleHeld.push_back(g->getShader() == gShaderSet.simpleBlue);
    }
    if (gSceneHandles.ship) v.cubeCentreZ = gSceneHandles.ship->getModelMatrix()[3].z;
    v.floorHeight = gLevelBounds.floorHeight;
    v.leftLimit = -gLevelBounds.leftLimit;
    v.rightLimit = gLevelBounds.rightLimit;
    v.gameOver = gGameStatus.gameOver;
    return v;
}

Autopilot::Autopilot(PlannerSettings settings, double replanEvery)
    : planner_(settings), replanEvery_(replanEvery) {}

int Autopilot::gripsMade() const { return gripsMade_; }
int Autopilot::plansMade() const { return plansMade_; }

void Autopilot::updateBelief(const AutopilotView& view) {
    const glm::vec3 p = view.camera.position - view.eyeLift;
    const glm::vec3 startOfLastFrame = lastPosition_;
    const float f = static_cast<float>(lastFrameTime_);
    if (f > 0.0f) {
        previousVelocity_ = lastVelocity_ + kGravity * f;
        velocity_ = (p - lastPosition_) / f;
        lastVelocity_ = velocity_;
    }
    lastPosition_ = p;

    const int held = heldIndex(view);
    if (held >= 0) {
        if (held != held_) {
            // The rope was tied taut where the player stood when the grip frame began.
            ropeLength_ = vectorLength(view.handles[held] - startOfLastFrame);
            ++gripsMade_;
        }
        if (ropeLength_ > 0.0f) ropeLength_ = static_cast<float>(ropeLength_ - (ropeLength_ / 20.0) * lastFrameTime_);
    }
    // A new grip starts a new swing to plan; letting go follows the plan already made.
    if (held >= 0 && held != held_) plan_.valid = false;
    held_ = held;
    lastFrameTime_ = view.frameTime;
}

void Autopilot::replan(const AutopilotView& view) {
    PlanSituation s;
    s.state = SwingModel::atRest(lastPosition_);
    s.state.velocity = velocity_;
    s.state.previousVelocity = previousVelocity_;
    if (held_ >= 0) {
        s.state.ropeAttached = true;
        s.state.anchor = view.handles[held_];
        s.state.ropeLength = ropeLength_;
    }
    s.heldHandle = held_;
    s.frameTime = view.frameTime;
    for (size_t i = 0; i < view.handles.size(); ++i) {
        // A hidden handle cannot be aimed at; leave it far out of range.
        s.handles.push_back(view.handleVisible[i] ? view.handles[i] : glm::vec3(0.0f, 0.0f, 1.0e9f));
    }
    s.floorHeight = view.floorHeight;
    s.leftLimit = view.leftLimit;
    s.rightLimit = view.rightLimit;
    s.gripRange = view.gripRange;
    s.cubeCentreZ = view.cubeCentreZ;
    plan_ = planner_.plan(s);
    planFrame_ = frame_;
    ++plansMade_;
}

void Autopilot::aimAt(const AutopilotView& view, const glm::vec3& point, FrameInput& input) const {
    int dx = 0, dy = 0;
    cursorTowards(view, point, dx, dy);
    // Whole pixels can leave the image a hair off the centre; nudge until it sits in the box.
    for (int nudge = 0; nudge < 9 && !showsInBox(view, dx, dy, point, -4.0f); ++nudge) {
        dx += (nudge % 3) - 1;
        dy += (nudge / 3) - 1;
    }
    input.moveCursor = true;
    input.cursorDx = dx;
    input.cursorDy = dy;
}

void Autopilot::lookTowards(const AutopilotView& view, const glm::vec3& point, FrameInput& input) const {
    input.moveCursor = true;
    cursorTowards(view, point, input.cursorDx, input.cursorDy);
}

FrameInput Autopilot::decide(const AutopilotView& view) {
    FrameInput input;
    ++frame_;
    if (view.gameOver || view.handles.empty()) return input;
    if (!started_) {
        // The window's first cursor event only sets where the cursor is; send it, and watch.
        started_ = true;
        lastPosition_ = view.camera.position - view.eyeLift;
        lastFrameTime_ = view.frameTime;
        held_ = heldIndex(view);
        input.moveCursor = true;
        return input;
    }
    updateBelief(view);

    const bool holding = held_ >= 0;
    bool due = !plan_.valid;
    if (!due && holding && replanEvery_ > 0.0) {
        const long every = std::max(1L, std::lround(replanEvery_ / view.frameTime));
        const long release = planFrame_ + plan_.first.releaseIn;
        due = frame_ - planFrame_ >= every && frame_ + 1 < release;
    }
    if (due) replan(view);
    if (!plan_.valid) return input;

    const long release = planFrame_ + plan_.first.releaseIn;
    const long grip = planFrame_ + plan_.first.gripIn;
    const int next = plan_.first.handle;
    const bool letGo = holding && frame_ >= release;

    if (holding && !letGo) {
        input.leftButton = true;
        lookTowards(view, view.handles[held_], input);
        return input;
    }
    if (next < 0) {
        const glm::vec3 ahead = view.camera.position + glm::vec3(0.0f, 0.0f, -100.0f);
        lookTowards(view, ahead, input);
        return input;
    }
    const glm::vec3 p = view.camera.position - view.eyeLift;
    if (frame_ + 1 >= grip && frame_ < grip && std::fabs(view.handles[next].z - p.z) > view.gripRange) {
        // Frame times that differ from the plan's can leave the handle out of reach: look again.
        plan_.valid = false;
        input.leftButton = false;
        lookTowards(view, view.camera.position + glm::vec3(0.0f, 0.0f, -100.0f), input);
        return input;
    }
    if (frame_ + 1 >= grip && frame_ < grip) {
        aimAt(view, view.handles[next], input);
        return input;
    }
    if (frame_ >= grip) {
        aimAt(view, view.handles[next], input);
        input.leftButton = view.handleLit[next] && view.targetMarked;
        // Not lit as planned (the swing went otherwise than foreseen): look ahead afresh.
        if (!input.leftButton) plan_.valid = false;
        return input;
    }
    const glm::vec3 heading = glm::dot(velocity_, velocity_) > 1.0e-6f ? velocity_ : glm::vec3(0.0f, 0.0f, -1.0f);
    const glm::vec3 ahead = view.camera.position + heading;
    lookTowards(view, ahead, input);
    return input;
}

std::string lossCause() {
    const Player* player = gSceneHandles.player;
    const Ship* ship = gSceneHandles.ship;
    if (!player || !ship) return "none";
    const glm::vec3 p = player->getPosition();
    if (p.y <= gLevelBounds.floorHeight) return "floor";
    if (p.x > gLevelBounds.rightLimit || p.x < -gLevelBounds.leftLimit) return "side";
    if (vectorLength(ship->getPosition() - p) <= 200.0f) return "cube";
    return "none";
}

AutopilotRun runAutopilot(double frameTime, double maxSeconds, PlannerSettings settings) {
    Simulation simulation(frameTime);
    Autopilot pilot(settings);
    AutopilotRun run;
    bool over = false;
    while (!over && simulation.elapsed() < maxSeconds) {
        over = simulation.step(pilot.decide(observeGame(frameTime)));
    }
    run.cause = over ? lossCause() : "none";
    run.distance = over ? gGameStatus.achievedDistance
                        : static_cast<int>(-gSceneHandles.player->getPosition().z);
    run.grips = simulation.controls().gripHits;
    run.seconds = simulation.elapsed();
    run.path = gGhostRace.recording();
    run.path.distance = run.distance;
    return run;
}
