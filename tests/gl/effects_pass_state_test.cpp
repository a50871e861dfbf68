// The full-window passes switch blending and depth testing off and read through a nearest
// sampler object, for speed; every pass must hand the state back as it found it, or the next
// frame's scene would draw unblended, untested or with nearest-filtered textures. The blurs read
// texel centres through the quad's texture coordinates: a point must stay centred on its texel
// after ten passes, in both chains.
#include "gl/effects_support.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "effects/Bloom.h"
#include "effects/DepthOfField.h"
#include "effects/MotionBlur.h"
#include "effects/ShadowMap.h"
#include "game/Controls.h"
#include "render/DirectionalLight.h"
#include "render/ShaderSet.h"

namespace {

constexpr int kW = 800;
constexpr int kH = 600;

// The units the passes read: 0 to 4 (combines, split, motion blur) and 20 (depth-of-field blur).
const GLuint kReadUnits[] = {0, 1, 2, 3, 4, 20};

GLint samplerOn(GLuint unit) {
    glActiveTexture(GL_TEXTURE0 + unit);
    GLint sampler = -1;
    glGetIntegerv(GL_SAMPLER_BINDING, &sampler);
    return sampler;
}

// A bright cross on black: a vertical line at x = 400 and a horizontal line at y = 300.
std::vector<float> cross() {
    std::vector<float> rgb(static_cast<size_t>(kW) * kH * 3, 0.0f);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            if (x == 400 || y == 300) {
                for (int c = 0; c < 3; ++c) rgb[(static_cast<size_t>(y) * kW + x) * 3 + c] = 1.0f;
            }
        }
    }
    return rgb;
}

}  // namespace

class EffectPassStateTest : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        fillEffectSlotsWithPlaceholders();
        ASSERT_TRUE(useGamePrograms({{&gShaderSet.gaussBlurBloom, "gaussBlur"},
                                      {&gShaderSet.gaussBlurDepthOfField, "gaussBlur"},
                                      {&gShaderSet.bloomCombine, "bloomCombine"},
                                      {&gShaderSet.motionBlur, "motionBlur"},
                                      {&gShaderSet.depthOfField, "depthOfField"},
                                      {&gShaderSet.depthOfFieldCombine, "depthOfFieldCombine"},
                                      {&gShaderSet.textureToQuadDepth, "textureToQuadDepth"}}));
        gShaderSet.simpleDepthMap->light = &light_;
    }

    DirectionalLight light_{"sun"};
};

TEST_F(EffectPassStateTest, EveryPassLeavesBlendingDepthTestAndSamplersAsFound) {
    Bloom bloom;
    DepthOfField dof(&bloom);
    MotionBlur motion(&bloom);
    ShadowMap shadow;
    struct Case {
        const char* pass;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"bloom blur", [&] { bloom.blurPass(); }},
        {"combine to the window", [&] { gRenderToggles.postEffectMode = 0; bloom.combinePass(); }},
        {"combine to the ring", [&] { gRenderToggles.postEffectMode = 1; bloom.combinePass(); }},
        {"combine for depth of field", [&] { gRenderToggles.postEffectMode = 2; bloom.combinePass(); }},
        {"motion blur", [&] { motion.drawPass(); }},
        {"depth-of-field split", [&] { dof.splitPass(); }},
        {"depth-of-field blur", [&] { dof.blurPass(); }},
        {"depth-of-field combine", [&] { dof.combinePass(); }},
        {"shadow map view", [&] { shadow.drawDepthMap(); }},
    };
    for (const Case& c : cases) {
        for (bool on : {true, false}) {
            SCOPED_TRACE(std::string(c.pass) + (on ? ", blending and depth test on" : ", both off"));
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            if (on) {
                glEnable(GL_BLEND);
                glEnable(GL_DEPTH_TEST);
            } else {
                glDisable(GL_BLEND);
                glDisable(GL_DEPTH_TEST);
            }
            c.run();
            EXPECT_EQ(glIsEnabled(GL_BLEND) == GL_TRUE, on);
            EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST) == GL_TRUE, on);
            for (GLuint unit : kReadUnits) EXPECT_EQ(samplerOn(unit), 0) << "unit " << unit;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    shadow.release();
    motion.quad_.release();
    releaseDepthOfField(dof);
    bloom.release();
}

TEST_F(EffectPassStateTest, BothBlurChainsKeepALineCentredOnItsTexel) {
    Bloom bloom;
    DepthOfField dof(&bloom);
    struct Case {
        const char* chain;
        GLuint input;
        std::function<void()> run;
        GLuint output;
        float tolerance;  // half floats near 0.1; one 8-bit step
    };
    const Case cases[] = {
        {"bloom", bloom.colorBuffersHdr_[1], [&] { bloom.blurPass(); }, bloom.colorBuffersOutput_[0], 1e-3f},
        {"depth of field", dof.colorBuffersDof_[1], [&] { dof.blurPass(); }, dof.colorBuffersBlur_[0], 1.0f / 255.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chain);
        uploadRgb(c.input, kW, kH, cross());
        c.run();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        const std::vector<float> out = readTextureRgb(c.output, kW, kH);
        savePng(std::string("blur_cross_") + (c.chain[0] == 'b' ? "bloom" : "depth_of_field"), out, kW, kH);
        // Away from the other line, each line's profile across it: equal on both sides, falling
        // with distance (clearly lower two texels out), and still visible 6 texels out.
        auto across = [&out](bool vertical, int d) {
            return vertical ? channel(out, kW, 400 + d, 100, 1) : channel(out, kW, 650, 300 + d, 1);
        };
        for (bool vertical : {true, false}) {
            SCOPED_TRACE(vertical ? "vertical line, horizontal passes" : "horizontal line, vertical passes");
            for (int d = 1; d <= 8; ++d) {
                EXPECT_NEAR(across(vertical, d), across(vertical, -d), c.tolerance) << d;
                EXPECT_LE(across(vertical, d), across(vertical, d - 1) + c.tolerance) << d;
            }
            EXPECT_GT(across(vertical, 0), across(vertical, 2) + 2.0f * c.tolerance);
            EXPECT_GT(across(vertical, 6), 2.0f * c.tolerance);
        }
    }
    releaseDepthOfField(dof);
    bloom.release();
}
