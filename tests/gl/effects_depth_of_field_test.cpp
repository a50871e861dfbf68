// Depth of field on the game's own programs: the focus (sharp up to grip reach, fully blurred on
// the far canyon, smooth between), no banding, edges of objects in focus kept, and no halo of a
// near object on the blurred background beside it. Depths are uploaded as the scene pass would
// leave them, under the game's perspective (near 0.1, far 1000).
#include "gl/effects_support.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "effects/Bloom.h"
#include "effects/DepthOfField.h"
#include "render/ShaderSet.h"

namespace {

constexpr int kW = 800;
constexpr int kH = 600;

// Window depth of a point at the given distance from the eye.
float windowDepthAt(float distance) {
    const float n = 0.1f;
    const float f = 1000.0f;
    const float ndc = (f + n - 2.0f * n * f / distance) / (f - n);
    return ndc * 0.5f + 0.5f;
}

// The distance a window depth stands for, and the depth rounded to the 16 bits of the scene's
// depth target, as a rendered surface leaves it.
double distanceOf(double depth) {
    const double n = 0.1;
    const double f = 1000.0;
    return 2.0 * n * f / (f + n - (depth * 2.0 - 1.0) * (f - n));
}

float depthOf16Bits(float distance) { return std::round(windowDepthAt(distance) * 65535.0f) / 65535.0f; }

double smoothstep(double edge0, double edge1, double x) {
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

float grey(const std::vector<float>& rgb, int x, int y) { return channel(rgb, kW, x, y, 1); }

// An image and a depth map the size of the window, filled by rectangles.
struct Picture {
    std::vector<float> rgb = std::vector<float>(static_cast<size_t>(kW) * kH * 3, 0.0f);
    std::vector<float> depth = std::vector<float>(static_cast<size_t>(kW) * kH, 1.0f);

    void fill(int x0, int y0, int x1, int y1, float value, float distance) {
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const size_t i = static_cast<size_t>(y) * kW + x;
                for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = value;
                depth[i] = windowDepthAt(distance);
            }
        }
    }
};

}  // namespace

class DepthOfFieldTest : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        fillEffectSlotsWithPlaceholders();
        ASSERT_TRUE(useGamePrograms({{&gShaderSet.gaussBlurDepthOfField, "gaussBlur"},
                                      {&gShaderSet.depthOfField, "depthOfField"},
                                      {&gShaderSet.depthOfFieldCombine, "depthOfFieldCombine"}}));
        bloom_ = std::make_unique<Bloom>();
    }
    void TearDown() override {
        if (dof_) {
            glDeleteFramebuffers(1, &dof_->FBOdof_);
            glDeleteFramebuffers(2, dof_->FBOblur_);
            glDeleteTextures(2, dof_->colorBuffersDof_);
            glDeleteTextures(2, dof_->colorBuffersBlur_);
            dof_->quad_.release();
        }
        bloom_->release();
        EffectsTest::TearDown();
    }

    // The effect made after the picture is in the bloom targets, as at start-up.
    DepthOfField& makeEffect(const Picture& picture) {
        uploadRgb(bloom_->colorBufferCombined_, kW, kH, picture.rgb);
        uploadDepth(bloom_->depthBufferHdr_, kW, kH, picture.depth);
        dof_ = std::make_unique<DepthOfField>(bloom_.get());
        return *dof_;
    }

    // The three passes as a frame runs them; the window's picture read back.
    std::vector<float> runPasses(const Picture& picture) {
        DepthOfField& dof = makeEffect(picture);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        dof.splitPass();
        dof.blurPass();
        dof.combinePass();
        return readFramebufferRgb(kW, kH);
    }

    std::unique_ptr<Bloom> bloom_;
    std::unique_ptr<DepthOfField> dof_;
};

TEST_F(DepthOfFieldTest, WeightIsNoneUpToGripReachAndFullOnTheFarCanyon) {
    // The combine alone, with a black sharp layer and a white blurred one: the window shows the
    // weight, a smoothstep from 250 units (grip reach) to 650. One band of columns per distance,
    // each at a depth the 16-bit target can hold; the expected weight is that of its distance.
    const float distances[] = {10.0f, 100.0f, 200.0f, 245.0f, 350.0f, 450.0f, 550.0f, 700.0f, 950.0f};
    constexpr int kBand = kW / 10;
    Picture picture;
    for (size_t k = 0; k < std::size(distances); ++k) {
        picture.fill(static_cast<int>(k) * kBand, 0, static_cast<int>(k + 1) * kBand, kH, 0.0f, distances[k]);
    }
    for (float& d : picture.depth) {
        if (d < 1.0f) d = std::round(d * 65535.0f) / 65535.0f;
    }
    // The last band keeps the cleared depth of the sky: fully blurred.
    DepthOfField& dof = makeEffect(picture);
    uploadRgb(dof.colorBuffersDof_[0], kW, kH, std::vector<float>(static_cast<size_t>(kW) * kH * 3, 0.0f));
    uploadRgb(dof.colorBuffersBlur_[0], kW, kH, std::vector<float>(static_cast<size_t>(kW) * kH * 3, 1.0f));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    dof.combinePass();
    const std::vector<float> out = readFramebufferRgb(kW, kH);
    savePng("depth_of_field_weight", out, kW, kH);

    auto meanWeight = [&out](int band) {
        double sum = 0.0;
        int count = 0;
        for (int y = 200; y < 264; ++y) {
            for (int x = band * kBand + 8; x < (band + 1) * kBand - 8; ++x) {
                sum += grey(out, x, y);
                ++count;
            }
        }
        return static_cast<float>(sum / count);
    };
    // Tolerance: one 8-bit level, plus 0.01 for the dither across one depth step, whose mean
    // follows the curve's bend.
    for (size_t k = 0; k < std::size(distances); ++k) {
        const double expected = smoothstep(250.0, 650.0, distanceOf(depthOf16Bits(distances[k])));
        EXPECT_NEAR(meanWeight(static_cast<int>(k)), expected, 0.01 + 1.0 / 255.0) << "at " << distances[k] << " units";
    }
    EXPECT_NEAR(meanWeight(9), 1.0f, 1.0f / 255.0f) << "the sky";
}

TEST_F(DepthOfFieldTest, AGradientCrossesTheTransitionWithoutSteps) {
    // A smooth grey ramp (256 levels over the window's width) on a surface whose distance grows
    // along the same rows from 150 to 850 units, across the whole transition.
    Picture picture;
    for (int x = 0; x < kW; ++x) {
        const float value = static_cast<float>(x) / (kW - 1);
        picture.fill(x, 0, x + 1, kH, value, 150.0f + 700.0f * static_cast<float>(x) / kW);
    }
    const std::vector<float> out = runPasses(picture);
    savePng("depth_of_field_gradient", out, kW, kH);
    // Tolerance: the ramp climbs a third of a level per pixel; rounding to 8 bits makes steps of
    // one level, never more.
    for (int y : {100, 300, 500}) {
        float worst = 0.0f;
        for (int x = 20; x < kW - 21; ++x) worst = std::max(worst, std::abs(grey(out, x + 1, y) - grey(out, x, y)));
        EXPECT_LE(worst, 1.0f / 255.0f + 1e-4f) << "row " << y;
        EXPECT_NEAR(grey(out, 400, y), 400.0f / (kW - 1), 1.5f / 255.0f) << "the ramp keeps its level";
    }
}

TEST_F(DepthOfFieldTest, AnObjectAtGripReachKeepsItsEdges) {
    // A bright square 240 units away in front of a dark wall at 900 units.
    const float wall = 0.2f;
    const float square = 0.8f;
    Picture picture;
    picture.fill(0, 0, kW, kH, wall, 900.0f);
    picture.fill(300, 200, 500, 400, square, 240.0f);
    const std::vector<float> out = runPasses(picture);
    savePng("depth_of_field_grip_reach", out, kW, kH);
    // Tolerance: one 8-bit level; the square is in focus up to its last pixel.
    for (int x : {300, 301, 400, 498, 499}) EXPECT_NEAR(grey(out, x, 300), square, 1.0f / 255.0f) << "x " << x;
    for (int y : {200, 201, 398, 399}) EXPECT_NEAR(grey(out, 400, y), square, 1.0f / 255.0f) << "y " << y;
    // The edge is one step of most of the contrast (the wall beside it is blurred, but of itself).
    EXPECT_GE(grey(out, 300, 300) - grey(out, 299, 300), 0.9f * (square - wall));
    EXPECT_GE(grey(out, 499, 300) - grey(out, 500, 300), 0.9f * (square - wall));
}

TEST_F(DepthOfFieldTest, TheBackgroundBesideANearObjectDoesNotTakeItsColour) {
    // A white square 10 units from the eye (the player's sphere) over the far canyon at 900 units:
    // the square stays sharp and none of its white spreads onto the blurred canyon beside it.
    const float square = 1.0f;
    const float background = 0.2f;
    Picture picture;
    picture.fill(0, 0, kW, kH, background, 900.0f);
    picture.fill(320, 220, 480, 380, square, 10.0f);
    const std::vector<float> out = runPasses(picture);
    savePng("depth_of_field_no_halo", out, kW, kH);
    // Tolerance: two 8-bit levels; white blurred into the canyon would lift it by a tenth or more.
    for (int gap : {1, 2, 4, 8, 12}) {
        EXPECT_NEAR(grey(out, 320 - gap, 300), background, 2.0f / 255.0f) << gap << " pixels left of the object";
        EXPECT_NEAR(grey(out, 479 + gap, 300), background, 2.0f / 255.0f) << gap << " pixels right of the object";
        EXPECT_NEAR(grey(out, 400, 220 - gap), background, 2.0f / 255.0f) << gap << " pixels below the object";
    }
    EXPECT_NEAR(grey(out, 320, 300), square, 1.0f / 255.0f);
    EXPECT_NEAR(grey(out, 100, 300), background, 2.0f / 255.0f) << "far from the object";
}
