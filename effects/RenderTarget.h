// Render-target textures and framebuffers of the effect passes, made from small descriptions whose
// defaults are what most targets share: RGB colour, linear filtering, edges clamped, no data.
// Only effect sources include this header, so it is the one effects header that pulls in GLEW.
#pragma once

#include <GL/glew.h>

#include <initializer_list>
#include <string>

struct TextureDesc {
    int width = 0;
    int height = 0;
    GLenum internalFormat = GL_RGB;
    GLenum format = GL_RGB;
    GLenum type = GL_FLOAT;
    GLenum filter = GL_LINEAR;          // minification and magnification
    GLenum wrap = GL_CLAMP_TO_EDGE;     // s and t
    bool useBorderColor = false;        // with GL_CLAMP_TO_BORDER
    float borderColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

struct FramebufferDesc {
    GLuint colorTextures[2] = {0, 0};   // attached as GL_COLOR_ATTACHMENT0 + i; the first 0 ends the list
    GLuint depthTexture = 0;            // GL_DEPTH_ATTACHMENT when not 0
    std::string incompleteMessage;      // printed when not complete; empty: completeness not checked
};

// A new GL_TEXTURE_2D with level 0 allocated; it stays bound on the active texture unit.
GLuint makeTexture(const TextureDesc& desc);

// A new framebuffer with the given attachments, drawing into every colour attachment (or into
// none when there is none). The default framebuffer is bound again when it returns.
GLuint makeFramebuffer(const FramebufferDesc& desc);

// How many of the targets made so far could not be allocated: a texture whose level 0 did not get
// the size asked for, or a framebuffer that is not complete. Start-up compares it before and after.
int renderTargetFailures();

// Blending and depth testing off for the lifetime of the object, each back on afterwards if it
// was on. The full-window passes write opaque colour over every pixel of their target, so
// blending would only add a read of every pixel, and the depth test (on the window's multisampled
// depth buffer, cleared before the pass) a read and a write of every sample, for the same picture.
class FullWindowPass {
public:
    FullWindowPass();
    ~FullWindowPass();
    FullWindowPass(const FullWindowPass&) = delete;
    FullWindowPass& operator=(const FullWindowPass&) = delete;

private:
    bool blendWasOn_;
    bool depthTestWasOn_;
};

// Unfiltered reads on the given texture units for the lifetime of the object: a sampler object
// with nearest filters and clamped edges is bound to each unit, and unbound afterwards. The
// textures keep their own linear filters. The passes read their window-sized sources at texel
// centres, where both filters give the texel itself; software GL reads it far faster unfiltered.
class NearestSampling {
public:
    explicit NearestSampling(std::initializer_list<GLuint> units);
    ~NearestSampling();
    NearestSampling(const NearestSampling&) = delete;
    NearestSampling& operator=(const NearestSampling&) = delete;

private:
    GLuint units_[8] = {};
    int count_ = 0;
};

// Uniform setters that look the location up by name at every call; a missing name is ignored.
void setUniformInt(GLuint program, const char* name, GLint value);
void setUniformFloat(GLuint program, const char* name, GLfloat value);
void setUniformMat4(GLuint program, const char* name, const GLfloat* columnMajor);
