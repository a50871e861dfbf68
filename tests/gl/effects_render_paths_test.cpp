// The frame's render function on the real effect objects: which path the display switches pick.
// Scene objects record every draw (the program and the framebuffer bound), and the passes that
// end on the window draw with programs that write a colour of their own, so the window tells
// which pass drew last and the effect targets tell which passes ran at all.
#include "gl/effects_support.h"

#include <GL/glew.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/RenderPaths.h"
#include "core/AppSettings.h"
#include "effects/Bloom.h"
#include "effects/DepthOfField.h"
#include "effects/Effects.h"
#include "effects/MotionBlur.h"
#include "effects/ShadowMap.h"
#include "game/Controls.h"
#include "game/FrameStep.h"
#include "game/Level.h"
#include "game/World.h"
#include "render/Camera.h"
#include "render/DirectionalLight.h"
#include "render/Model.h"
#include "render/ShaderSet.h"
#include "scene/CelestialBody.h"
#include "scene/GameObject.h"
#include "scene/RenderComponent.h"

namespace {

constexpr int kW = 800;
constexpr int kH = 600;

struct Draw {
    std::string object;
    const Shader* shader;
    GLuint framebuffer;
    bool blending;
};

std::vector<Draw> draws;

// Records each draw; into the shadow map it also writes a depth over its own part of the map, so
// the map view shows what the depth pass drew: the left half for "block", the right half for "sun".
class RecordingComponent : public RenderComponent {
public:
    RecordingComponent(GameObject* owner, float depth, int mapX) : RenderComponent(owner), depth_(depth), mapX_(mapX) {}
    void draw(Shader* shader, bool) override {
        GLint framebuffer = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
        draws.push_back({owner->getName(), shader, static_cast<GLuint>(framebuffer), glIsEnabled(GL_BLEND) == GL_TRUE});
        if (framebuffer != 0 && static_cast<GLuint>(framebuffer) == gEffects.shadowMap->depthMapFBO_) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(mapX_, 0, 1024, 2048);
            glClearDepth(depth_);
            glClear(GL_DEPTH_BUFFER_BIT);
            glClearDepth(1.0);
            glDisable(GL_SCISSOR_TEST);
        }
    }

private:
    float depth_;
    int mapX_;
};

// Constant colours of the passes that can end on the window; the map view shows the map's depth in red.
const glm::vec3 kCombineColour(0.0f, 1.0f, 0.0f);
const glm::vec3 kMotionBlurColour(1.0f, 1.0f, 0.0f);
const glm::vec3 kDepthOfFieldColour(0.0f, 1.0f, 1.0f);
const glm::vec3 kPrefill(0.2f, 0.4f, 0.6f);  // the window before the frame
const glm::vec3 kClear(0.1f, 0.1f, 0.1f);    // the clear colour before the frame

std::string constantProgram(const glm::vec3& c) {
    return "#version 330 core\nout vec4 color;\nvoid main() { color = vec4(" + std::to_string(c.r) + ", " +
           std::to_string(c.g) + ", " + std::to_string(c.b) + ", 1.0); }\n";
}

const char* const kMapViewSource = R"(#version 330 core
in vec2 uv;
uniform sampler2D depthMap;
out vec4 color;
void main() { color = vec4(texture(depthMap, uv).r, 0.0, 1.0, 1.0); }
)";

glm::vec3 windowPixel(int x, int y) {
    glm::vec3 rgb;
    glReadPixels(x, y, 1, 1, GL_RGB, GL_FLOAT, &rgb[0]);
    return rgb;
}

glm::vec3 texturePixel(GLuint texture) {
    const std::vector<float> rgb = readTextureRgb(texture, kW, kH);
    return {channel(rgb, kW, 200, 300, 0), channel(rgb, kW, 200, 300, 1), channel(rgb, kW, 200, 300, 2)};
}

// Equal within one 8-bit step and a half (the targets hold 8 or 16 bits per channel).
bool near(const glm::vec3& a, const glm::vec3& b) {
    return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::vec3(1.5f / 255.0f)));
}

void expectColour(const glm::vec3& actual, const glm::vec3& expected, const char* what) {
    // Tolerance: one 8-bit step.
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(actual[c], expected[c], 1.0f / 255.0f) << what << ", channel " << c;
}

}  // namespace

class RenderPathTest : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        fillEffectSlotsWithPlaceholders();
        gShaderSet.textureToQuadDepth = inlineProgram("textureToQuadDepth", kMapViewSource);
        gShaderSet.bloomCombine = inlineProgram("bloomCombine", constantProgram(kCombineColour));
        gShaderSet.motionBlur = inlineProgram("motionBlur", constantProgram(kMotionBlurColour));
        gShaderSet.depthOfFieldCombine = inlineProgram("depthOfFieldCombine", constantProgram(kDepthOfFieldColour));
        sunLight_ = new DirectionalLight("sun");  // owned by the sun body
        sunLight_->position = glm::vec3(100.0f, 100.0f, 100.0f);
        sunLight_->target = glm::vec3(0.0f);
        sunLight_->aimAtTarget();
        gShaderSet.simpleDepthMap->light = sunLight_;
        gShaderSet.phongShadowBloom->light = sunLight_;
        createEffects();

        savedWorld_ = gWorld;
        savedHandles_ = gSceneHandles;
        savedStatus_ = gGameStatus;
        gWorld = &world_;
        gSceneHandles = SceneHandles{};  // no player: the overlay draws nothing
        gGameStatus = GameStatus{};
        block_ = std::make_unique<GameObject>(&blockShader_, "block", "");
        block_->setRenderComponent(new RecordingComponent(block_.get(), 0.25f, 0));
        world_.objects_.push_back(block_.get());
        sun_ = std::make_unique<CelestialBody>(&sunShader_, sunLight_, "sun", "");
        sun_->setRenderComponent(new RecordingComponent(sun_.get(), 0.0f, 1024));
        gSceneHandles.sunBody = sun_.get();
    }
    void TearDown() override {
        gWorld = savedWorld_;
        gSceneHandles = savedHandles_;
        gGameStatus = savedStatus_;
        world_.objects_.clear();
        block_.reset();
        sun_.reset();
        releaseAllEffects();
        draws.clear();
        EffectsTest::TearDown();
    }

    World world_;
    Shader blockShader_{"block's own"};
    Shader sunShader_{"sun's own"};
    DirectionalLight* sunLight_ = nullptr;
    std::unique_ptr<GameObject> block_;
    std::unique_ptr<CelestialBody> sun_;
    World* savedWorld_ = nullptr;
    SceneHandles savedHandles_;
    GameStatus savedStatus_;
};

// Precedence of the switches: wireframe over everything; then the depth pass, after which the map
// view is all there is; then bloom with its post effect, which bloom off ignores.
TEST_F(RenderPathTest, TheSwitchesPickOnePathInTheirOrderOfPrecedence) {
    enum class Window { Untouched, DepthMap, Combine, MotionBlur, DepthOfField };
    enum class Scene { None, Window, Hdr };
    struct Case {
        const char* label;
        bool wireframe;
        bool shadowMapVisible;
        bool bloomEnabled;
        int postEffectMode;
        bool depthPass;
        Scene scene;
        Window window;
    };
    const Case cases[] = {
        {"wireframe", true, false, true, 0, false, Scene::Window, Window::Untouched},
        {"wireframe over the map view and motion blur", true, true, true, 1, false, Scene::Window, Window::Untouched},
        {"wireframe over depth of field", true, false, true, 2, false, Scene::Window, Window::Untouched},
        {"map view with bloom on", false, true, true, 0, true, Scene::None, Window::DepthMap},
        {"map view over motion blur", false, true, true, 1, true, Scene::None, Window::DepthMap},
        {"map view with bloom off", false, true, false, 2, true, Scene::None, Window::DepthMap},
        {"bloom", false, false, true, 0, true, Scene::Hdr, Window::Combine},
        {"bloom and motion blur", false, false, true, 1, true, Scene::Hdr, Window::MotionBlur},
        {"bloom and depth of field", false, false, true, 2, true, Scene::Hdr, Window::DepthOfField},
        {"bloom off", false, false, false, 0, true, Scene::Window, Window::Untouched},
        {"bloom off ignores motion blur", false, false, false, 1, true, Scene::Window, Window::Untouched},
        {"bloom off ignores depth of field", false, false, false, 2, true, Scene::Window, Window::Untouched},
    };
    Bloom& bloom = *gEffects.bloom;
    const GLuint depthFramebuffer = gEffects.shadowMap->depthMapFBO_;
    const glm::vec3 sentinel(0.5f, 0.25f, 0.75f);
    std::vector<float> sentinelImage(static_cast<size_t>(kW) * kH * 3);
    for (size_t i = 0; i < sentinelImage.size(); ++i) sentinelImage[i] = sentinel[static_cast<int>(i % 3)];

    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        draws.clear();
        gRenderToggles.wireframe = c.wireframe;
        gRenderToggles.shadowMapVisible = c.shadowMapVisible;
        gRenderToggles.bloomEnabled = c.bloomEnabled;
        gRenderToggles.postEffectMode = c.postEffectMode;
        // Every target a pass would write holds a sentinel first.
        for (GLuint texture : {bloom.colorBuffersHdr_[0], bloom.colorBufferCombined_, bloom.colorBuffersFrames_[0],
                               bloom.colorBuffersFrames_[1], gEffects.depthOfField->colorBuffersDof_[0]}) {
            uploadRgb(texture, kW, kH, sentinelImage);
        }
        bloom.currentFrame_ = 0;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glClearColor(kPrefill.r, kPrefill.g, kPrefill.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glClearColor(kClear.r, kClear.g, kClear.b, 1.0f);

        renderFrame();

        GLint bound = -1;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        EXPECT_EQ(bound, 0) << "every frame ends on the window";
        EXPECT_TRUE(sun_->isVisible()) << "the sun is shown again after the depth pass";

        // The draws, in order: the depth pass (the block with the depth program, never the sun),
        // then the scene (the block and the sun, each with its own program).
        std::vector<std::string> expected;
        std::vector<std::string> seen;
        if (c.depthPass) expected.push_back("block/depth/shadow map");
        const std::string sceneTarget = c.scene == Scene::Hdr ? "hdr" : "window";
        if (c.scene != Scene::None) {
            expected.push_back("block/block's own/" + sceneTarget);
            expected.push_back("sun/sun's own/" + sceneTarget);
        }
        for (const Draw& d : draws) {
            const std::string shader = d.shader == gShaderSet.simpleDepthMap ? "depth" : d.shader->name;
            const std::string target = d.framebuffer == depthFramebuffer ? "shadow map"
                                       : d.framebuffer == bloom.FBOhdr_  ? "hdr"
                                       : d.framebuffer == 0              ? "window"
                                                                         : std::to_string(d.framebuffer);
            seen.push_back(d.object + "/" + shader + "/" + target);
        }
        EXPECT_EQ(seen, expected);

        // Which effect targets were written.
        const bool hdrWritten = c.scene == Scene::Hdr;
        EXPECT_EQ(!near(texturePixel(bloom.colorBuffersHdr_[0]), sentinel), hdrWritten) << "HDR target";
        EXPECT_EQ(bloom.currentFrame_, c.window == Window::MotionBlur ? 1 : 0) << "motion-blur ring";
        EXPECT_EQ(!near(texturePixel(bloom.colorBuffersFrames_[0]), sentinel), c.window == Window::MotionBlur)
            << "first ring slot";
        EXPECT_EQ(!near(texturePixel(bloom.colorBufferCombined_), sentinel), c.window == Window::DepthOfField)
            << "combined target";
        EXPECT_EQ(!near(texturePixel(gEffects.depthOfField->colorBuffersDof_[0]), sentinel),
                  c.window == Window::DepthOfField)
            << "depth-of-field split";

        // The window, left (the block's half of the map) and right (the sun's half).
        const glm::vec3 left = windowPixel(200, 300);
        const glm::vec3 right = windowPixel(600, 300);
        switch (c.window) {
            case Window::Untouched:
                // Drawn straight to the window, which only a clear may have changed.
                EXPECT_TRUE(near(left, kPrefill) || near(left, kClear))
                    << "no pass drew on the window: " << left.r << " " << left.g << " " << left.b;
                break;
            case Window::DepthMap:
                expectColour(left, {0.25f, 0.0f, 1.0f}, "the map where the block was drawn");
                expectColour(right, {1.0f, 0.0f, 1.0f}, "the map where the sun would be: not drawn");
                break;
            case Window::Combine:
                expectColour(left, kCombineColour, "bloom combine");
                break;
            case Window::MotionBlur:
                expectColour(left, kMotionBlurColour, "motion blur");
                break;
            case Window::DepthOfField:
                expectColour(left, kDepthOfFieldColour, "depth of field");
                break;
        }
    }
}

// The depth pass on its own, as the benchmarks run it: the sun is hidden while it runs and only then.
TEST_F(RenderPathTest, TheDepthPassHidesTheSunAndLeavesTheWindowBound) {
    sun_->setVisible(true);
    depthPass();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].object, "block");
    EXPECT_EQ(draws[0].shader, gShaderSet.simpleDepthMap);
    EXPECT_EQ(draws[0].framebuffer, gEffects.shadowMap->depthMapFBO_);
    EXPECT_TRUE(sun_->isVisible());
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], kW);
    EXPECT_EQ(viewport[3], kH);
}

// Objects whose model lies wholly outside a pass's view are left out of that pass: behind the
// camera in the scene, outside the sun's box in the depth pass. The crosshair's program puts it
// on the screen without the camera, so it is drawn wherever its matrix would place it.
TEST_F(RenderPathTest, ObjectsOutsideAPassViewAreLeftOutButTheCrosshairIsAlwaysDrawn) {
    Camera camera(static_cast<float>(kW), static_cast<float>(kH), makeProjection(kW, kH));
    camera.position = glm::vec3(0.0f);
    blockShader_.camera = &camera;
    Shader crosshairShader{"crosshair's own"};
    crosshairShader.camera = &camera;
    gShaderSet.simpleTransparent = &crosshairShader;
    auto withUnitBox = [](GameObject& object) {
        testing::internal::CaptureStdout();  // the empty path's import error
        Model* model = new Model("", object.getRenderComponent());
        testing::internal::GetCapturedStdout();
        model->boundsMin = glm::vec3(-1.0f);
        model->boundsMax = glm::vec3(1.0f);
        model->hasBounds = true;
        object.getRenderComponent()->model = model;
    };
    withUnitBox(*block_);  // at the origin: in both views
    GameObject behind(&blockShader_, "behind", "");
    behind.setRenderComponent(new RecordingComponent(&behind, 0.5f, 0));
    withUnitBox(behind);
    behind.translate(glm::vec3(0.0f, 0.0f, 100.0f));  // behind the camera, inside the sun's box
    GameObject aside(&blockShader_, "aside", "");
    aside.setRenderComponent(new RecordingComponent(&aside, 0.5f, 0));
    withUnitBox(aside);
    aside.translate(glm::vec3(0.0f, 0.0f, -3000.0f));  // beyond both views
    GameObject crosshair(&crosshairShader, "crosshair", "");
    crosshair.setRenderComponent(new RecordingComponent(&crosshair, 0.5f, 0));
    withUnitBox(crosshair);
    crosshair.translate(glm::vec3(0.0f, 0.0f, 100.0f));  // behind the camera, were it placed by it
    world_.objects_ = {block_.get(), &behind, &aside, &crosshair};
    gRenderToggles.bloomEnabled = false;

    renderFrame();

    std::vector<std::string> seen;
    for (const Draw& d : draws) {
        seen.push_back(d.object + (d.framebuffer == gEffects.shadowMap->depthMapFBO_ ? "/shadow map" : "/window"));
    }
    const std::vector<std::string> expected = {"block/shadow map", "behind/shadow map", "crosshair/shadow map",
                                               "block/window",
                                               "crosshair/window", "sun/window"};
    EXPECT_EQ(seen, expected);
    world_.objects_.clear();
    blockShader_.camera = nullptr;
}

// Blending changes nothing where a program writes alpha 1 but still reads the target, so the
// opaque objects and the sun draw without it; the crosshair blends as the switch says, and the
// switch's state is what the frame leaves behind for the overlay and the next frame.
TEST_F(RenderPathTest, OnlyTheCrosshairBlendsAndTheSwitchStateIsKept) {
    Shader crosshairShader{"crosshair's own"};
    gShaderSet.simpleTransparent = &crosshairShader;
    GameObject crosshair(&crosshairShader, "crosshair", "");
    crosshair.setRenderComponent(new RecordingComponent(&crosshair, 0.5f, 0));
    GameObject after(&blockShader_, "after", "");
    after.setRenderComponent(new RecordingComponent(&after, 0.5f, 0));
    world_.objects_ = {block_.get(), &crosshair, &after};
    struct Case {
        bool blending;
        bool bloom;
    };
    for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        SCOPED_TRACE(std::string("blending ") + (c.blending ? "on" : "off") + ", bloom " + (c.bloom ? "on" : "off"));
        gRenderToggles.bloomEnabled = c.bloom;
        if (c.blending) {
            glEnable(GL_BLEND);
        } else {
            glDisable(GL_BLEND);
        }
        draws.clear();

        renderFrame();

        std::vector<std::string> seen;
        for (const Draw& d : draws) {
            if (d.framebuffer == gEffects.shadowMap->depthMapFBO_) continue;
            seen.push_back(d.object + (d.blending ? " blends" : " opaque"));
        }
        const std::string crosshairDraw = c.blending ? "crosshair blends" : "crosshair opaque";
        EXPECT_EQ(seen, (std::vector<std::string>{"block opaque", crosshairDraw, "after opaque", "sun opaque"}));
        EXPECT_EQ(glIsEnabled(GL_BLEND) == GL_TRUE, c.blending);
    }
    glDisable(GL_BLEND);
    world_.objects_.clear();
}
