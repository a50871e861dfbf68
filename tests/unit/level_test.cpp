// The level's objects, order, console lines, bounds, aim box and grip rows.
#include "GameFixture.h"

#include "scene/AimBox.h"
#include "scene/Arm.h"
#include "scene/CelestialBody.h"
#include "scene/GripPoint.h"
#include "scene/Player.h"
#include "scene/RenderComponent.h"
#include "scene/Ship.h"

#include "render/DirectionalLight.h"

#include <iterator>

namespace {

using LevelConstruction = LevelTest;

// The 61 objects are the player, its arm, 14 canyon segments, the sphere, the green cube, the
// ship, 41 grips and the crosshair. The sun body is checked through its own pointer, not by a
// place in this list.
TEST_F(LevelConstruction, ListsHoldEveryObjectInOrder) {
    EXPECT_EQ(gWorld->objects_.size(), 61u);
    EXPECT_EQ(gWorld->renderComponents_.size(), 62u);
    EXPECT_EQ(gWorld->gripPoints_.size(), 41u);
    auto it = gWorld->objects_.begin();
    EXPECT_EQ(*it++, static_cast<GameObject*>(gWorld->player_));
    EXPECT_EQ(*it++, static_cast<GameObject*>(gWorld->player_->arm_));
    EXPECT_EQ((*it)->getName(), "canyon");
    // The iterator still stands on the first segment at index 2, so 13 steps bring it to index 15.
    std::advance(it, 13);
    EXPECT_EQ((*it++)->getName(), "canyon14");
    EXPECT_EQ((*it++)->getName(), "sphere");
    EXPECT_EQ((*it++)->getName(), "greenCube");
    EXPECT_EQ(*it++, static_cast<GameObject*>(gSceneHandles.ship));
    EXPECT_EQ(*it, static_cast<GameObject*>(gWorld->gripPoints_.front()));
    EXPECT_EQ(gWorld->objects_.back()->getName(), "crosshair");
    EXPECT_EQ(gWorld->objects_.back()->getShader(), gShaderSet.simpleTransparent);
    EXPECT_EQ(gWorld->sun_, gSceneHandles.sunBody);
    EXPECT_EQ(gSceneHandles.sunBody->getShader(), gShaderSet.simpleWhite);
    EXPECT_EQ(gSceneHandles.sunBody->getLight(), gWorld->lights_.back());
}

// Compares the whole text, so one extra, lost or swapped line fails. The lines add up to 14 + 4 +
// 41 + 1 = 60: the player and the arm have none, the sun has one.
TEST_F(LevelConstruction, AnnouncesSixtyObjectsInOrder) {
    std::string expected;
    expected += "canyon created.\n";
    for (int k = 2; k <= 14; ++k) expected += "canyon" + std::to_string(k) + " created.\n";
    expected += "sphere created.\ngreenCube created.\nship created.\nsun created.\n";
    for (int i = 0; i < 41; ++i) expected += "grip created.\n";
    expected += "crosshair created.\n";
    EXPECT_EQ(buildOutput, expected);
}

TEST_F(LevelConstruction, BoundsAimBoxCountersAndStartPoses) {
    EXPECT_NEAR(gLevelBounds.floorHeight, -86.0f, 1e-3f);
    EXPECT_EQ(gLevelBounds.rightLimit, 150.0f);
    EXPECT_EQ(gLevelBounds.leftLimit, 140.0f);
    const AimBox& box = *gSceneHandles.aimBox;
    // The box reaches 40 to each side of its centre: 400 - 40 = 360 and 400 + 40 = 440 in x, 260
    // and 340 in y.
    EXPECT_EQ(box.minX, 360.0f);
    EXPECT_EQ(box.minY, 260.0f);
    EXPECT_EQ(box.maxX, 440.0f);
    EXPECT_EQ(box.maxY, 340.0f);
    EXPECT_EQ(box.centerX, 400.0f);
    EXPECT_EQ(box.centerY, 300.0f);
    // Compares addresses: the player must point at this very box, not at an equal copy.
    EXPECT_EQ(gWorld->player_->aimBox_, &box);
    EXPECT_EQ(gLevelCounters.canyonSegmentCount, 14);
    EXPECT_EQ(gLevelCounters.leftGripCount, 21);
    EXPECT_EQ(gLevelCounters.rightGripCount, 20);
}

// glm indexes a matrix column first, so a failure prints [column][row], and the translation is
// column 3. A tolerance of 0 demands equal entries.
void expectMatrix(const glm::mat4& actual, const glm::mat4& expected, float tolerance) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(actual[c][r], expected[c][r], tolerance) << "[" << c << "][" << r << "]";
}

// A scale s followed by a translation t in world space, as columns.
glm::mat4 scaledThenMoved(float s, const glm::vec3& t) {
    // This puts s on all four diagonal entries, the bottom right one included. Replacing the whole
    // last column next sets that entry back to 1; otherwise the matrix would also scale w.
    glm::mat4 m(s);
    m[3] = glm::vec4(t, 1.0f);
    return m;
}

// Start poses and the first placements, as the level builds them, against matrices worked out
// from the order of its transform calls. The reported position is the model-space point (1, 1, 1)
// carried through the matrix, less 1 on each axis.
TEST_F(LevelConstruction, StartPosesSunAndArmAsBuilt) {
    const glm::mat4 player(1.0f);
    const glm::mat4 ship = scaledThenMoved(130.0f, {0.0f, 0.0f, 1000.0f});
    const glm::mat4 sun = scaledThenMoved(30.0f, {-300.0f, 250.0f, -500.0f});
    expectMatrix(gStartPoses.player, player, 0.0f);
    expectMatrix(gStartPoses.ship, ship, 1e-4f);
    expectMatrix(gStartPoses.sun, sun, 1e-4f);
    expectMatrix(gStartPoses.playerInverse, player, 0.0f);
    // An inverse is checked by its product with the matrix, which must give the identity, so no
    // inverse has to be worked out by hand.
    expectMatrix(gStartPoses.shipInverse * ship, glm::mat4(1.0f), 1e-5f);
    expectMatrix(gStartPoses.sunInverse * sun, glm::mat4(1.0f), 1e-5f);

    EXPECT_EQ(gWorld->player_->getPosition(), glm::vec3(0.0f));
    // By the position rule, 130 + 0 - 1 = 129 in x and y, and 130 + 1000 - 1 = 1129 in z.
    EXPECT_EQ(gSceneHandles.ship->getPosition(), glm::vec3(129.0f, 129.0f, 1129.0f));
    expectMatrix(gSceneHandles.ship->getModelMatrix(), ship, 1e-4f);

    // The light was placed by the translation; the scale after it does not move the light.
    CelestialBody& body = *gSceneHandles.sunBody;
    expectMatrix(body.getModelMatrix(), sun, 1e-4f);
    EXPECT_EQ(body.getPosition(), glm::vec3(-271.0f, 279.0f, -471.0f));
    EXPECT_EQ(body.getLight()->position, glm::vec3(-300.0f, 250.0f, -500.0f));
    EXPECT_EQ(body.getOrbitBaseHeight(), 50.0f) << "from the body's height at construction";
    EXPECT_TRUE(body.isMovingLeft());

    // The arm turned -90 about y and -45 about x, moved by (1, 0, 0), scaled to (1.5, 0.25, 0.25):
    // 0.17678 is 0.25 * cos 45.
    const glm::mat4 arm(glm::vec4(0.0f, 0.0f, 1.5f, 0.0f), glm::vec4(0.17678f, 0.17678f, 0.0f, 0.0f),
                        glm::vec4(-0.17678f, 0.17678f, 0.0f, 0.0f), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    const Arm& built = *gWorld->player_->arm_;
    expectMatrix(built.getModelMatrix(), arm, 1e-5f);
    expectMatrix(built.getInverseModelMatrix() * arm, glm::mat4(1.0f), 1e-4f);
    // The rule adds up each row and takes off 1: y is 0.17678 + 0.17678 - 1 = -0.64645 and z is
    // 1.5 - 1 = 0.5. In x the two 0.17678 terms cancel and 1 - 1 leaves 0.
    const glm::vec3 armAt = built.getPosition();
    EXPECT_NEAR(armAt.x, 0.0f, 1e-5f);
    EXPECT_NEAR(armAt.y, -0.64645f, 1e-5f);
    EXPECT_NEAR(armAt.z, 0.5f, 1e-5f);
    EXPECT_FALSE(built.isReaching());
}

TEST_F(LevelConstruction, GripRowsAndLastCanyonSegment) {
    std::vector<glm::vec3> left, right;
    int i = 0;
    // The list alternates sides, starting on the left, so its 41 grips split into 21 left and 20
    // right.
    for (GripPoint* g : gWorld->gripPoints_) {
        (i++ % 2 == 0 ? left : right).push_back(g->getPosition());
        EXPECT_EQ(g->getShader(), gShaderSet.sceneObject);
    }
    // Scale 4 moves the reported point by 3 on each axis (the position rule).
    const glm::vec3 rule(3.0f);
    // In the left row, entry k stands at z = -200 * (k + 1) and height 50 + 15 * ((k + 1) % 3):
    // entry 1 gives -400 and 50 + 30 = 80.
    EXPECT_EQ(left[0], glm::vec3(-30, 65, -200) + rule);
    EXPECT_EQ(left[1], glm::vec3(-30, 80, -400) + rule);
    EXPECT_EQ(left[2], glm::vec3(-30, 50, -600) + rule);
    EXPECT_EQ(left[20], glm::vec3(-30, 50 + 15 * (21 % 3), -4200) + rule);
    EXPECT_EQ(right[0], glm::vec3(30, 30, -100) + rule);
    // After its first grip the right row skips z = -300. From here entry k has z = -100 - 200 * (k
    // + 1) and height 30 + 15 * ((k + 1) % 3), so entry 3 gives -900 and 45.
    EXPECT_EQ(right[1], glm::vec3(30, 60, -500) + rule);
    EXPECT_EQ(right[2], glm::vec3(30, 30, -700) + rule);
    EXPECT_EQ(right[3], glm::vec3(30, 45, -900) + rule);
    EXPECT_EQ(right[19], glm::vec3(30, 30 + 15 * (20 % 3), -4100) + rule);
    auto last = std::next(gWorld->objects_.begin(), 15);
    EXPECT_EQ((*last)->getName(), "canyon14");
    // Reads the z translation straight from the matrix, so the position rule does not enter.
    EXPECT_NEAR((*last)->getModelMatrix()[3][2], -5200.0f, 1e-3f);
}

}  // namespace
