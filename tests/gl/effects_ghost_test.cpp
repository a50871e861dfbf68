// The ghost in the frame on the real default path with the game's programs, in a small scene built
// here (a crate wall behind it, a crate floor under it, the player's sphere): it lets the scene
// behind it show through, it is absent from the sun's depth map, and near the camera it draws
// nothing. The ghost is put in place through gGhostRace with a path built here. Pictures go to
// effects-png/ beside the test binary.
#include "gl/effects_support.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/GhostView.h"
#include "app/RenderPaths.h"
#include "core/AppSettings.h"
#include "core/GameStatus.h"
#include "core/GhostPath.h"
#include "core/RenderToggles.h"
#include "effects/Bloom.h"
#include "effects/DepthOfField.h"
#include "effects/Effects.h"
#include "effects/MotionBlur.h"
#include "effects/ShadowMap.h"
#include "game/GhostRace.h"
#include "game/Level.h"
#include "game/World.h"
#include "render/Camera.h"
#include "render/DirectionalLight.h"
#include "render/Model.h"
#include "render/ShaderSet.h"
#include "render/TextShader.h"
#include "scene/GameObject.h"
#include "scene/Player.h"
#include "scene/RenderComponent.h"

namespace {

constexpr int kW = 800;
constexpr int kH = 600;

const glm::vec3 kPlayerAt(0.0f, 0.0f, 0.0f);
// On the camera's line of sight, beyond the distance at which the ghost is at full strength.
const glm::vec3 kGhostAt(0.0f, 2.0f, -36.0f);
const glm::vec3 kAnchorAbove(0.0f, 60.0f, -50.0f);
const std::string kModels = "cliffhop/models/";

void releaseModelGl(const GameObject& object) {
    const RenderComponent* component = object.getRenderComponent();
    if (!component || !component->model) return;
    for (const Mesh& mesh : component->model->meshes) {
        glDeleteVertexArrays(1, &mesh.vao);
        glDeleteBuffers(1, &mesh.vbo);
        glDeleteBuffers(1, &mesh.ebo);
        for (const Texture& texture : mesh.textures) glDeleteTextures(1, &texture.id);
    }
    for (const Texture& texture : component->model->texturesLoaded) glDeleteTextures(1, &texture.id);
}

// A ghost that stands at one place for a second of game time, gripping or not.
GhostPath standingGhost(const glm::vec3& at, bool gripping) {
    GhostPath path;
    path.start(at);
    path.advance(1.0, at, gripping, kAnchorAbove);
    return path;
}

std::vector<float> readDepthTexture(unsigned int texture, int width, int height) {
    std::vector<float> depth(static_cast<size_t>(width) * height);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return depth;
}

std::vector<float> readDepthMap(const ShadowMap& map) {
    return readDepthTexture(map.depthMap_, map.shadowWidth_, map.shadowHeight_);
}

size_t countDifferent(const std::vector<float>& a, const std::vector<float>& b) {
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i] ? 1 : 0;
    return n;
}

}  // namespace

class GhostFrameTest : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        savedCamera_ = gCamera;
        savedLight_ = gSunLight;
        savedWorld_ = gWorld;
        savedHandles_ = gSceneHandles;
        savedStatus_ = gGameStatus;
        camera_.position = kPlayerAt + glm::vec3(0.0f, 2.0f, 0.0f);
        camera_.updateVectors();  // yaw -90, pitch 0: looking down -z
        gCamera = &camera_;
        light_.position = glm::vec3(60.0f, 200.0f, -10.0f);
        light_.target = glm::vec3(0.0f, -12.0f, -36.0f);
        light_.aimAtTarget();
        gSunLight = &light_;

        // The game's programs, which take the camera and the light above as the game's do.
        fillEffectSlotsWithPlaceholders();
        ASSERT_TRUE(useGameEffectPrograms());
        createEffects();
        multisampling_ = glIsEnabled(GL_MULTISAMPLE) == GL_TRUE;
        setGlDefaults();  // blending on with the game's blend function, as every frame starts

        gWorld = &world_;
        gSceneHandles = SceneHandles{};
        gGameStatus = GameStatus{};
        gGameStatus.showDistance = false;
        Shader* lit = gShaderSet.sceneObject;
        testing::internal::CaptureStdout();  // model loading reports
        wall_ = std::make_unique<GameObject>(lit, "wall", kModels + "greenCube.dae");
        attachRenderComponent(wall_.get());
        wall_->translate(glm::vec3(0.0f, 2.0f, -70.0f));
        wall_->scale(glm::vec3(60.0f, 40.0f, 1.0f));
        floor_ = std::make_unique<GameObject>(lit, "floor", kModels + "greenCube.dae");
        attachRenderComponent(floor_.get());
        floor_->translate(glm::vec3(0.0f, -12.0f, -40.0f));
        floor_->scale(glm::vec3(80.0f, 1.0f, 80.0f));
        player_ = std::make_unique<Player>(lit, &camera_, "player", kModels + "pinkSphere.dae");
        attachRenderComponent(player_.get());
        player_->translate(kPlayerAt);
        testing::internal::GetCapturedStdout();
        camera_.position = player_->getPosition() + player_->cameraOffset_;
        world_.objects_ = {wall_.get(), floor_.get(), player_.get()};
        gSceneHandles.player = player_.get();
    }

    void TearDown() override {
        releaseGhostView();
        gGhostRace = GhostRace();
        for (const GameObject* object : {wall_.get(), floor_.get(), static_cast<GameObject*>(player_.get())}) {
            if (object) releaseModelGl(*object);
        }
        world_.objects_.clear();
        wall_.reset();
        floor_.reset();
        player_.reset();
        gWorld = savedWorld_;
        gSceneHandles = savedHandles_;
        gGameStatus = savedStatus_;
        gCamera = savedCamera_;
        gSunLight = savedLight_;
        if (gEffects.shadowMap) {
            releaseAllEffects();
        }
        glBlendFunc(GL_ONE, GL_ZERO);
        glDisable(GL_BLEND);
        if (!multisampling_) glDisable(GL_MULTISAMPLE);
        EffectsTest::TearDown();
    }

    void placeGhost(const glm::vec3& at, bool gripping) {
        gGhostRace.setGhost(standingGhost(at, gripping));
        // Half a second of game time on, where the path grips if it does; nothing is recorded.
        gGhostRace.advance(0.5, player_->getPosition(), *player_, true);
        ASSERT_NEAR(gGhostRace.gameTime(), 0.5, 1e-9);
        ASSERT_EQ(gGhostRace.ghostNow().gripping, gripping);
    }

    // One frame of the default path as the frame loop draws it with blending switched on.
    void drawFrame() {
        glEnable(GL_BLEND);
        renderFrame();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    std::vector<float> sceneAsDrawn() {
        return readTextureRgb(gEffects.bloom->colorBuffersHdr_[0], kW, kH);
    }

    Camera camera_{static_cast<float>(kW), static_cast<float>(kH), makeProjection(kW, kH)};
    DirectionalLight light_{"sun"};
    World world_;
    std::unique_ptr<GameObject> wall_;
    std::unique_ptr<GameObject> floor_;
    std::unique_ptr<Player> player_;
    Camera* savedCamera_ = nullptr;
    DirectionalLight* savedLight_ = nullptr;
    World* savedWorld_ = nullptr;
    SceneHandles savedHandles_;
    GameStatus savedStatus_;
    bool multisampling_ = false;
};

// The scene as drawn (the HDR target, linear) three times: the ghost hidden, shown, and drawn
// fully opaque (the same frame with the blend function taking the ghost's colour alone). Where the
// opaque ghost differs from the hidden scene, the shown frame lies between them; its share of the
// ghost's colour is the opacity the ghost was drawn with. The program draws 0.45 at the rim and
// 0.27 at the centre facing the camera; the limits 0.15 and 0.6 leave room for the targets'
// half-float rounding, and an opaque ghost shows 1.0.
TEST_F(GhostFrameTest, TheSceneBehindTheGhostShowsThrough) {
    placeGhost(kGhostAt, false);
    gRenderToggles.ghostVisible = false;
    drawFrame();
    const std::vector<float> hidden = sceneAsDrawn();
    gRenderToggles.ghostVisible = true;
    drawFrame();
    const std::vector<float> shown = sceneAsDrawn();
    savePng("ghost_shown_window", readFramebufferRgb(kW, kH), kW, kH);
    glBlendFunc(GL_ONE, GL_ZERO);
    drawFrame();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const std::vector<float> opaque = sceneAsDrawn();
    savePng("ghost_hidden", hidden, kW, kH);
    savePng("ghost_shown", shown, kW, kH);
    savePng("ghost_opaque", opaque, kW, kH);

    int footprint = 0;
    int outside = 0;
    int changedOutside = 0;
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            glm::vec3 span;
            for (int k = 0; k < 3; ++k) span[k] = channel(opaque, kW, x, y, k) - channel(hidden, kW, x, y, k);
            if (span == glm::vec3(0.0f)) {
                ++outside;
                for (int k = 0; k < 3; ++k) {
                    if (channel(shown, kW, x, y, k) != channel(hidden, kW, x, y, k)) {
                        ++changedOutside;
                        break;
                    }
                }
                continue;
            }
            // The share is read on the channel where the ghost differs most from the scene.
            int c = 0;
            for (int k = 1; k < 3; ++k) c = std::fabs(span[k]) > std::fabs(span[c]) ? k : c;
            if (std::fabs(span[c]) < 0.1f) continue;  // too little contrast to measure a share
            ++footprint;
            const float share = (channel(shown, kW, x, y, c) - channel(hidden, kW, x, y, c)) / span[c];
            lowest = std::min(lowest, share);
            highest = std::max(highest, share);
        }
    }
    std::printf("ghost footprint %d pixels, its share of the colour %.3f to %.3f\n", footprint, lowest, highest);
    // A sphere of radius 1 at 36 units covers about 700 pixels of this window.
    ASSERT_GT(footprint, 300) << "the ghost is in the view";
    EXPECT_GE(lowest, 0.15f) << "the ghost is visible where it stands";
    EXPECT_LE(highest, 0.6f) << "the scene behind the ghost shows through";
    EXPECT_GT(outside, kW * kH / 2);
    EXPECT_EQ(changedOutside, 0) << "the ghost changes nothing beyond its body";
}

// The depth pass is the same with a ghost, body and rope, in the middle of the sun's view as
// without one. The control, the player's sphere put at the ghost's place as an object of the scene,
// shows that the place is in that view and that a body of its size changes the map.
TEST_F(GhostFrameTest, TheGhostIsAbsentFromTheShadowMap) {
    drawFrame();
    const std::vector<float> without = readDepthMap(*gEffects.shadowMap);
    placeGhost(kGhostAt, true);
    drawFrame();
    const std::vector<float> with = readDepthMap(*gEffects.shadowMap);
    const size_t ghostTexels = countDifferent(without, with);

    gGhostRace = GhostRace();
    testing::internal::CaptureStdout();
    GameObject body(gShaderSet.sceneObject, "body", kModels + "pinkSphere.dae");
    attachRenderComponent(&body);
    testing::internal::GetCapturedStdout();
    body.translate(kGhostAt);
    world_.objects_.push_back(&body);
    drawFrame();
    const std::vector<float> withBody = readDepthMap(*gEffects.shadowMap);
    world_.objects_.pop_back();
    releaseModelGl(body);
    const size_t bodyTexels = countDifferent(without, withBody);

    std::printf("depth texels changed: by the ghost %zu, by an opaque body at its place %zu\n", ghostTexels,
                bodyTexels);
    EXPECT_GT(bodyTexels, 10u) << "a body at the ghost's place shows in the map";
    EXPECT_EQ(ghostTexels, 0u) << "the ghost casts no shadow";
}

// The depth the post effects read (depth of field splits the picture by it) is the scene's alone:
// the ghost, translucent, writes none, or the effects would take it for a solid body.
TEST_F(GhostFrameTest, TheEffectsReadNoDepthOfTheGhost) {
    placeGhost(kGhostAt, true);
    gRenderToggles.ghostVisible = false;
    drawFrame();
    const std::vector<float> hidden = readDepthTexture(gEffects.bloom->depthBufferHdr_, kW, kH);
    gRenderToggles.ghostVisible = true;
    drawFrame();
    const std::vector<float> shown = readDepthTexture(gEffects.bloom->depthBufferHdr_, kW, kH);
    const size_t changed = countDifferent(hidden, shown);
    std::printf("scene depth values the ghost changed: %zu\n", changed);
    EXPECT_EQ(changed, 0u);
}

// Text has no place in the shadow map: the help page and the game-over screen leave the map as it
// is without them, while the overlay still does its work in the frame (the game-over screen hides
// the running distance).
TEST_F(GhostFrameTest, NoTextReachesTheShadowMap) {
    testing::internal::CaptureStdout();
    TextShader text(kW, kH, "cliffhop/shader-files/text.vert", "cliffhop/shader-files/text.frag",
                    "cliffhop/fonts/Roboto-Black.ttf");
    testing::internal::GetCapturedStdout();
    TextShader* savedText = gShaderSet.text;
    gShaderSet.text = &text;
    gGameStatus.showDistance = false;
    drawFrame();
    const std::vector<float> without = readDepthMap(*gEffects.shadowMap);
    gRenderToggles.helpVisible = true;
    gRenderToggles.fpsVisible = true;
    gGameStatus.showDistance = true;
    gGameStatus.gameOver = true;
    gGameStatus.achievedDistance = 1234;
    gRenderToggles.shadowMapVisible = true;  // the map's view: the depth pass is the frame's only overlay
    drawFrame();
    gRenderToggles.shadowMapVisible = false;
    const bool distanceHidden = !gGameStatus.showDistance;
    drawFrame();
    const std::vector<float> with = readDepthMap(*gEffects.shadowMap);
    gRenderToggles.helpVisible = false;
    gRenderToggles.fpsVisible = false;
    gShaderSet.text = savedText;
    glUseProgram(0);
    for (const auto& entry : text.characters) glDeleteTextures(1, &entry.second.textureId);
    glDeleteVertexArrays(1, &text.vao);
    glDeleteBuffers(1, &text.vbo);
    const size_t changed = countDifferent(without, with);
    std::printf("shadow map texels changed by the help page and the game-over screen: %zu\n", changed);
    EXPECT_EQ(changed, 0u);
    EXPECT_TRUE(distanceHidden) << "the game-over screen still hides the running distance";
}

// A ghost nearer the camera than its fade starts draws nothing, so it never covers the view: the
// frame on the window is the one with the ghost hidden, to the last bit. From inside the body only
// its culled far side faces the camera, so the cases a little ahead are the ones that show a
// missing fade. The control further on is drawn (faint), so the scene would show a ghost there.
TEST_F(GhostFrameTest, AGhostAtTheCameraDrawsNothing) {
    gRenderToggles.ghostVisible = false;
    drawFrame();
    const std::vector<float> hidden = readFramebufferRgb(kW, kH);
    gRenderToggles.ghostVisible = true;
    struct Case {
        const char* label;
        glm::vec3 offset;  // from the camera
        bool gripping;
        bool drawn;
    };
    const Case cases[] = {
        {"at the camera", glm::vec3(0.0f), false, false},
        {"3 units ahead", glm::vec3(0.0f, 0.0f, -3.0f), false, false},
        {"3 units ahead, gripping", glm::vec3(0.0f, 0.0f, -3.0f), true, false},
        {"8 units ahead (control)", glm::vec3(0.0f, 0.0f, -8.0f), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        placeGhost(camera_.position + c.offset, c.gripping);
        drawFrame();
        const std::vector<float> frame = readFramebufferRgb(kW, kH);
        const size_t changed = countDifferent(hidden, frame);
        std::printf("ghost %s: %zu channel values differ from the hidden ghost's frame\n", c.label, changed);
        if (c.drawn) {
            EXPECT_GT(changed, 100u);
        } else {
            EXPECT_EQ(changed, 0u);
            if (changed != 0) savePng("ghost_near_camera_drawn", frame, kW, kH);
        }
    }
}
