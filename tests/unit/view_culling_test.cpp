// The box test that leaves objects outside a pass's view undrawn: a box is skipped only when it
// lies wholly beyond one plane of the clip volume, under the camera's perspective (boxes behind
// the eye included) and under the sun's orthographic box.
#include "render/ViewCulling.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace {

struct CullCase {
    const char* label;
    glm::vec3 centre;  // of a box 20 units wide
    bool outside;
};

void expectCases(const glm::mat4& viewProjection, const CullCase* cases, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const glm::vec3 half(10.0f);
        EXPECT_EQ(boxOutsideClipVolume(viewProjection, cases[i].centre - half, cases[i].centre + half), cases[i].outside)
            << cases[i].label;
    }
}

}  // namespace

TEST(ViewCulling, CameraPerspective) {
    // The game's projection (58.3 degrees vertically, 4:3, near 0.1, far 1000), eye at the origin
    // looking down -z.
    const glm::mat4 projection = glm::perspective(2.0f * std::atan(0.5578517f), 800.0f / 600.0f, 0.1f, 1000.0f);
    const glm::mat4 view = glm::lookAt(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, -1.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    const CullCase cases[] = {
        {"ahead", {0.0f, 0.0f, -100.0f}, false},
        {"around the eye", {0.0f, 0.0f, 0.0f}, false},
        {"behind the eye", {0.0f, 0.0f, 100.0f}, true},
        {"behind and to the side", {300.0f, 0.0f, 50.0f}, true},
        {"beyond the far plane", {0.0f, 0.0f, -1100.0f}, true},
        {"just inside the far plane", {0.0f, 0.0f, -995.0f}, false},
        {"far to the left", {-300.0f, 0.0f, -100.0f}, true},
        {"touching the left edge", {-75.0f, 0.0f, -100.0f}, false},  // the edge is at x = -74.4
        {"above the view", {0.0f, 200.0f, -100.0f}, true},
    };
    expectCases(projection * view, cases, std::size(cases));
}

TEST(ViewCulling, SunOrthographicBox) {
    // The shadow map's box: 800 x 600 units across, 0.1 to 1000 along the light, the sun 500
    // units above the target.
    const glm::mat4 projection = glm::ortho(-400.0f, 400.0f, -300.0f, 300.0f, 0.1f, 1000.0f);
    const glm::mat4 view = glm::lookAt(glm::vec3(0.0f, 500.0f, 0.0f), glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, -1.0f));
    const CullCase cases[] = {
        {"under the sun", {0.0f, 0.0f, 0.0f}, false},
        {"inside, near the edge", {395.0f, 0.0f, 0.0f}, false},
        {"beyond the side", {450.0f, 0.0f, 0.0f}, true},
        {"beyond the far end", {0.0f, 0.0f, -500.0f}, true},
        {"above the sun", {0.0f, 600.0f, 0.0f}, true},
        {"deeper than the box", {0.0f, -600.0f, 0.0f}, true},
    };
    expectCases(projection * view, cases, std::size(cases));
}
