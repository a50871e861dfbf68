// The scene update, sun lead, game-over boundaries, restart and the GL error lines.
#include "GameFixture.h"

#include "app/RenderPaths.h"
#include "game/FrameStep.h"
#include "game/Restart.h"
#include "render/DirectionalLight.h"
#include "scene/CelestialBody.h"
#include "scene/Player.h"
#include "scene/Ship.h"

#include <GL/glew.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <sstream>

namespace {

// Drives the scene by hand: updateScene advances it, checkGameOver reads the player's position and
// records a loss in gGameStatus, and restartGame puts the start state back. The tests share the
// global world, scene handles and status, and either place the player directly or let him fall.
// Since a recorded loss persists, a test that needs a second one must reset the status or restart
// first. The GL error test at the end stands apart and needs none of this state.
class GameLoop : public LevelTest {
protected:
    Player& player() { return *gWorld->player_; }
    // The second matrix is the inverse of the first, and the two must match: a move by (0, 0,
    // -400) is paired with one by (0, 0, 400). The velocity is left as it was.
    void placePlayer(const glm::vec3& at) { player().setMatrices(glm::translate(glm::mat4(1.0f), at), glm::translate(glm::mat4(1.0f), -at)); }
};

TEST_F(GameLoop, GameOverBoundaries) {
    struct Case {
        glm::vec3 at;
        bool lost;
    };
    const float floor = gLevelBounds.floorHeight;
    // Standing exactly on the floor height loses, while exactly 150 or -140 sideways does not. The
    // side limits differ, so x = 145 is fine and x = -145 is lost. The ship reports (129, 129,
    // 1129), so z = 929 is 200 away and loses, and z = 928.9 is 200.1 away and does not.
    const Case cases[] = {
        {{0, floor, -500}, true},           {{0, floor + 0.01f, -500}, false},
        {{150, 0, -500}, false},            {{150.01f, 0, -500}, true},
        {{-140, 0, -500}, false},           {{-140.01f, 0, -500}, true},
        {{145, 0, -500}, false},            {{-145, 0, -500}, true},
        {{129, 129, 929}, true},            // exactly 200 from the ship's reported point
        {{129, 129, 928.9f}, false},
    };
    for (const Case& c : cases) {
        // Clears the loss recorded by the case before, so each position is judged on its own.
        gGameStatus = GameStatus{};
        placePlayer(c.at);
        EXPECT_EQ(checkGameOver(), c.lost) << c.at.x << "," << c.at.y << "," << c.at.z;
    }
}

TEST_F(GameLoop, DistanceIsRecordedOnlyOnce) {
    placePlayer({0, -100, -345.7f});
    EXPECT_TRUE(checkGameOver());
    // The distance is -z with its fraction cut off, not rounded: 345.7 gives 345. The later check
    // at 900 must not replace it.
    EXPECT_EQ(gGameStatus.achievedDistance, 345);
    placePlayer({0, -100, -900});
    checkGameOver();
    EXPECT_EQ(gGameStatus.achievedDistance, 345);
}

TEST_F(GameLoop, LeftAloneThePlayerFallsToTheFloorInAboutFiveSeconds) {
    int frames = 0;
    // The limit of 1200 frames, 20 s, ends the loop if no loss ever comes; the gameOver check
    // below then fails instead of the test hanging.
    while (!checkGameOver() && frames < 60 * 20) {
        updateScene(1.0 / 60.0);
        ++frames;
    }
    EXPECT_TRUE(gGameStatus.gameOver);
    EXPECT_NEAR(frames / 60.0, 5.1, 0.3);
    EXPECT_LE(player().getPosition().y, gLevelBounds.floorHeight);
}

TEST_F(GameLoop, SunKeepsFiveHundredAheadAndFollowsThePlayer) {
    CelestialBody& sun = *gSceneHandles.sunBody;
    placePlayer({0, 0, -400});  // sun at -471: only 71 ahead
    // With no velocity, movement off and a step of 0, the player stays at z = -400, so the sun's
    // expected place is exactly -400 - 500 = -900.
    player().resetMotion();
    player().movementEnabled_ = false;
    updateScene(0.0);
    EXPECT_NEAR(sun.getPosition().z, -900.0f, 1e-3f);
    const DirectionalLight& light = *sun.getLight();
    EXPECT_EQ(light.target, player().getPosition());
    EXPECT_EQ(light.position, sun.getPosition());
    placePlayer({0, 0, -100});  // now 800 ahead: not moved
    updateScene(0.0);
    // The 500 is a minimum lead: the sun is pushed forward when too near but not pulled back when
    // the player is farther behind.
    EXPECT_NEAR(sun.getPosition().z, -900.0f, 1e-3f);
}

// The sun swings at 30 units per second along x and half that vertically: from the level's
// (-271, 279) it moves left and sinks (left of the middle), turns in a frame of its own once x has
// reached -300, then moves right and climbs. At 1/60 s a step is 0.5 along x and 0.25 along y:
// 58 steps reach x = -300 and y = 264.5, step 59 turns, and the 121 steps up to 3 s bring it to
// x = -239.5, y = 294.75. The frame step also keeps it 500 ahead of the player, who falls at z = 0.
TEST_F(GameLoop, TheSunSwingsAsTheFrameStepUpdatesIt) {
    CelestialBody& sun = *gSceneHandles.sunBody;
    const DirectionalLight& light = *sun.getLight();
    // One step of 0.1 s gives 30 * 0.1 = 3 along x and 15 * 0.1 = 1.5 along y. z goes from -471 to
    // -500 because the player is still at z = 0.
    updateScene(0.1);
    EXPECT_NEAR(sun.getPosition().x, -274.0f, 1e-3f) << "3 units left in 0.1 s";
    EXPECT_NEAR(sun.getPosition().y, 277.5f, 1e-3f) << "sinks by 1.5 left of the middle";
    EXPECT_NEAR(sun.getPosition().z, -500.0f, 1e-3f);
    EXPECT_EQ(light.position, sun.getPosition());

    // Puts the sun back at x = -271, so that the 180 steps are counted from the level's start.
    restartGame();
    float leftmost = 0.0f;
    for (int i = 0; i < 180; ++i) {
        updateScene(1.0 / 60.0);
        leftmost = std::min(leftmost, sun.getPosition().x);
    }
    // Tolerance: one step either way, for where single-precision sums cross -300.
    EXPECT_NEAR(leftmost, -300.0f, 0.5f + 1e-3f);
    EXPECT_FALSE(sun.isMovingLeft());
    EXPECT_NEAR(sun.getPosition().x, -239.5f, 0.5f + 1e-3f);
    EXPECT_NEAR(sun.getPosition().y, 294.75f, 0.25f + 1e-3f);
    EXPECT_NEAR(sun.getPosition().z, -500.0f, 1e-3f);
    EXPECT_EQ(light.position, sun.getPosition());
}

TEST_F(GameLoop, RestartAfterALoss) {
    // Six seconds are more than the fall of about 5.1 s, so the loss is certain to lie within the
    // loop.
    for (int i = 0; i < 60 * 6; ++i) {
        updateScene(1.0 / 60.0);
        checkGameOver();
    }
    ASSERT_TRUE(gGameStatus.gameOver);
    // Without this the matrix comparison after the restart could pass even if the restart left the
    // sun alone.
    ASSERT_NE(gSceneHandles.sunBody->getModelMatrix(), gStartPoses.sun) << "the sun has swung away from its start";
    // Set to the opposite of what the restart must leave, so the check below shows that it was
    // really written.
    gGameStatus.showDistance = false;
    restartGame();
    EXPECT_FALSE(gGameStatus.gameOver);
    EXPECT_TRUE(gGameStatus.showDistance);
    EXPECT_EQ(gGameStatus.achievedDistance, 0);
    EXPECT_EQ(player().getPosition(), glm::vec3(0.0f));
    EXPECT_EQ(gWorld->camera_->position, glm::vec3(0.0f, 2.0f, 0.0f));
    EXPECT_EQ(gSceneHandles.ship->getModelMatrix(), gStartPoses.ship);
    EXPECT_EQ(gSceneHandles.sunBody->getModelMatrix(), gStartPoses.sun);
    // The restart only requests the velocity reset; the next moving step carries it out at its
    // end, so this step's own fall is wiped too.
    updateScene(1.0 / 60.0);
    EXPECT_EQ(player().velocity_, glm::vec3(0.0f)) << "the first moving step ends with the reset";
    EXPECT_FALSE(checkGameOver());
    for (int i = 0; i < 60 * 6; ++i) {
        updateScene(1.0 / 60.0);
        checkGameOver();
    }
    EXPECT_TRUE(gGameStatus.gameOver) << "the next loss is detected again";
}

TEST_F(GameLoop, RestartWhileFrozenOrHolding) {
    // Half a second of falling builds up the velocity that must still be there after the restart.
    for (int i = 0; i < 30; ++i) updateScene(1.0 / 60.0);
    player().movementEnabled_ = false;
    // Sets both flags as the SHIFT key does. With movement off no moving step runs, so the
    // requested velocity reset stays pending.
    gGameStatus.frozen = true;
    GripPoint* grip = gWorld->gripPoints_.front();
    player().target_ = grip;
    player().hasTarget_ = true;
    player().gripTarget();
    restartGame();
    EXPECT_EQ(player().getPosition(), glm::vec3(0.0f));
    EXPECT_TRUE(player().resetMotionRequested_) << "frozen: the velocity waits";
    EXPECT_NE(player().velocity_, glm::vec3(0.0f));
    EXPECT_TRUE(gGameStatus.frozen);
    EXPECT_FALSE(player().movementEnabled_);
    EXPECT_TRUE(player().ropeAttached_) << "restart keeps the rope until the button is released";
    EXPECT_EQ(player().heldGripPoint_, grip);
}

TEST(GlErrorReport, OneLinePerCode) {
    struct Case {
        unsigned int code;
        const char* line;
    };
    const Case cases[] = {
        {GL_INVALID_ENUM, "GL: enum argument out of range.\n"},
        {GL_INVALID_VALUE, "GL: Numeric argument out of range.\n"},
        {GL_INVALID_OPERATION, "GL: Operation illegal in current state.\n"},
        {GL_OUT_OF_MEMORY, "GL: Not enough memory left to execute command.\n"},
        {GL_INVALID_FRAMEBUFFER_OPERATION, "GL: Framebuffer object is not complete.\n"},
        {0x1234, "GL: Unknown error.\n"},
    };
    // The heading goes to the first stream and the explanation to the second. Fresh streams for
    // each code show that exactly one line is written to each. The last code matches none of the
    // named ones and gets the fallback.
    for (const Case& c : cases) {
        std::ostringstream out, err;
        reportGlError(c.code, out, err);
        EXPECT_EQ(out.str(), "GL ERROR DETECTED!!!\n");
        EXPECT_EQ(err.str(), c.line);
    }
    std::ostringstream out, err;
    reportGlError(GL_NO_ERROR, out, err);
    // Joining both texts checks in one go that GL_NO_ERROR writes nothing to either stream, not
    // even the heading.
    EXPECT_EQ(out.str() + err.str(), "");
}

}  // namespace
