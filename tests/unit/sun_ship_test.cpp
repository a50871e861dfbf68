// The sun body's swing with its light, and the ship's chase measured through the position rule.
#include "render/DirectionalLight.h"
#include "scene/CelestialBody.h"
#include "scene/Ship.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct SunRig {
    SunRig() {
        light = new DirectionalLight("sun");
        sun = new CelestialBody(nullptr, light, "sun", "");
        // The translation has to come before the scale. The light follows the reported position
        // when the body is translated, so scaling first would put it 29 units further along each
        // axis.
        sun->translate({-300.0f, 250.0f, -500.0f});
        sun->scale({30.0f, 30.0f, 30.0f});
    }
    ~SunRig() { delete sun; }
    DirectionalLight* light;
    CelestialBody* sun;
};

TEST(CelestialBody, LevelPlacementAndTheFirstStep) {
    SunRig rig;
    EXPECT_EQ(rig.sun->getOrbitBaseHeight(), 50.0f);
    const glm::vec3 p = rig.sun->getPosition();
    EXPECT_NEAR(p.x, -271.0f, 1e-3f);
    EXPECT_NEAR(p.y, 279.0f, 1e-3f);
    EXPECT_NEAR(p.z, -471.0f, 1e-3f);
    EXPECT_EQ(rig.light->position, glm::vec3(-300.0f, 250.0f, -500.0f)) << "the scale does not move the light";
    // A tenth of a second moves the body 3 units in x and 1.5 in y, which is 30 and 15 units per
    // second.
    rig.sun->update(0.1);
    const glm::vec3 q = rig.sun->getPosition();
    EXPECT_NEAR(q.x, -271.0f - 3.0f, 1e-3f);
    EXPECT_NEAR(q.y, 279.0f - 1.5f, 1e-3f) << "left of the middle, moving left: sinks";
    // The step also puts the light on the reported position, so its x goes from -300 to -274, not
    // by the body's 3 units.
    EXPECT_EQ(rig.light->position, q);
}

TEST(CelestialBody, TurnsAtTheEdgesAndStaysInItsBand) {
    SunRig rig;
    float minY = 1e9f, maxY = -1e9f;
    int turns = 0;
    bool wasLeft = rig.sun->isMovingLeft();
    // Ninety seconds at 60 steps per second. Crossing the 600 units between the edges takes about
    // 20 seconds, enough for the four turns asked for below.
    for (int i = 0; i < 60 * 90; ++i) {
        const glm::vec3 before = rig.sun->getPosition();
        rig.sun->update(1.0 / 60.0);
        const glm::vec3 after = rig.sun->getPosition();
        if (rig.sun->isMovingLeft() != wasLeft) {
            ++turns;
            EXPECT_EQ(before, after) << "the turning frame does not move";
            wasLeft = rig.sun->isMovingLeft();
        }
        minY = std::min(minY, after.y);
        maxY = std::max(maxY, after.y);
        // One step covers 0.5 units in x and 0.25 in y, so the margins of 0.6 and 0.3 allow a
        // single step past a limit.
        EXPECT_GE(after.x, -300.0f - 0.6f);
        EXPECT_LE(after.x, 300.0f + 0.6f);
    }
    EXPECT_GE(turns, 4);
    EXPECT_GE(minY, 50.0f - 0.3f);
    EXPECT_LE(maxY, 550.0f + 0.3f);
}

TEST(CelestialBody, StopsClimbingAtTheTopOfItsBand) {
    SunRig rig;
    rig.sun->translate({-28.0f, 260.0f, 0.0f});  // x -299, y 539: turns, then climbs towards the middle
    float maxY = 0.0f;
    for (int i = 0; i < 60 * 10; ++i) {
        rig.sun->update(1.0 / 60.0);
        maxY = std::max(maxY, rig.sun->getPosition().y);
    }
    // Shows that the climb really reached the limit; without it, a body that never got that high
    // would pass the next check.
    EXPECT_GT(maxY, 550.0f);
    EXPECT_LE(maxY, 550.0f + 0.25f + 1e-3f) << "overshoots by at most one step";
}

TEST(CelestialBody, TranslationAlongZMovesAndReAimsTheLight) {
    SunRig rig;
    rig.light->target = glm::vec3(0.0f);
    rig.sun->translate({0.0f, 0.0f, -100.0f});
    EXPECT_EQ(rig.light->position, rig.sun->getPosition());
    // The target is the origin, so the direction is the negated position, normalized. Setting the
    // target alone is not what is tested: the translation after it must renew the direction.
    const glm::vec3 expected = normalizeVector(-rig.sun->getPosition());
    EXPECT_NEAR(rig.light->direction.z, expected.z, 1e-6f);
}

TEST(Ship, ReportedPositionCirclesTheCentre) {
    Ship ship(nullptr, "ship", "");
    ship.scale({130.0f, 130.0f, 130.0f});
    ship.translate({0.0f, 0.0f, 1000.0f});
    EXPECT_EQ(ship.getPosition(), glm::vec3(129.0f, 129.0f, 1129.0f));

    for (int i = 0; i < 60; ++i) ship.update(1.0 / 60.0);
    // Centre 30 units along -z, turned by -100 degrees.
    const double theta = -100.0 * 3.14159265358979 / 180.0;
    const glm::vec3 p = ship.getPosition();
    // A point (130, 130) in x and z, turned by theta about y, gives these sums; x comes to about
    // -151.6.
    EXPECT_NEAR(p.x, 130.0 * (std::cos(theta) + std::sin(theta)) - 1.0, 0.05);
    EXPECT_NEAR(p.y, 129.0f, 1e-3f);
    EXPECT_NEAR(p.z, 970.0 + 130.0 * (std::cos(theta) - std::sin(theta)) - 1.0, 0.05);
}

TEST(Ship, AfterMinusFortyFiveDegrees) {
    Ship ship(nullptr, "ship", "");
    ship.scale({130.0f, 130.0f, 130.0f});
    ship.translate({0.0f, 0.0f, 1000.0f});
    ship.rotate(-45.0f, 'y');
    const glm::vec3 p = ship.getPosition();
    // The turn is about the ship's own centre: x is 130 * (cos 45 - sin 45) - 1 = -1, and z is
    // 1000 + 130 * 1.41421 - 1 = 1182.85.
    EXPECT_NEAR(p.x, -1.0f, 1e-3f);
    EXPECT_NEAR(p.y, 129.0f, 1e-3f);
    EXPECT_NEAR(p.z, 1182.85f, 1e-2f);
}

}  // namespace
