// The bloom targets and passes. The blur program's sampler is never set and reads unit 0, so
// the blur binds its sources there; the combine pass uses units 0 and 1. Each pass draws opaque
// colour over its whole target, so no target is cleared before it is drawn over.
#include "effects/Bloom.h"

#include <iostream>
#include <string>

#include "core/AppSettings.h"
#include "core/RenderToggles.h"
#include "effects/RenderTarget.h"
#include "render/Shader.h"
#include "render/ShaderSet.h"

// Builds the scene target first and goes on only if that raised no failure. On the early return
// initialized_ stays false and quad_ is not built, so release() then does nothing.
Bloom::Bloom()
    : width_(gAppSettings.windowWidth),
      height_(gAppSettings.windowHeight),
      sceneShader_(gShaderSet.phongShadowBloom),
      blurShader_(gShaderSet.gaussBlurBloom),
      combineShader_(gShaderSet.bloomCombine) {
    // Compared as a difference, so failures counted before this constructor do not stop it.
    const int failuresBefore = renderTargetFailures();
    TextureDesc hdrDesc;
    hdrDesc.width = width_;
    hdrDesc.height = height_;
    hdrDesc.internalFormat = GL_RGB16F;
    // Copied from hdrDesc for the size: the depth and both colour textures belong to one
    // framebuffer and cover the same pixels.
    TextureDesc depthDesc = hdrDesc;
    depthDesc.internalFormat = GL_DEPTH_COMPONENT16;
    depthDesc.format = GL_DEPTH_COMPONENT;
    TextureDesc frameDesc = hdrDesc;
    frameDesc.internalFormat = GL_RGB;

    FramebufferDesc hdrTarget;
    for (int i = 0; i < 2; ++i) {
        colorBuffersHdr_[i] = makeTexture(hdrDesc);
        hdrTarget.colorTextures[i] = colorBuffersHdr_[i];
    }
    // A texture and not a renderbuffer, because DepthOfField samples this depth later.
    depthBufferHdr_ = makeTexture(depthDesc);
    hdrTarget.depthTexture = depthBufferHdr_;
    hdrTarget.incompleteMessage = "Framebuffer FBOhdr_ NOT complete!";
    FBOhdr_ = makeFramebuffer(hdrTarget);
    // Without the scene target the start-up ends; the other targets would only ask for more of
    // the memory that was missing (at a window size near the limits, gigabytes). What was made
    // is given back, so the object holds nothing.
    if (renderTargetFailures() != failuresBefore) {
        // Names that are still 0 are silently ignored by the glDelete calls, so a half-made target
        // needs no case of its own.
        glDeleteFramebuffers(1, &FBOhdr_);
        glDeleteTextures(2, colorBuffersHdr_);
        glDeleteTextures(1, &depthBufferHdr_);
        FBOhdr_ = 0;
        colorBuffersHdr_[0] = colorBuffersHdr_[1] = depthBufferHdr_ = 0;
        return;
    }

    for (int i = 0; i < 2; ++i) {
        colorBuffersOutput_[i] = makeTexture(hdrDesc);
        FramebufferDesc outputTarget;
        outputTarget.colorTextures[0] = colorBuffersOutput_[i];
        FBOoutput_[i] = makeFramebuffer(outputTarget);
    }

    for (int i = 0; i < amountOfFrames_; ++i) {
        colorBuffersFrames_[i] = makeTexture(frameDesc);
        FramebufferDesc frameTarget;
        frameTarget.colorTextures[0] = colorBuffersFrames_[i];
        frameTarget.incompleteMessage = "Framebuffer FBOoutput_[" + std::to_string(i) + "] NOT complete!";
        FBOframes_[i] = makeFramebuffer(frameTarget);
    }

    colorBufferCombined_ = makeTexture(frameDesc);
    FramebufferDesc combinedTarget;
    combinedTarget.colorTextures[0] = colorBufferCombined_;
    FBOcombined_ = makeFramebuffer(combinedTarget);

    // Set only once every target above has been requested; from here on release() has something to
    // delete.
    initialized_ = true;
    quad_.build();
}

// Leaves the HDR target bound, so the scene's draws that follow land in it until something binds
// another framebuffer.
void Bloom::beginScenePass() {
    glUseProgram(sceneShader_->program);
    glBindFramebuffer(GL_FRAMEBUFFER, FBOhdr_);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Needs the bright parts the scene pass left in colorBuffersHdr_[1]. horizontal_ keeps its last
// value after the loop, and combinePass uses it to find the result.
void Bloom::blurPass() {
    const FullWindowPass fullWindow;
    // The number is the texture unit the blur reads; it has to change together with the
    // glActiveTexture below.
    const NearestSampling unfiltered{0};
    horizontal_ = true;
    firstIteration_ = true;
    const GLuint program = blurShader_->program;
    glUseProgram(program);
    glActiveTexture(GL_TEXTURE0);
    for (int pass = 0; pass < blurPasses_; ++pass) {
        glBindFramebuffer(GL_FRAMEBUFFER, FBOoutput_[horizontal_ ? 1 : 0]);
        setUniformInt(program, "isHorizontalPass", horizontal_ ? 1 : 0);
        // The source is never the texture being drawn into, which OpenGL leaves undefined. Pass 0
        // reads colorBuffersHdr_[1] and writes output 1, pass 1 reads output 1 and writes output
        // 0, and so on; pass 9 writes output 0 and flips horizontal_ back to true.
        const GLuint source = firstIteration_ ? colorBuffersHdr_[1] : colorBuffersOutput_[horizontal_ ? 0 : 1];
        glBindTexture(GL_TEXTURE_2D, source);
        quad_.draw();
        horizontal_ = !horizontal_;
        firstIteration_ = false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Runs after blurPass. In mode 2 its image is what DepthOfField splits next, in mode 1 it fills
// one ring slot a call, and with another mode it goes straight to the window.
void Bloom::combinePass() {
    const FullWindowPass fullWindow;
    const NearestSampling unfiltered{0, 1};
    const int postEffectMode = gRenderToggles.postEffectMode;
    const bool bloomEnabled = gRenderToggles.bloomEnabled;
    const GLuint program = combineShader_->program;
    // Framebuffer 0 is the window's own, kept for any mode other than 1 and 2.
    GLuint target = 0;
    if (postEffectMode == 1) {
        // The wrap happens before the write, not after it: once slot 4 is written currentFrame_
        // rests at 5 until the next call in this mode. The newest slot is therefore currentFrame_
        // - 1, and currentFrame_ itself may be one past the end.
        if (currentFrame_ == amountOfFrames_) {
            currentFrame_ = 0;
        }
        target = FBOframes_[currentFrame_];
        ++currentFrame_;
    } else if (postEffectMode == 2) {
        target = FBOcombined_;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glUseProgram(program);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, colorBuffersHdr_[0]);
    setUniformInt(program, "renderedSceneTexture", 0);
    glActiveTexture(GL_TEXTURE1);
    // Picks the target the last blur pass wrote: 0 after an even number of passes, 1 after an odd
    // number. It is bound even with bloom off, when only the uniform below tells the shader so.
    glBindTexture(GL_TEXTURE_2D, colorBuffersOutput_[horizontal_ ? 0 : 1]);
    setUniformInt(program, "bloomBluredTexture", 1);
    setUniformInt(program, "isEnabledBloom", bloomEnabled ? 1 : 0);
    setUniformFloat(program, "exposure", exposure_);
    setUniformFloat(program, "gamma", gamma_);
    quad_.draw();
    if (target != 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glUseProgram(0);
}

// Needs the OpenGL context still current. The names are not zeroed, so initialized_ alone keeps a
// second call from deleting them again.
void Bloom::release() {
    if (!initialized_) {
        return;
    }
    std::cout << "Bloom destuctor was called" << std::endl;
    glDeleteTextures(2, colorBuffersHdr_);
    glDeleteTextures(1, &depthBufferHdr_);
    glDeleteTextures(2, colorBuffersOutput_);
    // The literal 5 here and for the framebuffers below must match the array sizes and
    // amountOfFrames_.
    glDeleteTextures(5, colorBuffersFrames_);
    glDeleteTextures(1, &colorBufferCombined_);
    quad_.release();
    glDeleteFramebuffers(1, &FBOhdr_);
    glDeleteFramebuffers(2, FBOoutput_);
    glDeleteFramebuffers(5, FBOframes_);
    glDeleteFramebuffers(1, &FBOcombined_);
    initialized_ = false;
}
