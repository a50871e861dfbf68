// Allocation of the effect targets, the pass state and the uniform setters the passes share.
// The nearest sampler is made once per context and never deleted; it is checked before each use,
// so a context made later gets its own.
#include "effects/RenderTarget.h"

#include "render/GlProfile.h"

#include <iostream>

namespace {

// Turns descriptions into GL textures and framebuffers and adds each failure to one running count,
// which callers compare before and after a batch. The two guard classes change GL state in their
// constructors and undo it in their destructors, so they have to be named locals that outlive the
// draw. The uniform setters write to the program in use, so glUseProgram must come before them.
int failedTargets = 0;

GLuint nearestSampler() {
    static GLuint sampler = 0;
    // A name kept from an earlier context is not a sampler in a new one, so it is replaced here.
    if (sampler == 0 || glIsSampler(sampler) != GL_TRUE) {
        glGenSamplers(1, &sampler);
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    return sampler;
}

}  // namespace

GLuint makeTexture(const TextureDesc& desc) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const TargetFormat format = targetFormatForContext({desc.internalFormat, desc.format, desc.type});
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format.internalFormat), desc.width, desc.height, 0,
                 format.format, format.type, nullptr);
    // Asked while the new texture is still bound. A failure is only counted: the texture name is
    // returned all the same.
    if (!levelAllocated(desc.width)) {
        ++failedTargets;
    }
    const GLint filter = static_cast<GLint>(targetFilterForContext(desc.internalFormat, desc.filter));
    const GLint wrap = static_cast<GLint>(targetWrapForContext(desc.wrap));
    // The default minification filter expects mipmaps; with level 0 alone the texture would be
    // incomplete and could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (desc.useBorderColor && borderColorAvailable()) {
        glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, desc.borderColor);
    }
    return texture;
}

GLuint makeFramebuffer(const FramebufferDesc& desc) {
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    GLenum drawBuffers[2] = {GL_NONE, GL_NONE};
    GLsizei colorCount = 0;
    // Attachments are packed from index 0: {5, 0} gives one, while {0, 5} gives none because the
    // loop ends at the first 0.
    for (GLuint texture : desc.colorTextures) {
        if (texture == 0) {
            break;
        }
        drawBuffers[colorCount] = GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(colorCount);
        glFramebufferTexture2D(GL_FRAMEBUFFER, drawBuffers[colorCount], GL_TEXTURE_2D, texture, 0);
        ++colorCount;
    }
    if (desc.depthTexture != 0) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, desc.depthTexture, 0);
    }
    // A framebuffer draws into attachment 0 alone unless told otherwise.
    if (colorCount == 0) {
        drawIntoNoColorBuffer();
    } else if (colorCount > 1) {
        glDrawBuffers(colorCount, drawBuffers);
    }
    // An incomplete framebuffer is counted with or without a message; the message decides only
    // whether something is printed.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        ++failedTargets;
        if (!desc.incompleteMessage.empty()) {
            std::cout << desc.incompleteMessage << std::endl;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return framebuffer;
}

int renderTargetFailures() { return failedTargets; }

FullWindowPass::FullWindowPass()
    : blendWasOn_(glIsEnabled(GL_BLEND) == GL_TRUE), depthTestWasOn_(glIsEnabled(GL_DEPTH_TEST) == GL_TRUE) {
    // Only state found on is switched off and later restored, so a nested guard finds both off and
    // leaves the restoring to the outer one.
    if (blendWasOn_) {
        glDisable(GL_BLEND);
    }
    if (depthTestWasOn_) {
        glDisable(GL_DEPTH_TEST);
    }
}

FullWindowPass::~FullWindowPass() {
    if (blendWasOn_) {
        glEnable(GL_BLEND);
    }
    if (depthTestWasOn_) {
        glEnable(GL_DEPTH_TEST);
    }
}

NearestSampling::NearestSampling(std::initializer_list<GLuint> units) {
    const GLuint sampler = nearestSampler();
    for (GLuint unit : units) {
        // units_ has room for eight; further units in the list are ignored.
        if (count_ == static_cast<int>(sizeof(units_) / sizeof(units_[0]))) {
            break;
        }
        units_[count_++] = unit;
        // A bound sampler object overrides the filter and wrap settings of whichever texture is on
        // that unit.
        glBindSampler(unit, sampler);
    }
}

NearestSampling::~NearestSampling() {
    for (int i = 0; i < count_; ++i) {
        glBindSampler(units_[i], 0);
    }
}

void setUniformInt(GLuint program, const char* name, GLint value) {
    glUniform1i(glGetUniformLocation(program, name), value);
}

void setUniformFloat(GLuint program, const char* name, GLfloat value) {
    glUniform1f(glGetUniformLocation(program, name), value);
}

void setUniformMat4(GLuint program, const char* name, const GLfloat* columnMajor) {
    // GL_FALSE means no transposing: the values must already be column by column, as glm stores
    // them.
    glUniformMatrix4fv(glGetUniformLocation(program, name), 1, GL_FALSE, columnMajor);
}
