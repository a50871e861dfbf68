// A frame in which no time passed leaves the player exactly as it was: nothing of its motion,
// rope, camera or arm changes, and the next real step is the one it would have been without it.
#include "core/AppSettings.h"
#include "render/Camera.h"
#include "scene/AimBox.h"
#include "scene/Arm.h"
#include "scene/Player.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A player with camera and arm, swinging on a rope tied ahead and above, without GL.
struct SwingingPlayer {
    SwingingPlayer() : camera(800.0f, 600.0f, makeProjection(800, 600)) {
        player = std::make_unique<Player>(nullptr, &camera, "player", "");
        player->arm_ = new Arm(nullptr, "rightArm", "");
        player->aimBox_ = new AimBox{80, 80, 360, 260, 440, 340, 400, 300};
        player->attachRope({0.0f, 30.0f, -40.0f});
        for (int i = 0; i < 20; ++i) player->update(1.0 / 30.0);
    }
    Camera camera;
    std::unique_ptr<Player> player;
};

struct Snapshot {
    glm::mat4 model, inverse, arm;
    glm::vec3 position, velocity, previousVelocity, lastPosition, ropeDirection, ropeVector, camera;
    float ropeLength;
    bool resetRequested;
};

Snapshot snapshot(const SwingingPlayer& s) {
    const Player& p = *s.player;
    return {p.getModelMatrix(), p.getInverseModelMatrix(), p.arm_->getModelMatrix(), p.getPosition(), p.velocity_,
            p.previousVelocity_, p.lastPosition_, p.ropeDirection_, p.ropeVector_, s.camera.position, p.ropeLength_,
            p.resetMotionRequested_};
}

void expectSame(const Snapshot& a, const Snapshot& b) {
    EXPECT_EQ(a.model, b.model);
    EXPECT_EQ(a.inverse, b.inverse);
    EXPECT_EQ(a.arm, b.arm);
    EXPECT_EQ(a.position, b.position);
    EXPECT_EQ(a.velocity, b.velocity);
    EXPECT_EQ(a.previousVelocity, b.previousVelocity);
    EXPECT_EQ(a.lastPosition, b.lastPosition);
    EXPECT_EQ(a.ropeDirection, b.ropeDirection);
    EXPECT_EQ(a.ropeVector, b.ropeVector);
    EXPECT_EQ(a.camera, b.camera);
    EXPECT_EQ(a.ropeLength, b.ropeLength);
    EXPECT_EQ(a.resetRequested, b.resetRequested);
}

TEST(PlayerZeroStep, LeavesThePlayerAsItWas) {
    for (const bool resetWaiting : {false, true}) {
        SCOPED_TRACE(resetWaiting ? "a restart's reset waiting" : "swinging");
        SwingingPlayer s;
        s.player->resetMotionRequested_ = resetWaiting;
        // While swinging the two velocities differ, so a step that copies one over the other shows.
        ASSERT_NE(s.player->velocity_, s.player->previousVelocity_);
        const Snapshot before = snapshot(s);
        s.player->update(0.0);
        expectSame(snapshot(s), before);
    }
}

TEST(PlayerZeroStep, NextStepAsIfItNeverHappened) {
    SwingingPlayer withPause;
    SwingingPlayer without;
    withPause.player->update(0.0);
    withPause.player->update(0.0);
    withPause.player->update(1.0 / 30.0);
    without.player->update(1.0 / 30.0);
    expectSame(snapshot(withPause), snapshot(without));
}

}  // namespace
