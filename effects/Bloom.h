// Bloom and HDR: the lit scene goes into two 16-bit float targets (image and bright parts), the
// bright parts are blurred in ten alternating passes between two ping-pong targets, and the
// combine pass tone-maps image plus blur to the screen, to the next slot of the five-frame ring
// (motion blur) or to the combined target (depth of field). Owns every post-effect target.
#pragma once

#include "effects/ScreenQuad.h"

class Shader;

class Bloom {
public:
    Bloom();  // needs gAppSettings and a loaded gShaderSet

    // Scene program selected, HDR target bound and cleared with opaque black, which stays the
    // clear colour for every later clear.
    void beginScenePass();
    // Ten blur passes; the result lies in colorBuffersOutput_[horizontal_ ? 0 : 1].
    void blurPass();
    // The combine pass, routed by gRenderToggles.postEffectMode.
    void combinePass();
    // Prints "Bloom destuctor was called" and deletes every object once (only when set up).
    void release();

    bool initialized_ = false;
    int width_ = 0;
    int height_ = 0;
    int blurPasses_ = 10;
    float nearPlane_ = 0.1f;
    float farPlane_ = 1000.0f;
    Shader* sceneShader_ = nullptr;
    Shader* blurShader_ = nullptr;
    Shader* combineShader_ = nullptr;
    unsigned int FBOhdr_ = 0;
    unsigned int colorBuffersHdr_[2] = {0, 0};
    unsigned int depthBufferHdr_ = 0;
    unsigned int FBOoutput_[2] = {0, 0};
    unsigned int colorBuffersOutput_[2] = {0, 0};
    ScreenQuad quad_;
    unsigned int colorBuffersFrames_[5] = {0, 0, 0, 0, 0};
    unsigned int FBOframes_[5] = {0, 0, 0, 0, 0};
    int amountOfFrames_ = 5;
    int currentFrame_ = 0;  // next ring slot to write; kept while another mode is selected
    unsigned int FBOcombined_ = 0;
    unsigned int colorBufferCombined_ = 0;
    bool horizontal_ = true;
    bool firstIteration_ = true;
    float exposure_ = 0.2f;
    float gamma_ = 0.6f;
};
