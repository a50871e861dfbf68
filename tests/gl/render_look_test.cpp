// Looks at a lit scene drawn by the real drawing code with the game's programs: a textured block
// on a textured ground, shadowed by the sun through a depth pass with simpleDepthMap, lit with
// phongShadowBloom into a two-attachment float target. The picture is checked for light, texture
// and shadow, and written as PNGs (render-png/ beside the test binary): as drawn, and tone-mapped
// by bloomCombine with the game's exposure and gamma.
#include "gl/render_support.h"

#include <GL/glew.h>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <iostream>

#include "core/AppSettings.h"
#include "render/Camera.h"
#include "render/DirectionalLight.h"
#include "render/Model.h"
#include "render/Shader.h"
#include "scene/GameObject.h"
#include "scene/RenderComponent.h"

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 360;
constexpr int kShadowSize = 1024;

struct RgbF {
    float r, g, b;
};

float luminance(const RgbF& c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

glm::mat4 orthographic(float left, float right, float bottom, float top, float zNear, float zFar) {
    glm::mat4 m(1.0f);
    m[0][0] = 2.0f / (right - left);
    m[1][1] = 2.0f / (top - bottom);
    m[2][2] = -2.0f / (zFar - zNear);
    m[3][0] = -(right + left) / (right - left);
    m[3][1] = -(top + bottom) / (top - bottom);
    m[3][2] = -(zFar + zNear) / (zFar - zNear);
    return m;
}

GLuint makeTexture(GLint internalFormat, GLenum format, GLenum type, int width, int height) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, type, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

class LookTest : public GlTest {
protected:
    void TearDown() override {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, 800, 600);
        glActiveTexture(GL_TEXTURE0);
        glUseProgram(0);
        glDisable(GL_DEPTH_TEST);
        GlTest::TearDown();
    }
};

TEST_F(LookTest, ATexturedBlockLitByTheSunCastsAShadow) {
    TempDir dir;
    // Ground: a 10 x 10 checker of two greens. Block: red bricks with pale mortar lines.
    writeImage(dir.file("ground.png"), 64, 64, 24, [](int x, int y) {
        const bool dark = ((x / 8) + (y / 8)) % 2 == 0;
        return dark ? Rgba{60, 130, 50, 255} : Rgba{80, 160, 70, 255};
    });
    writeImage(dir.file("bricks.png"), 64, 64, 24, [](int x, int y) {
        const bool mortar = y % 16 < 2 || (x + (y / 16 % 2) * 16) % 32 < 2;
        return mortar ? Rgba{200, 190, 170, 255} : Rgba{170, 60, 40, 255};
    });
    writeCollada(dir.file("ground.dae"), {{"grass", "ground.png", "", glm::vec3(0.0f), glm::vec3(0.0f)}},
                 {box("ground", "grass", {-20, -1, -20}, {20, 0, 20})}, {{"ground", {"ground"}, {}}});
    writeCollada(dir.file("block.dae"), {{"brick", "bricks.png", "", glm::vec3(0.0f), glm::vec3(0.3f)}},
                 {box("block", "brick", {-2, 0, -2}, {2, 4, 2})}, {{"block", {"block"}, {}}});

    DirectionalLight sun("sun");
    sun.position = {30.0f, 30.0f, -30.0f};
    sun.target = {0.0f, 0.0f, 0.0f};
    sun.aimAtTarget();  // rays travel along (-1, -1, 1) / sqrt(3), as the game's sun starts
    Camera camera(static_cast<float>(kWidth), static_cast<float>(kHeight), makeProjection(kWidth, kHeight));
    camera.position = {6.0f, 11.0f, 20.0f};
    const glm::vec3 lookAt(-2.0f, 0.0f, 2.0f);
    const glm::vec3 towards = glm::normalize(lookAt - camera.position);
    camera.yaw = std::atan2(towards.z, towards.x) / 0.017453292f;
    camera.pitch = std::asin(towards.y) / 0.017453292f;
    camera.updateVectors();

    auto depthShader = gameShader("simpleDepthMap", &sun, &camera);
    auto sceneShader = gameShader("phongShadowBloom", &sun, &camera);
    auto combineShader = gameShader("bloomCombine", &sun, &camera);
    std::unique_ptr<GameObject> ground, block;
    {
        CoutCapture quiet;
        ground = makeModelObject(sceneShader.get(), dir.file("ground.dae"));
        block = makeModelObject(sceneShader.get(), dir.file("block.dae"));
    }
    ASSERT_EQ(ground->getRenderComponent()->model->meshes.size(), 1u);
    ASSERT_EQ(block->getRenderComponent()->model->meshes.size(), 1u);

    // Depth pass from the sun.
    const glm::mat4 lightSpace = orthographic(-30, 30, -30, 30, 0.1f, 100.0f) *
                                 lookAtMatrix(sun.position, sun.target, glm::vec3(0, 1, 0));
    const GLuint shadowMap = makeTexture(GL_DEPTH_COMPONENT, GL_DEPTH_COMPONENT, GL_FLOAT, kShadowSize, kShadowSize);
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    const float border[] = {1, 1, 1, 1};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
    glBindTexture(GL_TEXTURE_2D, 0);
    GLuint shadowFbo = 0;
    glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glViewport(0, 0, kShadowSize, kShadowSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glUseProgram(depthShader->program);
    glUniformMatrix4fv(glGetUniformLocation(depthShader->program, "toLightSpaceMatrix"), 1, GL_FALSE,
                       glm::value_ptr(lightSpace));
    ground->getRenderComponent()->draw(depthShader.get(), false);
    block->getRenderComponent()->draw(depthShader.get(), false);

    // Lit pass into a target shaped like the game's HDR target.
    const GLuint colour = makeTexture(GL_RGBA16F, GL_RGBA, GL_FLOAT, kWidth, kHeight);
    const GLuint bright = makeTexture(GL_RGBA16F, GL_RGBA, GL_FLOAT, kWidth, kHeight);
    const GLuint depth = makeTexture(GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_FLOAT, kWidth, kHeight);
    GLuint sceneFbo = 0;
    glGenFramebuffers(1, &sceneFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, bright, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
    const GLenum attachments[] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
    glDrawBuffers(2, attachments);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(sceneShader->program);
    glUniform1i(glGetUniformLocation(sceneShader->program, "shadowMap"), 10);
    glUniformMatrix4fv(glGetUniformLocation(sceneShader->program, "toLightSpaceMatrix"), 1, GL_FALSE,
                       glm::value_ptr(lightSpace));
    glActiveTexture(GL_TEXTURE10);
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    ground->getRenderComponent()->draw(sceneShader.get(), false);
    block->getRenderComponent()->draw(sceneShader.get(), false);

    std::vector<RgbF> image(static_cast<size_t>(kWidth) * kHeight);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_FLOAT, image.data());
    std::vector<Rgba> asDrawn(image.size());
    for (size_t i = 0; i < image.size(); ++i) {
        auto byte = [](float v) { return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
        asDrawn[i] = Rgba{byte(image[i].r), byte(image[i].g), byte(image[i].b), 255};
    }
    const std::string drawnPath = savePngBesideBinary("look-lit", asDrawn, kWidth, kHeight);

    // Tone-mapped as the bloom path shows it (bright part unblurred here), for the eye only.
    const GLuint mapped = makeTexture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, kWidth, kHeight);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mapped, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, 0, 0);
    glDrawBuffers(1, attachments);
    const float quad[] = {-1, 1, 0, 0, 1, -1, -1, 0, 0, 0, 1, 1, 0, 1, 1, 1, -1, 0, 1, 0};
    GLuint quadVao = 0, quadVbo = 0;
    glGenVertexArrays(1, &quadVao);
    glGenBuffers(1, &quadVbo);
    glBindVertexArray(quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 20, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 20, reinterpret_cast<void*>(12));
    glDisable(GL_DEPTH_TEST);
    glUseProgram(combineShader->program);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, colour);
    glUniform1i(glGetUniformLocation(combineShader->program, "renderedSceneTexture"), 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, bright);
    glUniform1i(glGetUniformLocation(combineShader->program, "bloomBluredTexture"), 1);
    glUniform1i(glGetUniformLocation(combineShader->program, "isEnabledBloom"), 1);
    glUniform1f(glGetUniformLocation(combineShader->program, "exposure"), 0.2f);
    glUniform1f(glGetUniformLocation(combineShader->program, "gamma"), 0.6f);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
    const std::string mappedPath = savePngBesideBinary("look-tonemapped", readPixels(kWidth, kHeight), kWidth, kHeight);
    std::cout << "pictures: " << drawnPath << " and " << mappedPath << std::endl;

    // A 7 x 7 pixel patch around the screen image of a world point: its mean colour and how far
    // its darkest and brightest pixels stray from the mean luminance (as a fraction of it).
    struct Patch {
        RgbF mean;
        float stray;
    };
    const glm::mat4 viewProjection = camera.projection * camera.viewMatrix();
    auto patch = [&](const glm::vec3& world) {
        const glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
        const int cx = static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * kWidth);
        const int cy = static_cast<int>((clip.y / clip.w * 0.5f + 0.5f) * kHeight);
        EXPECT_TRUE(cx >= 3 && cx < kWidth - 3 && cy >= 3 && cy < kHeight - 3) << "point off screen";
        std::vector<RgbF> pixels;
        for (int y = cy - 3; y <= cy + 3; ++y) {
            for (int x = cx - 3; x <= cx + 3; ++x) {
                pixels.push_back(image[static_cast<size_t>(std::clamp(y, 0, kHeight - 1)) * kWidth +
                                       std::clamp(x, 0, kWidth - 1)]);
            }
        }
        Patch result{{0, 0, 0}, 0.0f};
        for (const RgbF& p : pixels) {
            result.mean = {result.mean.r + p.r / 49, result.mean.g + p.g / 49, result.mean.b + p.b / 49};
        }
        const float meanLuminance = luminance(result.mean);
        for (const RgbF& p : pixels) {
            result.stray = std::max(result.stray, std::abs(luminance(p) - meanLuminance) / meanLuminance);
        }
        return result;
    };

    // Neither blank nor uniform: most of the view is lit geometry, with a wide spread of levels.
    double total = 0, totalSquares = 0;
    int drawn = 0;
    for (const RgbF& p : image) {
        const float l = luminance(p);
        total += l;
        totalSquares += static_cast<double>(l) * l;
        drawn += l > 0.02f ? 1 : 0;
    }
    const double mean = total / image.size();
    const double spread = std::sqrt(totalSquares / image.size() - mean * mean);
    EXPECT_GT(drawn, static_cast<int>(image.size() / 2)) << drawnPath;
    EXPECT_GT(spread, 0.05) << drawnPath;

    // Ground in the open sun against ground in the block's shadow (the sun's rays carry the top
    // of the block 4 units towards -x, +z), each patch inside one checker square: ambient 0.2
    // against 0.2 + cos 54.7 deg, so the shadowed ground must be under half as bright. Within a
    // patch the light must be even (within 10 %): shadow acne would stripe the lit ground.
    const Patch litGround = patch({7.5f, 0.0f, 7.5f});
    const Patch shadowedGround = patch({-3.5f, 0.0f, 3.5f});
    EXPECT_GT(luminance(litGround.mean), 0.25f) << drawnPath;
    EXPECT_LT(luminance(shadowedGround.mean), 0.5f * luminance(litGround.mean)) << drawnPath;
    EXPECT_GT(luminance(shadowedGround.mean), 0.02f) << "ambient light still reaches the shadow";
    EXPECT_LT(litGround.stray, 0.1f) << drawnPath;
    EXPECT_LT(shadowedGround.stray, 0.1f) << drawnPath;

    // The block's sunlit top shows the brick texture: red well above green and blue.
    const RgbF top = patch({0.5f, 4.0f, 0.5f}).mean;
    EXPECT_GT(top.r, 1.5f * top.g) << drawnPath;
    EXPECT_GT(top.r, 1.5f * top.b) << drawnPath;

    GLuint textures[] = {shadowMap, colour, bright, depth, mapped};
    glDeleteTextures(5, textures);
    GLuint fbos[] = {shadowFbo, sceneFbo};
    glDeleteFramebuffers(2, fbos);
    glDeleteVertexArrays(1, &quadVao);
    glDeleteBuffers(1, &quadVbo);
}

}  // namespace
