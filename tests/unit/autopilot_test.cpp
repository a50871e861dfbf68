// The simulation harness, the autopilot's copy of the player's equations, and what the autopilot
// reliably achieves on the level at a fast and a slow frame time. A change that breaks swinging,
// targeting or the rope shows up here as a short game. The full games take a few seconds each;
// under the sanitizer build (tens of times slower) they are skipped, the rest still runs.
#include "autopilot/Autopilot.h"
#include "autopilot/Simulation.h"
#include "autopilot/SwingModel.h"
#include "game/FrameStep.h"
#include "game/Level.h"
#include "game/World.h"
#include "render/Camera.h"
#include "render/ShaderSet.h"
#include "scene/GripPoint.h"
#include "scene/Player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <vector>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizedBuild = true;
#else
constexpr bool kSanitizedBuild = false;
#endif

const double kFrameTimes[] = {1.0 / 60.0, 1.0 / 20.0};
constexpr double kPi = 3.14159265358979323846;

// The cursor move that points the world camera at a point, as a player would flick the mouse.
FrameInput aimAt(const glm::vec3& point) {
    const Camera& c = *gWorld->camera_;
    const glm::vec3 d = point - c.position;
    const double yaw = std::atan2(d.z, d.x) * 180.0 / kPi;
    const double pitch = std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * 180.0 / kPi;
    FrameInput input;
    input.moveCursor = true;
    input.cursorDx = static_cast<int>(std::lround((yaw - c.yaw) / c.mouseSensitivity));
    const int pitchPixels = static_cast<int>(std::lround((pitch - c.pitch) / c.mouseSensitivity));
    input.cursorDy = c.invertY ? pitchPixels : -pitchPixels;
    return input;
}

GripPoint* handle(int index) { return *std::next(gWorld->gripPoints_.begin(), index); }

// Syncs the cursor, aims at the first right handle, then holds the button: the grip lands in the
// third frame. Returns whether the game is over.
bool gripFirstRightHandle(Simulation& simulation) {
    FrameInput sync;
    sync.moveCursor = true;
    simulation.step(sync);
    simulation.step(aimAt(handle(1)->getPosition()));
    FrameInput hold;
    hold.leftButton = true;
    return simulation.step(hold);
}

bool runUntilOver(Simulation& simulation, const FrameInput& input, double seconds) {
    bool over = false;
    while (!over && simulation.elapsed() < seconds) over = simulation.step(input);
    return over;
}

TEST(AutopilotSimulation, FreeFallEndsOnTheFloorAfterAboutFiveSeconds) {
    for (double dt : kFrameTimes) {
        Simulation simulation(dt);
        ASSERT_TRUE(runUntilOver(simulation, FrameInput{}, 30.0)) << dt;
        EXPECT_EQ(lossCause(), "floor") << dt;
        // Averaged steps make gravity act at two thirds: 86 units take about 5.13 s.
        EXPECT_NEAR(simulation.elapsed(), 5.14, 0.08) << dt;
        EXPECT_EQ(gGameStatus.achievedDistance, 0);
        EXPECT_EQ(simulation.controls().gripHits, 0);
    }
}

TEST(AutopilotSimulation, HangingOnTheFirstRightHandleIsCaughtByTheCube) {
    for (double dt : kFrameTimes) {
        Simulation simulation(dt);
        ASSERT_FALSE(gripFirstRightHandle(simulation));
        EXPECT_TRUE(handle(1)->isHeld()) << dt;
        FrameInput hold;
        hold.leftButton = true;
        ASSERT_TRUE(runUntilOver(simulation, hold, 60.0)) << dt;
        EXPECT_EQ(lossCause(), "cube") << dt;
        EXPECT_GT(simulation.elapsed(), 22.0) << dt;
        EXPECT_LT(simulation.elapsed(), 29.0) << dt;
        EXPECT_EQ(simulation.controls().gripHits, 1);
    }
}

TEST(AutopilotSimulation, RebuildStartsAfreshAndRepeatsTheGameExactly) {
    Simulation simulation(1.0 / 60.0);
    auto play = [&simulation] {
        std::vector<glm::vec3> path;
        gripFirstRightHandle(simulation);
        FrameInput input;
        for (int frame = 0; frame < 300; ++frame) {
            input.leftButton = frame < 200;
            simulation.step(input);
            path.push_back(gSceneHandles.player->getPosition());
        }
        return path;
    };
    const std::vector<glm::vec3> first = play();
    simulation.rebuild();
    EXPECT_EQ(simulation.frames(), 0);
    EXPECT_EQ(gLevelCounters.canyonSegmentCount, 14);
    EXPECT_EQ(gLevelCounters.rightGripCount, 20);
    EXPECT_EQ(gWorld->gripPoints_.size(), 41u);
    EXPECT_TRUE(gMouseLook.firstMouse);
    EXPECT_EQ(gSceneHandles.player->getPosition(), glm::vec3(0.0f));
    EXPECT_FALSE(handle(1)->isTargeted());
    const std::vector<glm::vec3> second = play();
    EXPECT_EQ(first, second);
    EXPECT_NE(first.back(), first.front());
}

// The level's first move: hold the first right handle, turn onto the first left one while still
// holding (it lights up), let go and click: the left handle is gripped. At 1/60 s the turn is a
// slow one over 20 frames; at 1/3 s it is made in the very frame of the release.
TEST(AutopilotSimulation, TurningOntoTheNextHandleWhileHoldingThenClickingGripsIt) {
    struct Case {
        double frameTime;
        int turnFrames;  // frames of the turn made while holding; 0: the whole turn in the release frame
    };
    for (const Case c : {Case{1.0 / 60.0, 20}, Case{1.0 / 3.0, 0}}) {
        SCOPED_TRACE(c.frameTime);
        Simulation simulation(c.frameTime);
        ASSERT_FALSE(gripFirstRightHandle(simulation));
        ASSERT_TRUE(handle(1)->isHeld());
        GripPoint* left = handle(0);
        for (int k = c.turnFrames; k > 0; --k) {
            // Each frame turns a share of what is left, so the turn ends on the handle however
            // the swing moves the eye.
            FrameInput turn = aimAt(left->getPosition());
            turn.cursorDx /= k;
            turn.cursorDy /= k;
            turn.leftButton = true;
            ASSERT_FALSE(simulation.step(turn));
            ASSERT_TRUE(handle(1)->isHeld());
        }
        FrameInput release = c.turnFrames > 0 ? FrameInput{} : aimAt(left->getPosition());
        release.leftButton = false;
        ASSERT_FALSE(simulation.step(release));
        EXPECT_EQ(left->getShader(), gShaderSet.gripAimed) << "the left handle is lit";
        FrameInput click;
        click.leftButton = true;
        ASSERT_FALSE(simulation.step(click));
        EXPECT_TRUE(left->isHeld());
        EXPECT_EQ(left->getShader(), gShaderSet.simpleBlue);
        EXPECT_EQ(simulation.controls().gripHits, 2);
    }
}

// The look-ahead runs copies of the player's equations; if the player's step changes, this fails
// before the autopilot starts to misjudge its swings.
TEST(AutopilotSwingModel, FollowsThePlayerExactlyInFlightAndOnTheRope) {
    for (double dt : kFrameTimes) {
        Simulation simulation(dt);
        SwingState model = SwingModel::atRest(glm::vec3(0.0f));
        FrameInput sync;
        sync.moveCursor = true;
        simulation.step(sync);
        SwingModel::step(model, dt);
        simulation.step(aimAt(handle(1)->getPosition()));
        SwingModel::step(model, dt);
        SwingModel::attach(model, handle(1)->getPosition());
        FrameInput input;
        input.leftButton = true;
        int mismatches = 0;
        for (int frame = 0; frame < static_cast<int>(12.0 / dt); ++frame) {
            if (frame == static_cast<int>(8.0 / dt)) {
                input.leftButton = false;
                SwingModel::release(model);
            }
            simulation.step(input);
            SwingModel::step(model, dt);
            const Player& player = *gSceneHandles.player;
            if (model.position != player.getPosition() || model.velocity != player.velocity_ ||
                model.ropeLength != player.ropeLength_) {
                ++mismatches;
            }
        }
        EXPECT_EQ(mismatches, 0) << dt;
        EXPECT_EQ(simulation.controls().gripHits, 1);
        EXPECT_EQ(simulation.controls().gripReleases, 1);
    }
}

TEST(AutopilotPlayer, LooksWithoutTouchingTheGame) {
    Simulation simulation(1.0 / 20.0);
    Autopilot pilot;
    for (int frame = 0; frame < 40; ++frame) simulation.step(pilot.decide(observeGame(1.0 / 20.0)));
    ASSERT_GT(pilot.gripsMade(), 0);
    const Player& player = *gSceneHandles.player;
    const glm::vec3 position = player.getPosition();
    const glm::vec3 velocity = player.velocity_;
    const float yaw = gWorld->camera_->yaw;
    const float pitch = gWorld->camera_->pitch;
    const bool hasTarget = player.hasTarget_;
    std::vector<bool> lit;
    for (GripPoint* g : gWorld->gripPoints_) lit.push_back(g->isTargeted() || g->isHeld());
    Autopilot other;
    for (int i = 0; i < 3; ++i) {
        pilot.decide(observeGame(1.0 / 20.0));
        other.decide(observeGame(1.0 / 20.0));
    }
    EXPECT_EQ(player.getPosition(), position);
    EXPECT_EQ(player.velocity_, velocity);
    EXPECT_EQ(gWorld->camera_->yaw, yaw);
    EXPECT_EQ(gWorld->camera_->pitch, pitch);
    EXPECT_EQ(player.hasTarget_, hasTarget);
    std::vector<bool> litAfter;
    for (GripPoint* g : gWorld->gripPoints_) litAfter.push_back(g->isTargeted() || g->isHeld());
    EXPECT_EQ(litAfter, lit);
}

// The autopilot travels past the last handle (z = -4200) at a fast, a slow and a software-GL
// frame time and ends in the final flight, not caught by the cube. Observed: beyond 4300 units
// with 17 to 58 grips over 73 to 155 s at frame times from 1/120 to 1/2 s; the bounds leave room
// for that spread. At 1/3 s a handle must be gripped right after a turn made in the frame of the
// release, the move a targeting that loses its target fails at once.
TEST(AutopilotPlayer, TravelsPastTheLastHandleAtFastAndSlowFrameTimes) {
    if (kSanitizedBuild) GTEST_SKIP() << "full games are too slow under the sanitizers";
    for (double dt : {1.0 / 60.0, 1.0 / 20.0, 1.0 / 3.0}) {
        const AutopilotRun run = runAutopilot(dt);
        EXPECT_GE(run.distance, 4300) << dt;
        EXPECT_GE(run.grips, 12) << dt;
        EXPECT_GE(run.seconds, 60.0) << dt;
        EXPECT_TRUE(run.cause == "floor" || run.cause == "side") << dt << " " << run.cause;
    }
}

}  // namespace
