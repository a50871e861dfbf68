// The sun's shadow map: a 2048 x 2048 depth texture rendered from the sun with an orthographic
// projection as wide and high in world units as the window is in pixels, handed to the lit scene
// program on texture unit 10. Lookups outside the texture read the far-plane border (unshadowed).
#pragma once

#include <glm/mat4x4.hpp>

#include "effects/ScreenQuad.h"

class Shader;
struct DirectionalLight;

class ShadowMap {
public:
    ShadowMap();  // needs gAppSettings and a loaded gShaderSet

    // Light matrices, "toLightSpaceMatrix" on the depth program, the shadow viewport, the depth
    // framebuffer bound and cleared. The caller then draws the scene with the depth program.
    void beginDepthPass();
    // "shadowMap" = 10 and "toLightSpaceMatrix" on the scene program; depth texture on unit 10,
    // which stays the active unit.
    void prepareScenePass();
    // The depth texture as grey levels over the bound framebuffer.
    void drawDepthMap();
    // Deletes the texture, framebuffer and quad once, and only when set-up completed.
    void release();

    bool initialized_ = false;
    int shadowWidth_ = 2048;
    int shadowHeight_ = 2048;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
    unsigned int depthMapFBO_ = 0;
    unsigned int depthMap_ = 0;
    Shader* depthShader_ = nullptr;
    Shader* displayShader_ = nullptr;
    Shader* sceneShader_ = nullptr;
    float nearPlane_ = 0.1f;
    float farPlane_ = 1000.0f;
    glm::mat4 lightProjection_{1.0f};
    glm::mat4 lightView_{1.0f};
    glm::mat4 lightSpaceMatrix_{1.0f};
    DirectionalLight* light_ = nullptr;
    ScreenQuad quad_;
};
