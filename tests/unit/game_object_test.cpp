// Transforms, the position rule and the inverse kept in step without inversion.
#include "render/Shader.h"
#include "scene/GameObject.h"
#include "scene/RenderComponent.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace {

// Checks that a GameObject's model matrix, its separately kept inverse and its reported position
// agree after moves, turns and scales, and that drawing happens only under the right conditions.
// The two helpers compare by component, and a tolerance of 0 demands exact equality. Transform
// tests go from fixed cases with known positions to a long random sequence that lets rounding
// errors build up. The drawing test swaps in a component that records the shaders it is given.
void expectVec(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void expectIdentity(const glm::mat4& m, float tolerance) {
    // glm indexes matrices by column first, so the failure message names the column and then the
    // row.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(m[c][r], c == r ? 1.0f : 0.0f, tolerance) << c << "," << r;
}

TEST(GameObject, StartsAtTheOriginVisibleAndWithoutComponent) {
    GameObject o(nullptr, "thing", "none.dae");
    expectIdentity(o.getModelMatrix(), 0.0f);
    expectIdentity(o.getInverseModelMatrix(), 0.0f);
    expectVec(o.getPosition(), glm::vec3(0.0f), 0.0f);
    EXPECT_TRUE(o.isVisible());
    EXPECT_EQ(o.getRenderComponent(), nullptr);
    // Nothing is asserted after these two calls: with no component, both must simply return, even
    // when the shader is null.
    o.draw();
    o.drawWith(nullptr);
}

struct TransformCase {
    const char* name;
    std::function<void(GameObject&)> apply;
    glm::vec3 position;
};

// The reported position is where the matrix takes the point (1, 1, 1), minus (1, 1, 1). A turn of
// 90 degrees about y takes it to (1, 1, -1), giving (0, 0, -2). Translating by -300 and then
// scaling locally by 30 gives x = -300 + 30 - 1 = -271. Without the flag, translate works along
// the world axes, so the scale of 130 does not stretch the 1000.
TEST(GameObject, PositionFollowsTheOneOneOneRule) {
    const TransformCase cases[] = {
        {"translate", [](GameObject& o) { o.translate({0, 0, 10}); }, {0, 0, 10}},
        {"rotate y 90", [](GameObject& o) { o.rotate(90.0f, 'y'); }, {0, 0, -2}},
        {"scale then translate", [](GameObject& o) { o.scale({130, 130, 130}); o.translate({0, 0, 1000}); },
         {129, 129, 1129}},
        {"translate then local scale", [](GameObject& o) { o.translate({-300, 250, -500}); o.scale({30, 30, 30}, true); },
         {-271, 279, -471}},
        {"world scale moves an object off the origin",
         [](GameObject& o) { o.translate({1, 0, 0}); o.scale({2, 2, 2}, false); }, {3, 1, 1}},
        {"local translate follows the rotated axes",
         [](GameObject& o) { o.rotate(90.0f, 'y'); o.translate({0, 0, 5}, true); }, {5, 0, -2}},
    };
    for (const TransformCase& c : cases) {
        GameObject o(nullptr, "o", "");
        c.apply(o);
        SCOPED_TRACE(c.name);
        expectVec(o.getPosition(), c.position);
    }
}

TEST(GameObject, TranslatingBackGivesIdentity) {
    GameObject o(nullptr, "o", "");
    o.translate({0, 0, 10});
    o.translate({0, 0, -10});
    // Exact equality is fair here, because 10 and -10 cancel without rounding.
    expectIdentity(o.getModelMatrix(), 0.0f);
    expectIdentity(o.getInverseModelMatrix(), 0.0f);
}

TEST(GameObject, InverseStaysTheInverseOverLongMixedSequences) {
    // The fixed seed makes the run repeatable with a given standard library; the distributions may
    // give other values with another one.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> angle(-180.0f, 180.0f);
    std::uniform_real_distribution<float> offset(-50.0f, 50.0f);
    std::uniform_real_distribution<float> factor(0.5f, 2.0f);
    const char axes[] = {'x', 'y', 'z'};
    GameObject o(nullptr, "o", "");
    for (int i = 0; i < 300; ++i) {
        const bool local = (random() & 1) != 0;
        switch (random() % 3) {
            case 0: o.translate({offset(random), offset(random), offset(random)}, local); break;
            case 1: o.rotate(angle(random), axes[random() % 3], local); break;
            default: {
                // Uniform, as the level scales things; repeated skewed scales would make the matrix
                // too ill-conditioned for any single-precision product to stay exact.
                const float f = factor(random);
                o.scale({f, f, f}, local);
                break;
            }
        }
        // Keep the scale bounded so single precision has something to work with.
        const float size = glm::length(glm::vec3(o.getModelMatrix()[0]));
        // Brings the scale back to about 1: a size of 10 is scaled by 0.1. Being local, this
        // leaves the translation column as it is.
        if (size > 8.0f || size < 0.125f) o.scale(glm::vec3(1.0f / size), true);
    }
    const glm::mat4 product = o.getInverseModelMatrix() * o.getModelMatrix();
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) EXPECT_NEAR(product[c][r], c == r ? 1.0f : 0.0f, 2e-3f) << c << "," << r;
    // The translation column is checked relative to how far the object has wandered.
    const float reach = glm::length(glm::vec3(o.getModelMatrix()[3])) + 1.0f;
    // Adding 1 to the reach avoids dividing by zero near the origin. At a reach of 501 an error of
    // about 0.5 passes.
    for (int r = 0; r < 3; ++r) EXPECT_NEAR(product[3][r] / reach, 0.0f, 1e-3f);
}

// Stands in for a real component and notes the shader of every draw call in order, so a test can
// check both how often and with what it was drawn.
class CountingComponent : public RenderComponent {
public:
    explicit CountingComponent(GameObject* owner) : RenderComponent(owner) {}
    void draw(Shader* shader, bool) override { drawnWith.push_back(shader); }
    std::vector<Shader*> drawnWith;
};

TEST(GameObject, DrawNeedsComponentVisibilityAndShader) {
    Shader own("own"), other("other");
    GameObject noShader(nullptr, "o", "");
    auto* component = new CountingComponent(&noShader);
    noShader.setRenderComponent(component);
    noShader.draw();
    EXPECT_TRUE(component->drawnWith.empty()) << "draw without a shader draws nothing";
    // drawWith uses the shader it is given, so it works although the object has none of its own.
    noShader.drawWith(&other);
    // An assertion that stops the test, since the next line reads the first element.
    ASSERT_EQ(component->drawnWith.size(), 1u);
    EXPECT_EQ(component->drawnWith[0], &other);

    noShader.setShader(&own);
    noShader.draw();
    EXPECT_EQ(component->drawnWith.back(), &own);
    noShader.setVisible(false);
    noShader.draw();
    noShader.drawWith(&other);
    // Still the two earlier draws: being invisible blocks both draw and drawWith, even with a
    // shader at hand.
    EXPECT_EQ(component->drawnWith.size(), 2u) << "an invisible object draws nothing";
}

}  // namespace
