// Motion blur by frame accumulation: the screen shows the mean of the five ring frames that the
// bloom combine pass writes, ring slot i always bound on unit i as "frame" i, whatever its age.
#pragma once

#include "effects/ScreenQuad.h"

class Bloom;
class Shader;

class MotionBlur {
public:
    explicit MotionBlur(Bloom* bloom);  // needs a loaded gShaderSet

    // Draws onto the bound framebuffer without clearing it.
    void drawPass();

    Bloom* bloom_ = nullptr;
    Shader* motionBlurShader_ = nullptr;
    ScreenQuad quad_;
};
