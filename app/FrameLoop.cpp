// One frame: clear, clock, events, controls, updates, sun, blending, the render path, the
// game-over test, swap, one GL error. Paths: W wireframe (scene straight to the window);
// otherwise the depth pass first, then S (depth map view), B (bloom and its post effect) or
// P (lit scene straight to the window).
#include "app/FrameLoop.h"

#include "app/AppSettings.h"
#include "app/Hud.h"
#include "effects/Bloom.h"
#include "effects/DepthOfField.h"
#include "effects/Effects.h"
#include "effects/MotionBlur.h"
#include "effects/ShadowMap.h"
#include "game/Controls.h"
#include "game/Level.h"
#include "game/World.h"
#include "render/DirectionalLight.h"
#include "render/ShaderSet.h"
#include "scene/CelestialBody.h"
#include "scene/Player.h"
#include "scene/Ship.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <cmath>
#include <iostream>

GameStatus gGameStatus;
FrameHooks gFrameHooks;

namespace {

int32_t truncateDistance(float z) {
    const double d = -static_cast<double>(z);
    if (d >= 2147483647.0) return INT32_MAX;
    if (d <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(d);
}

}  // namespace

void drawScene() {
    for (GameObject* object : gWorld->objects_) object->draw(false);
    if (gSceneHandles.sunBody) gSceneHandles.sunBody->draw();
    drawOverlay();
}

void depthPass() {
    gEffects.shadowMap->beginDepthPass();
    CelestialBody* sun = gSceneHandles.sunBody;
    if (sun) sun->setVisible(false);
    for (GameObject* object : gWorld->objects_) object->drawWith(gShaderSet.simpleDepthMap);
    if (sun) sun->draw();
    drawOverlay();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, gAppSettings.windowWidth, gAppSettings.windowHeight);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (sun) sun->setVisible(true);
}

void updateScene(double deltaTime) {
    for (GameObject* object : gWorld->objects_) object->update(deltaTime);
    CelestialBody* sun = gSceneHandles.sunBody;
    Player* player = gSceneHandles.player;
    if (!sun || !player) return;
    sun->update(deltaTime);
    DirectionalLight* light = sun->getLight();
    const glm::vec3 p = player->getPosition();
    if (light) {
        light->target = p;
        light->aimAtTarget();
    }
    const float pz = p.z;
    const float sz = sun->getPosition().z;
    if (pz - sz < player->sunLead_) sun->translate(glm::vec3(0.0f, 0.0f, pz - sz - player->sunLead_));
}

bool checkGameOver() {
    Player* player = gSceneHandles.player;
    Ship* ship = gSceneHandles.ship;
    if (!player || !ship) return gGameStatus.gameOver;
    const glm::vec3 p = player->getPosition();
    const glm::vec3 q = ship->getPosition();
    const bool lost = p.y <= gLevelBounds.floorHeight || p.x > gLevelBounds.rightLimit ||
                      p.x < -gLevelBounds.leftLimit || vectorLength(q - p) <= 200.0f;
    if (lost && !gGameStatus.gameOver) {
        gGameStatus.gameOver = true;
        gGameStatus.achievedDistance = truncateDistance(p.z);
    }
    return gGameStatus.gameOver;
}

void renderFrame() {
    const RenderToggles& t = gRenderToggles;
    if (t.wireframe) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        drawScene();
        return;
    }
    depthPass();
    if (t.shadowMapVisible) {
        gEffects.shadowMap->drawDepthMap();
        return;
    }
    gEffects.shadowMap->prepareScenePass();
    if (t.bloomEnabled) {
        gEffects.bloom->beginScenePass();
        drawScene();
        gEffects.bloom->blurPass();
        gEffects.bloom->combinePass();
        if (t.postEffectMode == 1) {
            gEffects.motionBlur->drawPass();
        } else if (t.postEffectMode == 2) {
            gEffects.depthOfField->splitPass();
            gEffects.depthOfField->blurPass();
            gEffects.depthOfField->combinePass();
        }
    } else {
        drawScene();
    }
}

void reportGlError(unsigned int code, std::ostream& out, std::ostream& err) {
    if (code == GL_NO_ERROR) return;
    const char* text = "GL: Unknown error.";
    switch (code) {
        case GL_INVALID_ENUM: text = "GL: enum argument out of range."; break;
        case GL_INVALID_VALUE: text = "GL: Numeric argument out of range."; break;
        case GL_INVALID_OPERATION: text = "GL: Operation illegal in current state."; break;
        case GL_OUT_OF_MEMORY: text = "GL: Not enough memory left to execute command."; break;
        case GL_INVALID_FRAMEBUFFER_OPERATION: text = "GL: Framebuffer object is not complete."; break;
        default: break;
    }
    out << "GL ERROR DETECTED!!!" << std::endl;
    err << text << std::endl;
}

void runFrameLoop(GLFWwindow* window) {
    while (gGameStatus.running && !glfwWindowShouldClose(window)) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        advanceFrameTimer(gFrameTimer, glfwGetTime());
        glfwPollEvents();
        if (gFrameHooks.afterEvents) gFrameHooks.afterEvents(gFrameTimer.deltaTime);
        processInput(gFrameHooks.controls ? *gFrameHooks.controls : windowControlsIO());
        updateScene(gFrameTimer.deltaTime);
        if (gRenderToggles.blendingEnabled) {
            glEnable(GL_BLEND);
        } else {
            glDisable(GL_BLEND);
        }
        renderFrame();
        checkGameOver();
        glfwSwapBuffers(window);
        reportGlError(glGetError(), std::cout, std::cerr);
        if (gFrameHooks.afterFrame) gFrameHooks.afterFrame();
    }
}
