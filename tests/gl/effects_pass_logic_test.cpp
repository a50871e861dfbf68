// Which targets the passes read and write: the blur ping-pong chains of bloom and depth of
// field, the combine routing by post-effect mode with the motion-blur ring, and the texture units
// the shadow map and the blurs use. Tiny programs write markers that tell the passes apart.
#include "gl/effects_support.h"

#include <GL/glew.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <vector>

#include "effects/Bloom.h"
#include "effects/DepthOfField.h"
#include "effects/ShadowMap.h"
#include "game/Controls.h"
#include "render/DirectionalLight.h"
#include "render/ShaderSet.h"

namespace {

// Sixteen 8-bit levels, the same amount the marker shader adds per pass. Ten passes from a start
// of 32/255 reach 192/255, so red stays below 1 and no target clamps the count.
constexpr float kStep = 16.0f / 255.0f;

// Every pass adds kStep to red, writes its own direction to green and moves the green it read
// to blue, so a target tells how many passes led to it and the directions of the last two.
const char* const kMarkerBlurSource = R"(#version 330 core
in vec2 uv;
uniform sampler2D image;
uniform int isHorizontalPass;
out vec4 color;
void main() {
    vec3 source = texelFetch(image, ivec2(gl_FragCoord.xy), 0).rgb;
    color = vec4(source.r + 16.0 / 255.0, isHorizontalPass == 1 ? 1.0 : 0.0, source.g, 1.0);
}
)";

// Shows what the combine pass bound: scene red, blur red, and the exposure as a tag.
const char* const kMarkerCombineSource = R"(#version 330 core
in vec2 uv;
uniform sampler2D renderedSceneTexture;
uniform sampler2D bloomBluredTexture;
uniform float exposure;
out vec4 color;
void main() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    color = vec4(texelFetch(renderedSceneTexture, p, 0).r, texelFetch(bloomBluredTexture, p, 0).r, exposure, 1.0);
}
)";

// Rows are packed without padding, three floats to a pixel, so the loop moves on by 3. The cast to
// size_t comes first so that the product is not computed in int.
std::vector<float> constantImage(int w, int h, float r, float g, float b) {
    std::vector<float> rgb(static_cast<size_t>(w) * h * 3);
    for (size_t i = 0; i < rgb.size(); i += 3) {
        rgb[i] = r;
        rgb[i + 1] = g;
        rgb[i + 2] = b;
    }
    return rgb;
}

// The colour at the centre of a texture.
glm::vec3 centreOf(GLuint texture, int w, int h) {
    // Reads the whole image back, with w also serving as the row length for channel(), so w and h
    // must be the texture's real size. For 800 by 600 the pixel is (400, 300).
    const std::vector<float> rgb = readTextureRgb(texture, w, h);
    return {channel(rgb, w, w / 2, h / 2, 0), channel(rgb, w, w / 2, h / 2, 1), channel(rgb, w, w / 2, h / 2, 2)};
}

// Makes a uniformly grey texture and leaves nothing bound on the active unit. The caller owns the
// returned name and has to delete it.
GLuint makeDecoy(float value) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const std::vector<float> rgb = constantImage(800, 600, value, value, value);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB16F, 800, 600, 0, GL_RGB, GL_FLOAT, rgb.data());
    // GL's default minifying filter expects mipmaps. With level 0 alone the texture would be
    // incomplete and would not reliably give its grey value, so a wrong read could go unnoticed.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

// Leaves a decoy texture where a careless pass would read it, and a non-zero unit active, as
// the scene pass does (the shadow map leaves unit 10 active).
void plantDecoys(GLuint decoy) {
    // Unit 0 is where a sampler uniform points until it is set, and unit 20 is the one the depth
    // of field blur is expected to use. A pass that forgets to bind its own input there reads the
    // decoy.
    for (GLenum unit : {GL_TEXTURE0, GL_TEXTURE20}) {
        glActiveTexture(unit);
        glBindTexture(GL_TEXTURE_2D, decoy);
    }
    // With unit 10 active, a pass that binds its texture without choosing a unit first puts it on
    // unit 10 and still samples the decoy.
    glActiveTexture(GL_TEXTURE10);
}

}  // namespace

// Swaps the two blur programs and the combine program for markers, so the tests read from the
// targets which pass wrote them and what it had read. The placeholders go in first because filling
// the slots afterwards would replace the markers.
class EffectPassLogicTest : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        fillEffectSlotsWithPlaceholders();
        // Both blurs share one source but get a program each, since a sampler uniform belongs to
        // its program: the depth of field test expects unit 20 in one and 0 in the other.
        gShaderSet.gaussBlurBloom = inlineProgram("gaussBlurBloom", kMarkerBlurSource);
        gShaderSet.gaussBlurDepthOfField = inlineProgram("gaussBlurDepthOfField", kMarkerBlurSource);
        gShaderSet.bloomCombine = inlineProgram("bloomCombine", kMarkerCombineSource);
        // A first blur pass that read 0.9 would write about 0.96 to red, far from the 48/255
        // (0.19) that follows from the tests' start value.
        decoy_ = makeDecoy(0.9f);
    }
    void TearDown() override {
        glDeleteTextures(1, &decoy_);
        EffectsTest::TearDown();
    }
    GLuint decoy_ = 0;
};

// Follows the count through the chain: 32/255 goes in, the ninth pass leaves 176/255 in output 1
// and the tenth 192/255 in output 0. Direction and source are read from green and blue.
TEST_F(EffectPassLogicTest, BloomBlurEndsInFirstOutputAfterTenAlternatingPasses) {
    Bloom bloom;
    const float start = 32.0f / 255.0f;
    uploadRgb(bloom.colorBuffersHdr_[1], 800, 600, constantImage(800, 600, start, 0.0f, 0.0f));
    plantDecoys(decoy_);
    // Blending is switched on beforehand so that the check after the call can tell whether
    // blurPass hands it back enabled.
    glEnable(GL_BLEND);

    bloom.blurPass();

    EXPECT_TRUE(glIsEnabled(GL_BLEND)) << "blending is back on after the opaque passes";
    glDisable(GL_BLEND);
    // After an even number of passes the flag is back at true. The combine pass picks its blur
    // image by this state, as the odd series test further down shows.
    EXPECT_TRUE(bloom.horizontal_);
    EXPECT_FALSE(bloom.firstIteration_);
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0);
    // Tolerance: half-float rounding of values below 1 (under 1e-3).
    const glm::vec3 last = centreOf(bloom.colorBuffersOutput_[0], 800, 600);
    // One pass too many or too few moves red by 16/255, about 0.063, some thirty times the
    // tolerance.
    EXPECT_NEAR(last.r, start + 10 * kStep, 2e-3f) << "ten passes from the bright-part image";
    EXPECT_EQ(last.g, 0.0f) << "the tenth pass is vertical";
    EXPECT_EQ(last.b, 1.0f) << "the ninth pass is horizontal";
    const glm::vec3 previous = centreOf(bloom.colorBuffersOutput_[1], 800, 600);
    EXPECT_NEAR(previous.r, start + 9 * kStep, 2e-3f);
    EXPECT_EQ(previous.g, 1.0f);
    // The ninth pass read the eighth, a vertical one, so blue is 0 here. Zero and one are exact in
    // half floats, hence the comparisons without tolerance.
    EXPECT_EQ(previous.b, 0.0f);

    // A second frame starts again from the bright parts, not from the last result.
    bloom.blurPass();
    // Had the second run gone on from the last result, red would be 352/255, about 1.38, which a
    // half-float target can hold and so would show.
    EXPECT_NEAR(centreOf(bloom.colorBuffersOutput_[0], 800, 600).r, start + 10 * kStep, 2e-3f);
    bloom.release();
}

TEST_F(EffectPassLogicTest, DepthOfFieldBlurEndsInFirstBlurTargetOnUnitTwenty) {
    Bloom bloom;
    DepthOfField dof(&bloom);
    const float start = 32.0f / 255.0f;
    // Layer 1 of the split is the blur's input. Green and blue start at 0, so later values in them
    // come from the passes.
    uploadRgb(dof.colorBuffersDof_[1], 800, 600, constantImage(800, 600, start, 0.0f, 0.0f));
    plantDecoys(decoy_);

    dof.blurPass();

    GLint sampler = -1;
    // Reads the value stored in the program object itself, whichever program is current, so it
    // shows what blurPass set.
    glGetUniformiv(gShaderSet.gaussBlurDepthOfField->program,
                   glGetUniformLocation(gShaderSet.gaussBlurDepthOfField->program, "image"), &sampler);
    EXPECT_EQ(sampler, 20);
    GLint bloomSampler = -1;
    glGetUniformiv(gShaderSet.gaussBlurBloom->program,
                   glGetUniformLocation(gShaderSet.gaussBlurBloom->program, "image"), &bloomSampler);
    // GL starts sampler uniforms at 0, so a 20 here would mean that the unit had been written to
    // the wrong program.
    EXPECT_EQ(bloomSampler, 0) << "the bloom blur program keeps its own sampler";
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    // Unlike the bloom blur, which returns to framebuffer 0, this one leaves its target bound. The
    // test therefore binds the window again before releasing the effect.
    EXPECT_EQ(static_cast<GLuint>(bound), dof.FBOblur_[0]) << "the last blur target stays bound";

    // Tolerance: one 8-bit step of the RGB targets.
    const glm::vec3 last = centreOf(dof.colorBuffersBlur_[0], 800, 600);
    // The start and each step are whole 8-bit levels (32 + 10 * 16 = 192), so ten writes to these
    // targets build up no rounding error.
    EXPECT_NEAR(last.r, start + 10 * kStep, 1.0f / 255.0f);
    EXPECT_EQ(last.g, 0.0f);
    EXPECT_EQ(last.b, 1.0f);
    const glm::vec3 previous = centreOf(dof.colorBuffersBlur_[1], 800, 600);
    EXPECT_NEAR(previous.r, start + 9 * kStep, 1.0f / 255.0f);
    EXPECT_EQ(previous.g, 1.0f);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    releaseDepthOfField(dof);
    bloom.release();
}

TEST_F(EffectPassLogicTest, CombineRoutesByModeAndTheRingContinuesWhereItStopped) {
    Bloom bloom;
    // Scene, first output and second output get 0.25, 0.5 and 0.75, so the value that arrives
    // names the texture the combine read.
    uploadRgb(bloom.colorBuffersHdr_[0], 800, 600, constantImage(800, 600, 0.25f, 0, 0));
    uploadRgb(bloom.colorBuffersOutput_[0], 800, 600, constantImage(800, 600, 0.5f, 0, 0));
    uploadRgb(bloom.colorBuffersOutput_[1], 800, 600, constantImage(800, 600, 0.75f, 0, 0));
    // New texture storage has undefined contents. Zero matches none of the tags, so a slot that
    // was not written is recognised.
    for (GLuint frame : bloom.colorBuffersFrames_) uploadRgb(frame, 800, 600, constantImage(800, 600, 0, 0, 0));
    uploadRgb(bloom.colorBufferCombined_, 800, 600, constantImage(800, 600, 0, 0, 0));

    // Each combine is tagged by its exposure; the table lists the mode and where the tag must land
    // (-1 the window, -2 the combined target, otherwise the ring slot).
    struct Step {
        int mode;
        int expectedSlot;
    };
    // The sixth combine wraps from slot 4 to slot 0. The three combines in modes 0 and 2 must not
    // move the ring: it stopped at slot 1, so the next one in mode 1 goes to slot 2.
    const std::vector<Step> steps = {{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 0}, {1, 1},
                                     {0, -1}, {2, -2}, {0, -1}, {1, 2}, {1, 3}};
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("combine " + std::to_string(i) + " in mode " + std::to_string(steps[i].mode));
        // Tags run from 10/255 to 120/255, ten levels apart against a tolerance of one, so
        // neighbouring combines cannot be confused.
        const float tag = static_cast<float>(i + 1) * 10.0f / 255.0f;
        bloom.exposure_ = tag;
        gRenderToggles.postEffectMode = steps[i].mode;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // Clearing the window keeps the picture of an earlier mode 0 step from passing for this
        // one's.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

        bloom.combinePass();

        GLint program = -1;
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        EXPECT_EQ(program, 0);
        GLint bound = -1;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        EXPECT_EQ(bound, 0);
        // Tolerance: one 8-bit step.
        glm::vec3 written;
        if (steps[i].expectedSlot == -1) {
            const std::vector<float> screen = readFramebufferRgb(800, 600);
            written = {channel(screen, 800, 400, 300, 0), channel(screen, 800, 400, 300, 1),
                       channel(screen, 800, 400, 300, 2)};
        } else if (steps[i].expectedSlot == -2) {
            written = centreOf(bloom.colorBufferCombined_, 800, 600);
        } else {
            written = centreOf(bloom.colorBuffersFrames_[steps[i].expectedSlot], 800, 600);
            // The counter stands one past the slot just written, so after slot 4 it is 5 and not
            // 0. The wrap happens in the next combine, and code that uses the counter as an index
            // has to allow for that.
            EXPECT_EQ(bloom.currentFrame_, steps[i].expectedSlot + 1);
        }
        EXPECT_NEAR(written.b, tag, 1.0f / 255.0f);
        EXPECT_NEAR(written.r, 0.25f, 1.0f / 255.0f) << "scene image on unit 0";
        // No blur has run on this object, so a new Bloom starts in the same state as after an even
        // series and the combine reads output 0.
        EXPECT_NEAR(written.g, 0.5f, 1.0f / 255.0f) << "blur result of an even series on unit 1";
    }
    // Slots not written since the wrap keep their older tags: slot 4 holds combine 5.
    EXPECT_NEAR(centreOf(bloom.colorBuffersFrames_[4], 800, 600).b, 50.0f / 255.0f, 1.0f / 255.0f);
    bloom.release();
}

TEST_F(EffectPassLogicTest, CombineReadsTheOtherOutputAfterAnOddSeries) {
    Bloom bloom;
    // Three passes run horizontal, vertical, horizontal, so the last lands in output 1 with
    // 48/255. Output 0 holds the second pass with 32/255, which a combine reading the wrong output
    // would show.
    bloom.blurPasses_ = 3;
    uploadRgb(bloom.colorBuffersHdr_[1], 800, 600, constantImage(800, 600, 0, 0, 0));
    bloom.blurPass();
    ASSERT_FALSE(bloom.horizontal_);
    gRenderToggles.postEffectMode = 2;
    bloom.combinePass();
    // The marker combine puts the blur's red into green, so the pass count is read from green
    // here.
    EXPECT_NEAR(centreOf(bloom.colorBufferCombined_, 800, 600).g, 3 * kStep, 1.0f / 255.0f);
    bloom.release();
}

// A new bloom object tone-maps with exposure 0.2 and gamma 0.6, handed to the game's program.
TEST_F(EffectPassLogicTest, CombineHandsTheStartExposureAndGammaToTheProgram) {
    // Puts the real program in place of the marker, which has no gamma uniform to check.
    ASSERT_TRUE(useGamePrograms({{&gShaderSet.bloomCombine, "bloomCombine"}}));
    Bloom bloom;
    const GLuint program = gShaderSet.bloomCombine->program;
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        glUseProgram(program);
        // Both uniforms are reset to 1 for each mode, since values left by the previous mode would
        // otherwise hide a route that does not set them. glUniform1f acts on the current program,
        // hence the glUseProgram before it.
        glUniform1f(glGetUniformLocation(program, "exposure"), 1.0f);
        glUniform1f(glGetUniformLocation(program, "gamma"), 1.0f);
        gRenderToggles.postEffectMode = mode;
        bloom.combinePass();
        GLfloat exposure = 0.0f;
        GLfloat gamma = 0.0f;
        glGetUniformfv(program, glGetUniformLocation(program, "exposure"), &exposure);
        glGetUniformfv(program, glGetUniformLocation(program, "gamma"), &gamma);
        EXPECT_EQ(exposure, 0.2f);
        EXPECT_EQ(gamma, 0.6f);
    }
    bloom.release();
}

// Runs the shadow map on the game's own depth, scene and depth view programs, with a sun that each
// test places for itself.
class ShadowPassTest : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        fillEffectSlotsWithPlaceholders();
        gShaderSet.simpleDepthMap = gameProgram("simpleDepthMap");
        gShaderSet.phongShadowBloom = gameProgram("phongShadowBloom");
        gShaderSet.textureToQuadDepth = gameProgram("textureToQuadDepth");
        ASSERT_NE(gShaderSet.simpleDepthMap, nullptr);
        ASSERT_NE(gShaderSet.phongShadowBloom, nullptr);
        ASSERT_NE(gShaderSet.textureToQuadDepth, nullptr);
        // The program gets a pointer and not a copy, so tests can move the light after SetUp and
        // the next depth pass uses the new place.
        gShaderSet.simpleDepthMap->light = &light_;
    }

    // GL returns the 16 floats column by column, which is how glm stores them. If the program
    // lacks the name, the matrix stays zero and GL records an error.
    glm::mat4 uniformMatrix(GLuint program, const char* name) {
        glm::mat4 m(0.0f);
        glGetUniformfv(program, glGetUniformLocation(program, name), glm::value_ptr(m));
        return m;
    }

    DirectionalLight light_{"sun"};
};

struct LightVolumeCase {
    int width;
    int height;
};

// ShadowPassTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ShadowVolumeTest : public ShadowPassTest, public ::testing::WithParamInterface<LightVolumeCase> {};

TEST_P(ShadowVolumeTest, LightVolumeIsAsWideAndHighAsTheWindowInPixels) {
    const LightVolumeCase c = GetParam();
    // The size is set before the shadow map is made, so both its constructor and the depth pass
    // see it.
    setWindowSize(c.width, c.height);
    ShadowMap shadow;
    // From here the sun looks straight down -z with y up, so world x and y line up with the
    // light's own axes and half the window size should land on 1.
    light_.position = glm::vec3(0.0f, 0.0f, 500.0f);
    light_.target = glm::vec3(0.0f);
    shadow.beginDepthPass();

    const float halfW = c.width * 0.5f;
    const float halfH = c.height * 0.5f;
    const glm::vec4 corner = shadow.lightSpaceMatrix_ * glm::vec4(halfW, halfH, 0.0f, 1.0f);
    EXPECT_NEAR(corner.x, 1.0f, 1e-5f);
    EXPECT_NEAR(corner.y, 1.0f, 1e-5f);
    const glm::vec4 other = shadow.lightSpaceMatrix_ * glm::vec4(-halfW, -halfH, 0.0f, 1.0f);
    EXPECT_NEAR(other.x, -1.0f, 1e-5f);
    EXPECT_NEAR(other.y, -1.0f, 1e-5f);
    // 500 units from the sun, between its near plane 0.1 and far plane 1000.
    EXPECT_NEAR(corner.z, (500.0f - 0.1f) / 999.9f * 2.0f - 1.0f, 1e-5f);
    // This point is 1000 units from the sun, on the far plane, so its depth is 1. The projection
    // is orthographic and w stays 1, so no division is needed.
    const glm::vec4 atFar = shadow.lightSpaceMatrix_ * glm::vec4(0.0f, 0.0f, -500.0f, 1.0f);
    EXPECT_NEAR(atFar.z, 1.0f, 1e-5f);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    shadow.release();
}

// A volume fixed at 800 by 600 would pass the first size and fail the second, which also has
// another aspect ratio.
INSTANTIATE_TEST_SUITE_P(WindowSizes, ShadowVolumeTest,
                         ::testing::Values(LightVolumeCase{800, 600}, LightVolumeCase{1920, 1080}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // sizes are joined with an x, as in 800x600.
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST_F(ShadowPassTest, DepthPassAndScenePassSetTheirStateAndUniforms) {
    ShadowMap shadow;
    // A slanted sun gives the view matrix both rotation and translation, so a wrong factor or
    // order shows in the comparison below.
    light_.position = glm::vec3(-300.0f, 250.0f, -500.0f);
    light_.target = glm::vec3(0.0f, 0.0f, -20.0f);

    shadow.beginDepthPass();
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 2048);
    EXPECT_EQ(viewport[3], 2048);
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), shadow.depthMapFBO_);
    GLint program = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    EXPECT_EQ(static_cast<GLuint>(program), gShaderSet.simpleDepthMap->program);
    // The view is applied first and the projection second. glm indexes by column and then row, as
    // the loops below do.
    const glm::mat4 expected = shadow.lightProjection_ *
                               glm::lookAt(light_.position, light_.target, glm::vec3(0.0f, 1.0f, 0.0f));
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            EXPECT_NEAR(shadow.lightSpaceMatrix_[c][r], expected[c][r], 1e-5f) << c << "," << r;
        }
    }
    EXPECT_EQ(uniformMatrix(gShaderSet.simpleDepthMap->program, "toLightSpaceMatrix"), shadow.lightSpaceMatrix_);

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, 800, 600);
    // Some other unit is made active so that prepareScenePass has to select unit 10 itself.
    glActiveTexture(GL_TEXTURE3);
    shadow.prepareScenePass();
    const GLuint scene = gShaderSet.phongShadowBloom->program;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    EXPECT_EQ(static_cast<GLuint>(program), scene);
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    // This query returns the enum GL_TEXTURE10, while the sampler uniform checked below holds the
    // plain index 10.
    EXPECT_EQ(active, GL_TEXTURE10);
    GLint onUnit = 0;
    // The binding query answers for the active unit, so it speaks for unit 10 only because of the
    // check above.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &onUnit);
    EXPECT_EQ(static_cast<GLuint>(onUnit), shadow.depthMap_);
    GLint sampler = -1;
    glGetUniformiv(scene, glGetUniformLocation(scene, "shadowMap"), &sampler);
    EXPECT_EQ(sampler, 10);
    EXPECT_EQ(uniformMatrix(scene, "toLightSpaceMatrix"), shadow.lightSpaceMatrix_);
    shadow.release();
}

TEST_F(ShadowPassTest, DepthMapViewReadsTheMapWhateverUnitIsActive) {
    ShadowMap shadow;
    std::vector<float> depth(2048 * 2048);
    for (int y = 0; y < 2048; ++y) {
        // Two unequal halves also reveal a mirrored view. Window columns 100 and 700 fall near
        // texel columns 256 and 1792, well away from the border at 1024.
        for (int x = 0; x < 2048; ++x) depth[static_cast<size_t>(y) * 2048 + x] = x < 1024 ? 0.25f : 0.75f;
    }
    uploadDepth(shadow.depthMap_, 2048, 2048, depth);
    // Grey 0.5 lies midway between the two depths, so a view that sampled the decoy would fail
    // both checks.
    GLuint decoy = makeDecoy(0.5f);
    plantDecoys(decoy);
    glActiveTexture(GL_TEXTURE5);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    shadow.drawDepthMap();

    const std::vector<float> screen = readFramebufferRgb(800, 600);
    savePng("shadow_depth_map_view", screen, 800, 600);
    // Tolerance: one 8-bit step of the window.
    EXPECT_NEAR(channel(screen, 800, 100, 300, 0), 0.25f, 1.0f / 255.0f);
    EXPECT_NEAR(channel(screen, 800, 700, 300, 0), 0.75f, 1.0f / 255.0f);
    glDeleteTextures(1, &decoy);
    shadow.release();
}
