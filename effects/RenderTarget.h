// Render-target textures and framebuffers of the effect passes, made from small descriptions whose
// defaults are what most targets share: RGB colour, linear filtering, edges clamped, no data.
// Only effect sources include this header, so it is the one effects header that pulls in GLEW.
#pragma once

#include <GL/glew.h>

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

// Blending off for the lifetime of the object, back on afterwards if it was on. The full-window
// passes write opaque colour, so blending would change nothing but cost a read of every target
// pixel.
class OpaquePass {
public:
    OpaquePass();
    ~OpaquePass();
    OpaquePass(const OpaquePass&) = delete;
    OpaquePass& operator=(const OpaquePass&) = delete;

private:
    bool blendWasOn_;
};

// Uniform setters that look the location up by name at every call; a missing name is ignored.
void setUniformInt(GLuint program, const char* name, GLint value);
void setUniformFloat(GLuint program, const char* name, GLfloat value);
void setUniformMat4(GLuint program, const char* name, const GLfloat* columnMajor);
