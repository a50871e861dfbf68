// Shared set-up of the game-logic tests.
#include "GameFixture.h"

#include "scene/Arm.h"
#include "scene/Player.h"

#include <iostream>

void resetGameState(int width, int height) {
    gAppSettings = AppSettings{};
    gAppSettings.windowWidth = width;
    gAppSettings.windowHeight = height;
    gAppSettings.invertY = true;
    gFrameTimer = FrameTimer{};
    gGameStatus = GameStatus{};
    gRenderToggles = RenderToggles{};
    gLevelBounds = LevelBounds{};
    gStartPoses = StartPoses{};
    gSceneHandles = SceneHandles{};
    gLevelCounters = LevelCounters{};
    gMouseLook = MouseLook{};
    gShaderSet = ShaderSet{};
}

void LevelTest::SetUp() {
    resetGameState();
    gLoadModels = false;
    auto make = [this](const char* name) {
        shaders.push_back(std::make_unique<Shader>(name));
        return shaders.back().get();
    };
    gShaderSet.phongShadowBloom = make("phongShadowBloom");
    gShaderSet.simpleOrange = make("simpleOrange");
    gShaderSet.simpleBlue = make("simpleBlue");
    gShaderSet.simpleWhite = make("simpleWhite");
    gShaderSet.simpleTransparent = make("simpleTransparent");
    gShaderSet.sceneObject = gShaderSet.phongShadowBloom;
    gShaderSet.gripAimed = gShaderSet.simpleOrange;

    gWorld = new World();
    gWorld->camera_ = new Camera(800.0f, 600.0f, makeProjection(800, 600));
    gCamera = gWorld->camera_;
    gWorld->lights_.push_back(new DirectionalLight("sun"));
    CoutCapture capture;
    buildLevel();
    buildOutput = capture.text();
}

void LevelTest::TearDown() {
    for (GameObject* object : gWorld->objects_) {
        // The player owns its arm, and the world owns the player.
        if (object != gWorld->player_ && object != gWorld->player_->arm_) delete object;
    }
    delete gWorld;
    gWorld = nullptr;
    gCamera = nullptr;
    gLoadModels = true;
    resetGameState();
}

CoutCapture::CoutCapture() : saved_(std::cout.rdbuf(buffer_.rdbuf())) {}
CoutCapture::~CoutCapture() { std::cout.rdbuf(saved_); }
std::string CoutCapture::text() const { return buffer_.str(); }
