// The player's physics and rope, the arm's pose and travel, and handle targeting.
#include "render/Camera.h"
#include "render/Shader.h"
#include "scene/AimBox.h"
#include "scene/Arm.h"
#include "scene/GripPoint.h"
#include "scene/Player.h"

#include "app/AppSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <memory>

namespace {

void expectVec(const glm::vec3& a, const glm::vec3& e, float tol = 1e-5f) {
    EXPECT_NEAR(a.x, e.x, tol);
    EXPECT_NEAR(a.y, e.y, tol);
    EXPECT_NEAR(a.z, e.z, tol);
}

// A player with its camera, arm and aim box, as the level builds it, but without GL.
struct Rig {
    Rig() : camera(800.0f, 600.0f, makeProjection(800, 600)) {
        player = std::make_unique<Player>(nullptr, &camera, "player", "");
        player->arm_ = new Arm(nullptr, "rightArm", "");
        auto* box = new AimBox{80, 80, 360, 260, 440, 340, 400, 300};
        player->aimBox_ = box;
        player->gripPoints_ = &grips;
    }
    ~Rig() {
        for (GripPoint* g : grips) delete g;
    }
    GripPoint* addGrip(const glm::vec3& at) {
        auto* g = new GripPoint(&normal, &targeted, &held, "grip", "");
        g->translate(at);
        grips.push_back(g);
        return g;
    }
    Shader normal{"normal"}, targeted{"targeted"}, held{"held"};
    Camera camera;
    std::list<GripPoint*> grips;
    std::unique_ptr<Player> player;
};

TEST(Player, OneStepFromRest) {
    Rig rig;
    Player& p = *rig.player;
    p.update(0.01);
    expectVec(p.getPosition(), {0.0f, -0.00049f, 0.0f}, 1e-8f);
    expectVec(p.previousVelocity_, {0.0f, -0.098f, 0.0f}, 1e-7f);
    expectVec(p.velocity_, {0.0f, -0.049f, 0.0f}, 1e-5f);
    expectVec(rig.camera.position, {0.0f, 1.99951f, 0.0f}, 1e-6f);
}

TEST(Player, ZeroFrameTimeKeepsEverythingFinite) {
    Rig rig;
    Player& p = *rig.player;
    p.update(0.016);
    p.update(0.0);
    p.update(0.016);
    for (float v : {p.getPosition().x, p.getPosition().y, p.velocity_.y, rig.camera.position.y})
        EXPECT_TRUE(std::isfinite(v));
}

TEST(Player, RopeSlackTautAndZero) {
    struct Case {
        const char* name;
        glm::vec3 start;
        float ropeLength;  // after attaching; < 0 keeps the taut length
        bool expectPull;
    };
    const Case cases[] = {
        {"taut rope pulls in as it shortens", {0, 0, 0}, -1.0f, true},
        {"slack rope does not pull", {0, 0, 0}, 500.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        Player& p = *rig.player;
        p.gravity_ = glm::vec3(0.0f);
        p.translate(c.start);
        p.resetMotion();
        p.attachRope({0.0f, 100.0f, 0.0f});
        EXPECT_FLOAT_EQ(p.ropeLength_, 100.0f);
        if (c.ropeLength >= 0.0f) p.ropeLength_ = c.ropeLength;
        const float before = p.ropeLength_;
        p.update(0.1);
        EXPECT_NEAR(p.ropeLength_, before - before / 20.0f * 0.1f, 1e-3f) << "the rope shortens a 20th per second";
        p.update(0.1);  // the first step started exactly taut; the shortened rope pulls from the second
        if (c.expectPull) {
            EXPECT_GT(p.getPosition().y, 0.0f);
        } else {
            EXPECT_EQ(p.getPosition().y, 0.0f);
        }
    }
}

TEST(Player, RopeOfLengthZeroStaysZero) {
    Rig rig;
    Player& p = *rig.player;
    p.attachRope({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(p.ropeLength_, 0.0f);
    for (int i = 0; i < 10; ++i) p.update(1.0 / 60.0);
    EXPECT_EQ(p.ropeLength_, 0.0f);
}

TEST(Player, TautRopeDrawsThePlayerIn) {
    Rig rig;
    Player& p = *rig.player;
    p.gravity_ = glm::vec3(0.0f);
    p.attachRope({0.0f, 0.0f, -200.0f});
    for (int i = 0; i < 600; ++i) p.update(1.0 / 60.0);
    EXPECT_LT(p.getPosition().z, -50.0f) << "the shortening rope draws the player towards the anchor";
}

TEST(Player, FreezeKeepsMatricesAndCameraWhileTargetingGoesOn) {
    Rig rig;
    Player& p = *rig.player;
    p.update(0.1);
    const glm::mat4 model = p.getModelMatrix();
    const glm::vec3 camera = rig.camera.position;
    p.movementEnabled_ = false;
    GripPoint* g = rig.addGrip({0.0f, rig.camera.position.y, -100.0f});
    for (int i = 0; i < 30; ++i) p.update(0.1);
    EXPECT_EQ(p.getModelMatrix(), model);
    EXPECT_EQ(rig.camera.position, camera);
    EXPECT_TRUE(p.hasTarget_);
    EXPECT_EQ(p.target_, g);
}

TEST(Player, ResetWaitsForTheFirstMovingStep) {
    Rig rig;
    Player& p = *rig.player;
    for (int i = 0; i < 10; ++i) p.update(0.05);
    p.movementEnabled_ = false;
    p.resetMotionRequested_ = true;
    p.update(0.05);
    EXPECT_TRUE(p.resetMotionRequested_);
    EXPECT_NE(p.velocity_.y, 0.0f);
    p.movementEnabled_ = true;
    p.update(0.05);
    EXPECT_FALSE(p.resetMotionRequested_);
    EXPECT_EQ(p.velocity_, glm::vec3(0.0f));
    EXPECT_EQ(p.previousVelocity_, glm::vec3(0.0f));
    EXPECT_EQ(p.lastPosition_, p.getPosition());
}

TEST(Arm, PosedBesideThePlayer) {
    Rig rig;
    rig.player->poseArm();
    const glm::mat4& m = rig.player->arm_->getModelMatrix();
    const glm::vec4 expected[4] = {{0, 0, 1.5f, 0}, {0.17678f, 0.17678f, 0, 0}, {-0.17678f, 0.17678f, 0, 0}, {1, 1.5f, 0, 1}};
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(m[c][r], expected[c][r], 1e-5f) << c << "," << r;
    expectVec(rig.player->arm_->getPosition(), {0.0f, 0.85355f, 0.5f});
    for (int i = 0; i < 1000; ++i) rig.player->poseArm();
    const glm::mat4 product = rig.player->arm_->getInverseModelMatrix() * rig.player->arm_->getModelMatrix();
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(product[c][r], c == r ? 1.0f : 0.0f, 1e-5f);
}

TEST(Arm, TravelEndsAtTheTargetAtAnyFrameRate) {
    struct Case {
        double fps;
        int maxFrames;
    };
    for (const Case c : {Case{60.0, 10}, Case{10.0, 2}, Case{3.0, 1}}) {
        SCOPED_TRACE(c.fps);
        Arm arm(nullptr, "arm", "");
        const glm::vec3 target = arm.getPosition() + glm::vec3(0.0f, 18.0f, -24.0f);  // 30 units away
        arm.startReach(target);
        int frames = 0;
        while (arm.isReaching() && frames < 100) {
            arm.update(1.0 / c.fps);
            ++frames;
        }
        EXPECT_FALSE(arm.isReaching());
        EXPECT_LE(frames, c.maxFrames);
        EXPECT_LT(glm::length(arm.getPosition() - target), 3.0f);
    }
}

TEST(Targeting, StateTable) {
    Rig rig;
    Player& p = *rig.player;
    const float eye = rig.camera.position.y;
    GripPoint* a = rig.addGrip({0.0f, eye, -100.0f});
    p.updateAimTarget();
    EXPECT_TRUE(a->isTargeted());
    EXPECT_EQ(a->getShader(), &rig.targeted);
    EXPECT_EQ(p.target_, a);

    // Staying inside does not assert itself again: a second point entering later wins.
    GripPoint* b = rig.addGrip({0.0f, eye, -150.0f});
    p.updateAimTarget();
    EXPECT_EQ(p.target_, b);
    p.updateAimTarget();
    EXPECT_EQ(p.target_, b);

    // Turning away: both leave, the target is cleared, shaders go back to default.
    rig.camera.yaw = 0.0f;
    rig.camera.updateVectors();
    p.updateAimTarget();
    EXPECT_FALSE(p.hasTarget_);
    EXPECT_EQ(p.target_, nullptr);
    EXPECT_EQ(a->getShader(), &rig.normal);
}

TEST(Targeting, OutOfRangeKeepsTheTarget) {
    Rig rig;
    Player& p = *rig.player;
    GripPoint* g = rig.addGrip({0.0f, rig.camera.position.y, -100.0f});
    p.updateAimTarget();
    ASSERT_EQ(p.target_, g);
    p.translate({0.0f, 0.0f, -400.0f});  // 300 units beyond it, far out of range
    rig.camera.position = p.getPosition() + p.cameraOffset_;
    p.updateAimTarget();
    EXPECT_EQ(p.target_, g);
    EXPECT_TRUE(g->isTargeted());
}

TEST(Targeting, HeldPointLeavingClearsTargetButKeepsHeldShaderAndRope) {
    Rig rig;
    Player& p = *rig.player;
    GripPoint* g = rig.addGrip({0.0f, rig.camera.position.y, -100.0f});
    p.updateAimTarget();
    p.gripTarget();
    EXPECT_EQ(g->getShader(), &rig.held);
    EXPECT_TRUE(p.ropeAttached_);
    EXPECT_TRUE(p.arm_->isReaching());
    rig.camera.yaw = 0.0f;
    rig.camera.updateVectors();
    p.updateAimTarget();
    EXPECT_FALSE(p.hasTarget_);
    EXPECT_EQ(g->getShader(), &rig.held);
    EXPECT_TRUE(g->isTargeted());
    EXPECT_TRUE(p.ropeAttached_);
    const float length = p.ropeLength_;
    p.refreshRope();
    EXPECT_EQ(p.ropeLength_, length);
    p.releaseGrip();
    EXPECT_EQ(g->getShader(), &rig.normal);
    EXPECT_FALSE(p.ropeAttached_);
    EXPECT_EQ(p.ropeLength_, 0.0f);
    p.releaseGrip();  // harmless when nothing is held
    EXPECT_EQ(p.heldGripPoint_, nullptr);
}

TEST(Targeting, InvisibleOrBehindTheCameraIsNeverTargeted) {
    Rig rig;
    Player& p = *rig.player;
    GripPoint* hidden = rig.addGrip({0.0f, rig.camera.position.y, -100.0f});
    hidden->setVisible(false);
    // Straight behind the eye: the division by a negative w would land it in the box.
    GripPoint* behind = rig.addGrip({0.0f, rig.camera.position.y, 100.0f});
    p.updateAimTarget();
    EXPECT_FALSE(hidden->isTargeted());
    EXPECT_FALSE(behind->isTargeted());
    EXPECT_FALSE(p.hasTarget_);
}

}  // namespace
