// The player's physics and rope, the arm's pose and travel, and handle targeting.
#include "render/Camera.h"
#include "render/Shader.h"
#include "scene/AimBox.h"
#include "scene/Arm.h"
#include "scene/GripPoint.h"
#include "scene/Player.h"

#include "core/AppSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <list>
#include <memory>
#include <string>
#include <vector>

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

// One step on the rope from rest, worked by hand. With f the frame time and e the rope's excess
// over its length after the gravity part of the move, the rope pulls by e * f towards the anchor
// and then loses a twentieth of its length per second. Each case starts somewhere else, so the
// pull must be measured from where the player stands.
TEST(Player, OneRopeStepSlackTautAndZero) {
    struct Case {
        const char* name;
        glm::vec3 start;
        glm::vec3 anchorOffset;  // anchor minus start
        float ropeLength;        // set after attaching
        bool gravity;
        double frameTime;
        glm::vec3 moved;  // position after the step minus start
        float lengthAfter;
    };
    const double f60 = 1.0 / 60.0;
    const Case cases[] = {
        // Gravity moves by -4.9 f^2, which adds to the excess of 10: y = -4.9 f^2 + (10 + 4.9 f^2) f.
        {"taut, gravity, 1/10 s", {0, 0, 0}, {0, 100, 0}, 90.0f, true, 0.1, {0, 0.9559f, 0}, 89.55f},
        {"taut, gravity, 1/60 s", {10, -20, -300}, {0, 100, 0}, 90.0f, true, f60, {0, 0.1653282f, 0}, 89.925f},
        // An excess of 10 along the unit direction (0, 0.6, -0.8): 10 f of it per step.
        {"taut, slanted, 1/10 s", {-25, 40, -1200}, {0, 60, -80}, 90.0f, false, 0.1, {0, 0.6f, -0.8f}, 89.55f},
        {"taut, slanted, 1/60 s", {5, 5, 5}, {0, 60, -80}, 90.0f, false, f60, {0, 0.1f, -0.1333333f}, 89.925f},
        {"slack, 1/10 s", {10, -20, -300}, {0, 100, 0}, 500.0f, false, 0.1, {0, 0, 0}, 497.5f},
        {"slack, 1/60 s", {-25, 40, -1200}, {0, 100, 0}, 500.0f, false, f60, {0, 0, 0}, 499.5833333f},
        // A rope of length 0 pulls by its whole distance times f and stays at 0.
        {"zero, 1/10 s", {5, 5, 5}, {0, 30, 0}, 0.0f, false, 0.1, {0, 3.0f, 0}, 0.0f},
        {"zero, 1/60 s", {0, 0, 0}, {0, 30, 0}, 0.0f, false, f60, {0, 0.5f, 0}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        Player& p = *rig.player;
        if (!c.gravity) p.gravity_ = glm::vec3(0.0f);
        p.translate(c.start);
        p.resetMotion();
        p.attachRope(c.start + c.anchorOffset);
        EXPECT_NEAR(p.ropeLength_, glm::length(c.anchorOffset), 1e-4f) << "attached exactly taut";
        p.ropeLength_ = c.ropeLength;
        p.update(c.frameTime);
        // Tolerance: single-precision rounding of coordinates up to 1200 (1e-4 each).
        expectVec(p.getPosition(), c.start + c.moved, 5e-4f);
        EXPECT_NEAR(p.ropeLength_, c.lengthAfter, 1e-4f);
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

// Handles straight ahead of the camera, so their image is in the aim box: only the distance along
// z decides. The reach is 250 units, bound included, measured from wherever the player stands.
TEST(Targeting, ReachOfTwoHundredFiftyUnitsAlongZ) {
    struct Case {
        float playerZ;
        float handleAhead;  // distance along -z from the player
        bool targeted;
    };
    const Case cases[] = {
        {0.0f, 170.0f, true},    {0.0f, 249.5f, true},     {0.0f, 250.0f, true},    {0.0f, 250.5f, false},
        {-1000.0f, 249.5f, true}, {-1000.0f, 250.0f, true}, {-1000.0f, 250.5f, false}, {-1000.0f, 400.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("player z " + std::to_string(c.playerZ) + ", handle " + std::to_string(c.handleAhead) + " ahead");
        Rig rig;
        Player& p = *rig.player;
        p.translate({0.0f, 0.0f, c.playerZ});
        rig.camera.position = p.getPosition() + p.cameraOffset_;
        GripPoint* g = rig.addGrip({0.0f, rig.camera.position.y, c.playerZ - c.handleAhead});
        p.updateAimTarget();
        EXPECT_EQ(g->isTargeted(), c.targeted);
        EXPECT_EQ(p.hasTarget_, c.targeted);
        EXPECT_EQ(p.target_, c.targeted ? g : nullptr);
    }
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

// The promise of the aim box, checked in every frame of a scripted sequence: while any handle is
// lit (drawn orange), the player has a target and it is the lit handle that lit up last (handles
// lighting in the same frame: the later in the list). Handles are named by letters in list order;
// each frame names those whose image is in the box (straight ahead, at different depths) and what
// the hand does first, as the controls do before the scene update: grip the target or let go.
TEST(Targeting, AnOrangeHandleIsAlwaysWhatAClickGrips) {
    struct Frame {
        std::string inBox;
        char hand;  // 'g' click (grip the target), 'r' let go, ' ' nothing
    };
    struct Case {
        const char* what;
        std::string handles;  // list order
        bool frozen;
        std::vector<Frame> frames;
        char heldAtEnd;  // '-': none
    };
    const Case cases[] = {
        {"held handle turned out of the box after another lit", "RL", false,
         {{"R", ' '}, {"R", 'g'}, {"RL", ' '}, {"L", ' '}, {"L", 'r'}, {"L", 'g'}}, 'L'},
        {"the same, other list order", "LR", false,
         {{"R", ' '}, {"R", 'g'}, {"RL", ' '}, {"L", ' '}, {"L", 'r'}, {"L", 'g'}}, 'L'},
        {"the same with the player frozen", "RL", true,
         {{"R", ' '}, {"R", 'g'}, {"RL", ' '}, {"L", ' '}, {"L", 'r'}, {"L", 'g'}}, 'L'},
        {"one-frame turn while holding, held handle later in the list", "LR", false,
         {{"R", ' '}, {"R", 'g'}, {"L", ' '}, {"L", 'r'}, {"L", 'g'}}, 'L'},
        {"one-frame turn while holding, held handle earlier in the list", "RL", false,
         {{"R", ' '}, {"R", 'g'}, {"L", ' '}, {"L", 'r'}, {"L", 'g'}}, 'L'},
        {"let-go handle turned out of the box after another lit", "RL", false,
         {{"R", ' '}, {"R", 'g'}, {"R", 'r'}, {"RL", ' '}, {"L", ' '}, {"L", 'g'}}, 'L'},
        {"a lit handle that is not the target leaves", "AB", false,
         {{"A", ' '}, {"AB", ' '}, {"B", ' '}, {"B", 'g'}}, 'B'},
        {"the target leaves, the other lit handle takes over", "AB", false,
         {{"A", ' '}, {"AB", ' '}, {"A", ' '}, {"A", 'g'}}, 'A'},
        {"the one that lit last takes over, not the last in the list", "BAC", false,
         {{"A", ' '}, {"AB", ' '}, {"ABC", ' '}, {"AB", ' '}, {"AB", 'g'}}, 'B'},
        {"the one that lit last takes over, not the first in the list", "ABC", false,
         {{"A", ' '}, {"AB", ' '}, {"ABC", ' '}, {"AB", ' '}, {"AB", 'g'}}, 'B'},
        {"a let-go handle leaving keeps another let-go target", "CD", false,
         {{"C", ' '}, {"C", 'g'}, {"C", 'r'}, {"CD", ' '}, {"CD", 'g'}, {"CD", 'r'}, {"D", ' '}, {"D", 'g'}}, 'D'},
        {"a let-go handle leaving keeps another let-go target, other list order", "DC", false,
         {{"C", ' '}, {"C", 'g'}, {"C", 'r'}, {"CD", ' '}, {"CD", 'g'}, {"CD", 'r'}, {"D", ' '}, {"D", 'g'}}, 'D'},
        {"let go beside a lit one that then leaves: the let-go one is gripped", "CD", false,
         {{"C", ' '}, {"CD", ' '}, {"CD", 'g'}, {"CD", 'r'}, {"D", ' '}, {"D", 'g'}}, 'D'},
        {"let go beside a lit one that then leaves, other list order", "DC", false,
         {{"C", ' '}, {"CD", ' '}, {"CD", 'g'}, {"CD", 'r'}, {"D", ' '}, {"D", 'g'}}, 'D'},
        {"two light together: the later in the list, then the other", "AB", false,
         {{"AB", ' '}, {"A", ' '}, {"A", 'g'}}, 'A'},
        {"gripped while another is lit: after letting go the lit one", "LR", false,
         {{"L", ' '}, {"LR", ' '}, {"LR", 'g'}, {"LR", 'r'}, {"LR", 'g'}}, 'L'},
        {"a let-go handle alone in the box is gripped again", "R", false,
         {{"R", ' '}, {"R", 'g'}, {"R", 'r'}, {"R", 'g'}}, 'R'},
        {"held, turned away and back, let go: gripped again", "R", false,
         {{"R", ' '}, {"R", 'g'}, {"", ' '}, {"R", ' '}, {"R", 'r'}, {"R", 'g'}}, 'R'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        Player& p = *rig.player;
        p.movementEnabled_ = !c.frozen;
        const float eye = rig.camera.position.y;
        std::vector<GripPoint*> handles;
        for (size_t i = 0; i < c.handles.size(); ++i) handles.push_back(rig.addGrip({300.0f, eye, -100.0f}));
        std::vector<GripPoint*> litOrder;  // what the screen showed, in the order it lit up
        int frameNumber = 0;
        for (const Frame& f : c.frames) {
            SCOPED_TRACE("frame " + std::to_string(++frameNumber));
            if (f.hand == 'g' && p.hasTarget_ && !p.ropeAttached_) p.gripTarget();
            if (f.hand == 'r') p.releaseGrip();
            for (size_t i = 0; i < handles.size(); ++i) {
                const bool in = f.inBox.find(c.handles[i]) != std::string::npos;
                const glm::vec3 at(in ? 0.0f : 300.0f, eye, -100.0f - 20.0f * static_cast<float>(i));
                handles[i]->translate(at - handles[i]->getPosition());
            }
            p.update(1.0 / 60.0);
            for (GripPoint* g : handles) {
                const bool lit = g->getShader() == &rig.targeted;
                const auto seen = std::find(litOrder.begin(), litOrder.end(), g);
                if (lit && seen == litOrder.end()) litOrder.push_back(g);
                if (!lit && seen != litOrder.end()) litOrder.erase(seen);
            }
            if (!litOrder.empty()) {
                EXPECT_TRUE(p.hasTarget_);
                EXPECT_EQ(p.target_, litOrder.back());
            }
        }
        const size_t end = c.heldAtEnd == '-' ? std::string::npos : c.handles.find(c.heldAtEnd);
        EXPECT_EQ(p.heldGripPoint_, end == std::string::npos ? nullptr : handles[end]);
        if (p.heldGripPoint_) EXPECT_EQ(p.heldGripPoint_->getShader(), &rig.held);
    }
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
