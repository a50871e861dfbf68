// Pictures through the game's own effect programs, on small scenes built here: shadows from a
// box, bloom around a bright spot, tone mapping and the motion-blur mean (depth of field has a file
// of its own). Each test writes its images as PNGs into effects-png/ beside the test binary.
#include "gl/effects_support.h"

#include <GL/glew.h>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/AppSettings.h"
#include "effects/Bloom.h"
#include "effects/DepthOfField.h"
#include "effects/MotionBlur.h"
#include "effects/ShadowMap.h"
#include "game/Controls.h"
#include "render/Camera.h"
#include "render/DirectionalLight.h"
#include "render/ShaderSet.h"

namespace {

// These must match the size of the effect textures that the tests upload to and read back. kW is
// also the row stride: pixel (x, y) starts at float (y * kW + x) * 3.
constexpr int kW = 800;
constexpr int kH = 600;

// Interleaved RGB, 800 * 600 * 3 = 1,440,000 floats, with one colour everywhere. The cast makes
// the size be computed as size_t instead of int.
std::vector<float> filled(float r, float g, float b) {
    std::vector<float> rgb(static_cast<size_t>(kW) * kH * 3);
    for (size_t i = 0; i < rgb.size(); i += 3) {
        rgb[i] = r;
        rgb[i + 1] = g;
        rgb[i + 2] = b;
    }
    return rgb;
}

// Writes the same value to all three channels, without clamping, so HDR values above 1 are kept.
// Nothing checks the range: x must lie in 0 to kW - 1 and y in 0 to kH - 1.
void setPixel(std::vector<float>& rgb, int x, int y, float v) {
    for (int c = 0; c < 3; ++c) rgb[(static_cast<size_t>(y) * kW + x) * 3 + c] = v;
}

// Reads channel 1, green, in place of a brightness. That suffices for images made of equal
// channels; on a coloured pixel it says nothing about red or blue.
float grey(const std::vector<float>& rgb, int x, int y) { return channel(rgb, kW, x, y, 1); }

// A drawable with the mesh layout of the game: position, normal, texture coordinates.
struct TestMesh {
    // The mesh owns both names from constructor to destructor, so the GL context must be current
    // at both ends. Use it in place: a copy would delete the same names again.
    GLuint vao = 0;
    GLuint vbo = 0;
    GLsizei count = 0;

    explicit TestMesh(const std::vector<float>& vertices) {
        // Eight floats make one vertex, so the 48 floats of the ground give 6 vertices and the 288
        // of the cube give 36.
        count = static_cast<GLsizei>(vertices.size() / 8);
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                     GL_STATIC_DRAW);
        // Attributes 0 and 1 take three floats and attribute 2 takes two. The offset a * 3 floats
        // works because both attributes before the last are three wide: bytes 0, 12 and 24 in a
        // stride of 32.
        for (GLuint a = 0; a < 3; ++a) {
            glEnableVertexAttribArray(a);
            const GLint size = a == 2 ? 2 : 3;
            glVertexAttribPointer(a, size, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                                  reinterpret_cast<const void*>(static_cast<uintptr_t>(a * 3 * sizeof(float))));
        }
        glBindVertexArray(0);
    }
    ~TestMesh() {
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &vbo);
    }
};

// A unit square in the x-z plane facing up.
std::vector<float> groundSquare() {
    // Both triangles run counter-clockwise seen from above, so their front faces point to +y like
    // the normal. The corners lie at -1 and 1, so a scale of 1500 makes the ground 3000 units
    // wide.
    const float v[6][2] = {{-1, -1}, {-1, 1}, {1, 1}, {-1, -1}, {1, 1}, {1, -1}};
    std::vector<float> out;
    for (const auto& p : v) out.insert(out.end(), {p[0], 0.0f, p[1], 0.0f, 1.0f, 0.0f, 0.0f, 0.0f});
    return out;
}

// A cube from -1 to 1 with outward normals.
std::vector<float> cube() {
    std::vector<float> out;
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.0f, 1.0f}) {
            glm::vec3 n(0.0f);
            n[axis] = side;
            // Any axis perpendicular to n will do: x for the top and bottom faces, y for the other
            // four. With w = n x u, the product u x w points along n again, so the corner order
            // below is counter-clockwise from outside on either side of each axis.
            const glm::vec3 u = glm::vec3(n.y != 0.0f ? 1.0f : 0.0f, n.y == 0.0f ? 1.0f : 0.0f, 0.0f);
            const glm::vec3 w = glm::cross(n, u);
            const glm::vec3 corners[6] = {n - u - w, n + u - w, n + u + w, n - u - w, n + u + w, n - u + w};
            for (const glm::vec3& c : corners) out.insert(out.end(), {c.x, c.y, c.z, n.x, n.y, n.z, 0.0f, 0.0f});
        }
    }
    return out;
}

struct Viewer {
    glm::mat4 projection = makeProjection(kW, kH);
    // Must stay declared before view, whose initialiser reads it; members are initialised in the
    // order of declaration.
    glm::vec3 position{0.0f, 300.0f, 300.0f};
    glm::mat4 view = glm::lookAt(position, glm::vec3(0.0f, 0.0f, -150.0f), glm::vec3(0.0f, 1.0f, 0.0f));

    // Projects a world point as the GPU does: clip space, division by w, then -1..1 mapped to
    // pixels, so ndc (0, 0) gives (400, 300). Rows count from the bottom, as in GL readbacks. The
    // point must be in front of the camera and inside the view, since the result is not clamped.
    glm::ivec2 pixelOf(const glm::vec3& world) const {
        const glm::vec4 clip = projection * view * glm::vec4(world, 1.0f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        return {static_cast<int>((ndc.x * 0.5f + 0.5f) * kW), static_cast<int>((ndc.y * 0.5f + 0.5f) * kH)};
    }
};

// The uniforms the game's material draw sets, for an untextured mesh without highlights.
void drawLit(GLuint program, const TestMesh& mesh, const glm::mat4& model, const Viewer& viewer,
             const DirectionalLight& light, const glm::vec3& colour) {
    // Has to come first, because the glUniform calls below act on the program in use. A name the
    // program lacks yields location -1, which GL ignores, so one list of uniforms can serve the
    // depth program and the scene program alike.
    glUseProgram(program);
    auto mat4 = [program](const char* name, const glm::mat4& m) {
        glUniformMatrix4fv(glGetUniformLocation(program, name), 1, GL_FALSE, glm::value_ptr(m));
    };
    auto vec3 = [program](const char* name, const glm::vec3& v) {
        glUniform3fv(glGetUniformLocation(program, name), 1, glm::value_ptr(v));
    };
    glUniform1i(glGetUniformLocation(program, "hasTexture"), 0);
    glUniform1f(glGetUniformLocation(program, "material.shininess"), 16.0f);
    vec3("material.diffuseColor", colour);
    vec3("material.specularColor", glm::vec3(0.0f));
    mat4("projectionMatrix", viewer.projection);
    mat4("viewMatrix", viewer.view);
    mat4("inverseModelMatrix", glm::inverse(model));
    mat4("modelMatrix", model);
    vec3("cameraPosition", viewer.position);
    vec3("directionalLight.ambient", light.ambient);
    vec3("directionalLight.diffuse", light.diffuse);
    vec3("directionalLight.specular", light.specular);
    vec3("directionalLight.color", light.color);
    vec3("directionalLight.position", light.position);
    vec3("directionalLight.direction", light.direction);
    glBindVertexArray(mesh.vao);
    glDrawArrays(GL_TRIANGLES, 0, mesh.count);
    glBindVertexArray(0);
}

}  // namespace

// Runs the game's programs on inputs the tests supply. A test fills Bloom's HDR textures, by
// drawing or by upload, and then reads them directly or through combined(); the light and Bloom
// are made afresh for each test.
class EffectPixelsTest : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        fillEffectSlotsWithPlaceholders();
        ASSERT_TRUE(useGameEffectPrograms());
        // The shaders keep the address of the fixture's light, so a test that moves light_ changes
        // what both shaders refer to without setting it again.
        gShaderSet.simpleDepthMap->light = &light_;
        gShaderSet.phongShadowBloom->light = &light_;
        bloom_ = std::make_unique<Bloom>();
    }
    void TearDown() override {
        // Undoes SetUp in reverse: Bloom's GL objects go before the base class takes down what
        // they were built on.
        bloom_->release();
        EffectsTest::TearDown();
    }

    // The combine of whatever the HDR targets hold, into the combined target, read back.
    std::vector<float> combined() {
        // Mode 2 sends the combine to colorBufferCombined_ instead of the window or the
        // motion-blur ring. The blur has to run before the combine, or the glow of an earlier call
        // would be mixed into this image. The mode stays at 2 afterwards.
        gRenderToggles.postEffectMode = 2;
        bloom_->blurPass();
        bloom_->combinePass();
        return readTextureRgb(bloom_->colorBufferCombined_, kW, kH);
    }

    DirectionalLight light_{"sun"};
    std::unique_ptr<Bloom> bloom_;
};

TEST_F(EffectPixelsTest, BoxShadowsTheGroundAndLookupsOutsideTheMapAreLit) {
    ShadowMap shadow;
    // Position and target come before aimAtTarget(), which works from them. The light then travels
    // along (-200, -400, 0), half a unit towards -x for each unit it drops.
    light_.position = glm::vec3(200.0f, 400.0f, 0.0f);
    light_.target = glm::vec3(0.0f);
    light_.aimAtTarget();
    const TestMesh ground(groundSquare());
    const TestMesh box(cube());
    const glm::mat4 groundModel = glm::scale(glm::mat4(1.0f), glm::vec3(1500.0f, 1.0f, 1500.0f));
    // Scaled first, then moved: the box spans -20 to 20 in x and z and 20 to 60 in height,
    // floating above the ground. From the hidden point at x = -40, the ray to the light enters the
    // box's side at (-20, 40) and leaves its top at (-10, 60).
    const glm::mat4 boxModel =
        glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 40.0f, 0.0f)), glm::vec3(20.0f));
    const Viewer viewer;
    const glm::vec3 groundColour(0.6f);

    // The box's shadow falls half a unit towards -x per unit of height: x from -50 to 10.
    const glm::ivec2 hidden = viewer.pixelOf(glm::vec3(-40.0f, 0.0f, 0.0f));
    // Clear of the box in both x and z, so this ground is lit in both images and serves as the
    // reference brightness.
    const glm::ivec2 open = viewer.pixelOf(glm::vec3(60.0f, 0.0f, -100.0f));
    // 500 units along the light's horizontal axis, beyond the 800-unit-wide light volume.
    const glm::ivec2 outside = viewer.pixelOf(glm::vec3(0.0f, 0.0f, -500.0f));

    std::vector<float> images[2];
    for (bool withBox : {false, true}) {
        // Each image needs its own depth pass before its scene pass, since the scene looks its
        // shadows up in the map just drawn. Both passes must draw the same meshes, or a shadow
        // would lack its caster.
        shadow.beginDepthPass();
        const GLuint depthProgram = gShaderSet.simpleDepthMap->program;
        drawLit(depthProgram, ground, groundModel, viewer, light_, groundColour);
        if (withBox) drawLit(depthProgram, box, boxModel, viewer, light_, glm::vec3(0.8f, 0.3f, 0.1f));
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // The shadow map has a size of its own, so the window's viewport is set again before the
        // scene is drawn.
        glViewport(0, 0, kW, kH);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

        shadow.prepareScenePass();
        bloom_->beginScenePass();
        const GLuint sceneProgram = gShaderSet.phongShadowBloom->program;
        drawLit(sceneProgram, ground, groundModel, viewer, light_, groundColour);
        if (withBox) drawLit(sceneProgram, box, boxModel, viewer, light_, glm::vec3(0.8f, 0.3f, 0.1f));
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // Taken from the HDR scene texture before any combine, so exposure and gamma play no part
        // and the values are plain lighting sums. The flag doubles as the index: 0 without the
        // box, 1 with it.
        images[withBox] = readTextureRgb(bloom_->colorBuffersHdr_[0], kW, kH);
        savePng(withBox ? "shadow_with_box" : "shadow_without_box", images[withBox], kW, kH);
    }

    const float openLit = grey(images[1], open.x, open.y);
    const float hiddenWithout = grey(images[0], hidden.x, hidden.y);
    const float hiddenWith = grey(images[1], hidden.x, hidden.y);
    // Ambient 0.2 and diffuse 1.0 of a 0.6 grey lit at cos 0.89: about 0.66 lit, 0.12 in shadow.
    EXPECT_NEAR(hiddenWithout, openLit, 0.01f) << "the same ground without the box is lit alike";
    EXPECT_LT(hiddenWith, 0.5f * hiddenWithout) << "the box hides the point from the sun";
    // The floor of 0.05 lies well under the expected 0.12, so it fails only if the shadow turns
    // nearly black.
    EXPECT_GT(hiddenWith, 0.05f) << "ambient light remains in shadow";
    EXPECT_NEAR(grey(images[1], outside.x, outside.y), openLit, 0.01f) << "outside the map counts as lit";
    shadow.release();
}

TEST_F(EffectPixelsTest, BrightSpotSpreadsAndDarkSceneStaysDark) {
    // A 3 by 3 block centred on (400, 300). The value 8 is far above white, so that its energy is
    // still visible after being spread over many pixels.
    std::vector<float> spot = filled(0.0f, 0.0f, 0.0f);
    for (int y = 299; y <= 301; ++y) {
        for (int x = 399; x <= 401; ++x) setPixel(spot, x, y, 8.0f);
    }
    // In a frame the scene program fills both textures; here they are set by hand. Texture 0 is
    // the scene and texture 1 the bright parts that the blur reads, so the spot must be in both to
    // appear and to glow.
    uploadRgb(bloom_->colorBuffersHdr_[0], kW, kH, spot);
    uploadRgb(bloom_->colorBuffersHdr_[1], kW, kH, spot);
    const std::vector<float> bloomed = combined();
    // The uploaded textures are untouched by this switch, so both images start from the same
    // input. It is turned on again before the dark scene below, which has to be tested with the
    // glow active.
    gRenderToggles.bloomEnabled = false;
    const std::vector<float> plain = combined();
    gRenderToggles.bloomEnabled = true;
    savePng("bloom_spot", bloomed, kW, kH);
    savePng("bloom_spot_without_blur", plain, kW, kH);

    // Without the blur only the spot itself is lit; with it the glow reaches several pixels and
    // fades with distance. Tolerances: one 8-bit step for "dark", three for "visibly lit".
    for (int d : {4, 8}) {
        EXPECT_LE(grey(plain, 400 + d, 300), 1.0f / 255.0f) << d;
        EXPECT_GE(grey(bloomed, 400 + d, 300), 3.0f / 255.0f) << d;
        // The same distances downwards, so a blur that worked along x alone would fail here.
        EXPECT_GE(grey(bloomed, 400, 300 - d), 3.0f / 255.0f) << d;
    }
    // The spot ends at distance 1, so 2 is the first pixel outside it. Equal neighbours are
    // allowed, because far out the fall per pixel can be smaller than one 8-bit step.
    for (int d = 2; d < 40; ++d) {
        EXPECT_LE(grey(bloomed, 400 + d + 1, 300), grey(bloomed, 400 + d, 300)) << "glow fades at " << d;
    }
    EXPECT_LE(grey(bloomed, 400 + 60, 300), 1.0f / 255.0f) << "the glow stays local";

    uploadRgb(bloom_->colorBuffersHdr_[0], kW, kH, filled(0.0f, 0.0f, 0.0f));
    uploadRgb(bloom_->colorBuffersHdr_[1], kW, kH, filled(0.0f, 0.0f, 0.0f));
    const std::vector<float> dark = combined();
    // The largest value over all pixels and channels, so any glow left over from the spot would
    // show too.
    EXPECT_LE(*std::max_element(dark.begin(), dark.end()), 1.0f / 255.0f);
}

TEST_F(EffectPixelsTest, ExposureAndGammaBrightenTheCombinedImageMonotonically) {
    // Scene values rise along x from 0 to 2; no bright parts.
    std::vector<float> ramp = filled(0.0f, 0.0f, 0.0f);
    for (int y = 0; y < kH; ++y) {
        // x = 0 gives 0 and x = 799 gives exactly 2. The factor 2.0f makes the division a float
        // one.
        for (int x = 0; x < kW; ++x) setPixel(ramp, x, y, 2.0f * x / (kW - 1));
    }
    uploadRgb(bloom_->colorBuffersHdr_[0], kW, kH, ramp);
    uploadRgb(bloom_->colorBuffersHdr_[1], kW, kH, filled(0.0f, 0.0f, 0.0f));

    struct Setting {
        float exposure;
        float gamma;
    };
    // The first series raises exposure at gamma 0.6, the second raises gamma at exposure 0.2. Each
    // must be listed in rising order, as every setting is compared with the one before it; the
    // comparison starts anew with each series.
    const std::vector<std::vector<Setting>> series = {
        {{0.05f, 0.6f}, {0.1f, 0.6f}, {0.2f, 0.6f}, {0.4f, 0.6f}, {0.8f, 0.6f}},
        {{0.2f, 0.3f}, {0.2f, 0.6f}, {0.2f, 1.0f}, {0.2f, 1.8f}, {0.2f, 2.6f}},
    };
    std::vector<float> strip;
    for (const auto& settings : series) {
        std::vector<float> previous;
        for (const Setting& s : settings) {
            SCOPED_TRACE("exposure " + std::to_string(s.exposure) + " gamma " + std::to_string(s.gamma));
            bloom_->exposure_ = s.exposure;
            bloom_->gamma_ = s.gamma;
            const std::vector<float> image = combined();
            std::vector<float> row(kW);
            // The ramp is the same in every row, so one row stands for the whole image.
            for (int x = 0; x < kW; ++x) row[x] = grey(image, x, 300);
            strip.insert(strip.end(), image.begin() + 3 * kW * 300, image.begin() + 3 * kW * 301);
            EXPECT_TRUE(std::is_sorted(row.begin(), row.end())) << "brighter scene, brighter pixel";
            if (!previous.empty()) {
                int brighter = 0;
                for (int x = 0; x < kW; ++x) {
                    EXPECT_GE(row[x], previous[x]) << "x " << x;
                    // A gain of more than 1.5 steps of 8 bits cannot come from rounding alone.
                    // More than 400 of the 800 columns must show it, which leaves room for the
                    // black end and for columns that are already saturated.
                    brighter += row[x] > previous[x] + 1.5f / 255.0f ? 1 : 0;
                }
                EXPECT_GT(brighter, kW / 2) << "most of the ramp visibly brighter";
            }
            previous = row;
        }
    }
    // One image row per setting, each repeated 20 times, as a strip of bands.
    std::vector<float> bands;
    // Ten settings give ten rows of 2400 floats, and the repeats make a picture 200 pixels high.
    for (size_t r = 0; r < strip.size() / (3 * kW); ++r) {
        for (int k = 0; k < 20; ++k) bands.insert(bands.end(), strip.begin() + 3 * kW * r, strip.begin() + 3 * kW * (r + 1));
    }
    savePng("tone_mapping_bands", bands, kW, static_cast<int>(bands.size() / (3 * kW)));
}

TEST_F(EffectPixelsTest, MotionBlurShowsTheMeanOfTheFiveFrames) {
    // Frame i: red i/4, green a ramp shifted by i, blue bright only in frame 2.
    std::vector<float> frames[5];
    std::vector<float> mean(static_cast<size_t>(kW) * kH * 3, 0.0f);
    for (int i = 0; i < 5; ++i) {
        // Each channel catches a different mistake. Red averages to 0.5 and blue to 0.2, and
        // losing frame 2 would take all the blue away. Green at x = 0 holds 0, 40, 80, 120 and
        // 160, mean 80, so it also shows frames read at the wrong place.
        frames[i] = filled(i / 4.0f, 0.0f, i == 2 ? 1.0f : 0.0f);
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) frames[i][(static_cast<size_t>(y) * kW + x) * 3 + 1] = ((x + 40 * i) % 256) / 255.0f;
        }
        uploadRgb(bloom_->colorBuffersFrames_[i], kW, kH, frames[i]);
        for (size_t k = 0; k < mean.size(); ++k) mean[k] += frames[i][k] / 5.0f;
    }
    MotionBlur motion(bloom_.get());
    GLuint target = 0;
    GLuint framebuffer = 0;
    glGenTextures(1, &target);
    glBindTexture(GL_TEXTURE_2D, target);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, kW, kH, 0, GL_RGB, GL_FLOAT, nullptr);
    glGenFramebuffers(1, &framebuffer);
    // The pass draws into whatever framebuffer is bound, so this one stays bound from here until
    // the readback.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    // The program divides by "amountOfFrames" as it is set; a stale 2 shows a pass that does not set it.
    const GLuint program = gShaderSet.motionBlur->program;
    glUseProgram(program);
    glUniform1f(glGetUniformLocation(program, "amountOfFrames"), 2.0f);

    motion.drawPass();

    GLfloat amount = 0.0f;
    glGetUniformfv(program, glGetUniformLocation(program, "amountOfFrames"), &amount);
    EXPECT_EQ(amount, 5.0f);
    const std::vector<float> out = readFramebufferRgb(kW, kH);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    savePng("motion_blur_mean", out, kW, kH);
    // Tolerance: the 8-bit rounding of the frames and of the result, 1.5 steps.
    float worst = 0.0f;
    // The single worst channel value decides, so one wrong pixel cannot hide in an average.
    for (size_t k = 0; k < out.size(); ++k) worst = std::max(worst, std::abs(out[k] - mean[k]));
    EXPECT_LE(worst, 1.5f / 255.0f);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &target);
    // Only the quad is released here; the frame textures belong to Bloom and go in TearDown.
    motion.quad_.release();
}
