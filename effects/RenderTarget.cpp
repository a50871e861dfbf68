// Allocation of the effect targets and the uniform setters the passes share.
#include "effects/RenderTarget.h"

#include <iostream>

GLuint makeTexture(const TextureDesc& desc) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(desc.internalFormat), desc.width, desc.height, 0,
                 desc.format, desc.type, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(desc.filter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(desc.filter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(desc.wrap));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(desc.wrap));
    if (desc.useBorderColor) {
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
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
    } else if (colorCount > 1) {
        glDrawBuffers(colorCount, drawBuffers);
    }
    if (!desc.incompleteMessage.empty() &&
        glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        std::cout << desc.incompleteMessage << std::endl;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return framebuffer;
}

OpaquePass::OpaquePass() : blendWasOn_(glIsEnabled(GL_BLEND) == GL_TRUE) {
    if (blendWasOn_) {
        glDisable(GL_BLEND);
    }
}

OpaquePass::~OpaquePass() {
    if (blendWasOn_) {
        glEnable(GL_BLEND);
    }
}

void setUniformInt(GLuint program, const char* name, GLint value) {
    glUniform1i(glGetUniformLocation(program, name), value);
}

void setUniformFloat(GLuint program, const char* name, GLfloat value) {
    glUniform1f(glGetUniformLocation(program, name), value);
}

void setUniformMat4(GLuint program, const char* name, const GLfloat* columnMajor) {
    glUniformMatrix4fv(glGetUniformLocation(program, name), 1, GL_FALSE, columnMajor);
}
