// Mouse look, the sun light's start, and the World's lists.
#include "game/World.h"
#include "render/Camera.h"
#include "render/DirectionalLight.h"
#include "scene/GameObject.h"
#include "scene/RenderComponent.h"

#include "GameFixture.h"

#include <gtest/gtest.h>

namespace {

// Builds cameras on the stack and drives them through applyCursorMove with a MouseLook that
// carries the last cursor position from one event to the next. The light and World checks need no
// such input: they read a fresh light's direction, or fill a World with local objects and compare
// its lists and lookups by pointer.
Camera makeCamera(bool invertY) {
    Camera c(800.0f, 600.0f, glm::mat4(1.0f));
    c.invertY = invertY;
    return c;
}

TEST(Camera, StartsLookingDownNegativeZ) {
    const Camera c = makeCamera(false);
    // The cosine of -90 degrees in float is this tiny remainder, not zero; the sine of a zero
    // pitch is exactly 0, so y can be compared exactly.
    EXPECT_FLOAT_EQ(c.front.x, -4.371139e-8f);
    EXPECT_EQ(c.front.y, 0.0f);
    EXPECT_FLOAT_EQ(c.front.z, -1.0f);
    EXPECT_EQ(c.position, glm::vec3(0.0f, 0.0f, 3.0f));
}

TEST(Camera, CursorMovesTurnYawAndPitch) {
    struct Case {
        bool invertY;
        double dx, dy;  // cursor motion in pixels, y downwards
        float yaw, pitch;
    };
    // A pixel turns the view by 0.25 degrees: 400 pixels add 100 to the starting yaw of -90 and
    // give 10, while 1000 pixels would pitch by 250 and stop at the limit of 89.
    const Case cases[] = {
        {false, 0, -4, -90.0f, 1.0f},    // 4 pixels up raises the view by a degree
        {true, 0, -4, -90.0f, -1.0f},    // inverted: lowers it
        {false, 400, 0, 10.0f, 0.0f},    // yaw is never wrapped
        {false, 0, -1000, -90.0f, 89.0f},
        {false, 0, 1000, -90.0f, -89.0f},
        {true, 0, -1000, -90.0f, -89.0f},
    };
    for (const Case& c : cases) {
        Camera camera = makeCamera(c.invertY);
        MouseLook look;
        look.lastX = 400.0f;
        look.lastY = 300.0f;
        applyCursorMove(camera, look, 400.0, 300.0);  // the first event only takes the position
        EXPECT_EQ(camera.yaw, -90.0f);
        EXPECT_EQ(camera.pitch, 0.0f);
        applyCursorMove(camera, look, 400.0 + c.dx, 300.0 + c.dy);
        EXPECT_FLOAT_EQ(camera.yaw, c.yaw);
        EXPECT_FLOAT_EQ(camera.pitch, c.pitch);
    }
}

TEST(Camera, FirstEventChangesNothingWhateverItsCoordinates) {
    Camera camera = makeCamera(false);
    MouseLook look;
    look.lastX = 400.0f;
    look.lastY = 300.0f;
    applyCursorMove(camera, look, 5000.0, -3000.0);
    EXPECT_EQ(camera.yaw, -90.0f);
    EXPECT_EQ(camera.pitch, 0.0f);
    EXPECT_FALSE(look.firstMouse);
    EXPECT_EQ(look.lastX, 5000.0f);
}

TEST(Camera, PitchStaysClampedOverManyMoves) {
    Camera camera = makeCamera(false);
    MouseLook look;
    double y = 0.0;
    applyCursorMove(camera, look, 0.0, y);
    // Four moves up and three down per round reach both limits: 75 degrees a step up to 89, then
    // 62.5 a step down through 26.5 and -36 to -89.
    for (int i = 0; i < 50; ++i) {
        y += (i % 7 < 4) ? -300.0 : 250.0;
        applyCursorMove(camera, look, 0.0, y);
        EXPECT_LE(camera.pitch, 89.0f);
        EXPECT_GE(camera.pitch, -89.0f);
    }
}

TEST(DirectionalLight, SunStartsAimedAtTheOrigin) {
    const DirectionalLight sun("sun");
    // Each component is 1/sqrt(3) in size, so the direction has unit length.
    EXPECT_NEAR(sun.direction.x, -0.57735f, 1e-5f);
    EXPECT_NEAR(sun.direction.y, -0.57735f, 1e-5f);
    EXPECT_NEAR(sun.direction.z, 0.57735f, 1e-5f);
}

TEST(World, FindLightReturnsTheLastMatchOrNull) {
    World world;
    EXPECT_EQ(world.findLight("sun"), nullptr);
    DirectionalLight first("sun"), moon("moon"), second("sun");
    world.lights_ = {&first, &moon, &second};
    EXPECT_EQ(world.findLight("sun"), &second);
    EXPECT_EQ(world.findLight("moon"), &moon);
    // Names match case-sensitively.
    EXPECT_EQ(world.findLight("Sun"), nullptr);
    // The lights are declared after the world and so destroyed before it; clearing the list keeps
    // it from holding dangling pointers by then.
    world.lights_.clear();
}

TEST(World, AddObjectKeepsObjectsAndComponentsInStep) {
    World world;
    GameObject a(nullptr, "a", ""), b(nullptr, "b", "");
    // Components are attached before addObject, so that both lists can be expected in the same
    // order.
    a.setRenderComponent(new RenderComponent(&a));
    b.setRenderComponent(new RenderComponent(&b));
    world.addObject(&a);
    world.addObject(&b);
    EXPECT_EQ(world.objects_, (std::list<GameObject*>{&a, &b}));
    EXPECT_EQ(world.renderComponents_, (std::list<RenderComponent*>{a.getRenderComponent(), b.getRenderComponent()}));
}

}  // namespace
