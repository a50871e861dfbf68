// Depth of field after the bloom combine: the combined image is split by its depth into a
// near, sharp image and an image to blur, the second is blurred in ten passes on texture unit 20,
// and both are drawn together onto the screen by a weight the combine works out from the depth
// (bound on unit 21 once, at construction). Reads the bloom object's combined image and HDR
// depth; owns its own targets and is never released.
#pragma once

#include "effects/ScreenQuad.h"

class Bloom;
class Shader;

class DepthOfField {
public:
    explicit DepthOfField(Bloom* bloom);  // needs a loaded gShaderSet

    void splitPass();
    // Ten blur passes; the result lies in colorBuffersBlur_[0]. The last target stays bound.
    void blurPass();
    // Draws the final image over the whole default framebuffer.
    void combinePass();

    Shader* splitShader_ = nullptr;
    Shader* blurShader_ = nullptr;
    Bloom* bloom_ = nullptr;
    unsigned int FBOdof_ = 0;
    unsigned int colorBuffersDof_[2] = {0, 0};
    unsigned int FBOblur_[2] = {0, 0};
    unsigned int colorBuffersBlur_[2] = {0, 0};
    bool horizontal_ = true;
    bool firstIteration_ = true;
    int blurPasses_ = 0;
    Shader* combineShader_ = nullptr;
    ScreenQuad quad_;
    unsigned int sceneTexture_ = 0;
    unsigned int depthTexture_ = 0;
    float nearPlane_ = 0.0f;
    float farPlane_ = 0.0f;
};
