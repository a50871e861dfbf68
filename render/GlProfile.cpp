// Desktop GL 3.3 core against WebGL2 (OpenGL ES 3.0), chosen at compile time. Each desktop branch
// is the call the game always made; each browser branch its closest ES equivalent.
#include "render/GlProfile.h"

#include <GL/glew.h>

#include <utility>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// WebGL has no glPolygonMode; chromium offers it as the WEBGL_polygon_mode extension.
EM_JS(int, webglPolygonMode, (int wireframe), {
    var extension = GLctx.getExtension('WEBGL_polygon_mode');
    if (!extension) return 0;
    extension.polygonModeWEBGL(GLctx.FRONT_AND_BACK, wireframe ? extension.LINE_WEBGL : extension.FILL_WEBGL);
    return 1;
});
// Only asks whether the extension exists and leaves the mode alone, so polygonModeAvailable can be
// called without changing how polygons are drawn.
EM_JS(int, webglPolygonModeAvailable, (), { return GLctx.getExtension('WEBGL_polygon_mode') ? 1 : 0; });
#endif

std::string shaderSourceForContext(const std::string& source) {
#ifdef __EMSCRIPTEN__
    return rewriteShaderForGles(source);
#else
    return source;
#endif
}

std::string rewriteShaderForGles(const std::string& source) {
    static const char kHeader[] =
        "#version 300 es\n"
        "precision highp float;\n"
        "precision highp int;\n"
        "precision highp sampler2D;\n";
    static const std::string kDesktopVersion = "#version 330 core";
    std::string body = source;
    const std::string::size_type at = body.find(kDesktopVersion);
    // A second version directive after the header's own would not compile. Only this exact
    // spelling is matched; a source without it just gets the header.
    if (at != std::string::npos) body.erase(at, kDesktopVersion.size());
    return kHeader + body;
}

TargetFormat targetFormatForContext(const TargetFormat& desktop) {
#ifdef __EMSCRIPTEN__
    switch (desktop.internalFormat) {
    case GL_RGB16F:
    case GL_RGBA16F:
        // Three-channel float targets gain an alpha channel: {GL_RGB16F, GL_RGB, GL_FLOAT} becomes
        // {GL_RGBA16F, GL_RGBA, GL_FLOAT}. Pixel data passed with the returned format needs four
        // components per texel.
        return {GL_RGBA16F, GL_RGBA, GL_FLOAT};
    case GL_RGB:
    case GL_RGBA:
        return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
    case GL_DEPTH_COMPONENT:
    case GL_DEPTH_COMPONENT24:
        return {GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT};
    case GL_DEPTH_COMPONENT16:
        return {GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT};
    default:
        return desktop;
    }
#else
    return desktop;
#endif
}

unsigned int targetFilterForContext(unsigned int desktopInternalFormat, unsigned int desktopFilter) {
#ifdef __EMSCRIPTEN__
    switch (desktopInternalFormat) {
    case GL_DEPTH_COMPONENT:
    case GL_DEPTH_COMPONENT16:
    case GL_DEPTH_COMPONENT24:
    case GL_DEPTH_COMPONENT32F:
        return GL_NEAREST;
    default:
        break;
    }
#else
    (void)desktopInternalFormat;
#endif
    return desktopFilter;
}

unsigned int targetWrapForContext(unsigned int desktopWrap) {
#ifdef __EMSCRIPTEN__
    if (desktopWrap == GL_CLAMP_TO_BORDER) return GL_CLAMP_TO_EDGE;
#endif
    return desktopWrap;
}

bool borderColorAvailable() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return true;
#endif
}

bool levelAllocated(int width) {
#ifdef __EMSCRIPTEN__
    // ES cannot report a level's size: a failed allocation leaves an error instead.
    (void)width;
    // glGetError also returns errors recorded earlier, so the answer is about this upload only
    // when none was pending before it. Reading the error clears it.
    return glGetError() == GL_NO_ERROR;
#else
    GLint allocatedWidth = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &allocatedWidth);
    return allocatedWidth == width;
#endif
}

void drawIntoNoColorBuffer() {
#ifdef __EMSCRIPTEN__
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
#else
    glDrawBuffer(GL_NONE);
#endif
    glReadBuffer(GL_NONE);
}

void uploadBgraTexture(const unsigned char* bgraPixels, int width, int height) {
#ifdef __EMSCRIPTEN__
    // The cast comes first so that the byte count is computed in size_t, not int. The swap works
    // on a copy because the caller's pixels are const: bytes 10, 20, 30, 255 go up as 30, 20, 10,
    // 255.
    std::vector<unsigned char> rgba(bgraPixels, bgraPixels + static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) std::swap(rgba[i], rgba[i + 2]);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
#else
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, bgraPixels);
#endif
}

// Rows are one byte per texel, so the unpack alignment must be 1 unless the width is a multiple of
// 4: at alignment 4 a 5-texel row would be read as 8 bytes. TextShader::loadGlyphs sets it before
// its uploads.
void uploadRedTexture(const unsigned char* pixels, int width, int height) {
#ifdef __EMSCRIPTEN__
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
#else
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RED, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
#endif
}

bool setPolygonMode(bool wireframe) {
#ifdef __EMSCRIPTEN__
    return webglPolygonMode(wireframe ? 1 : 0) != 0;
#else
    glPolygonMode(GL_FRONT_AND_BACK, wireframe ? GL_LINE : GL_FILL);
    return true;
#endif
}

bool polygonModeAvailable() {
#ifdef __EMSCRIPTEN__
    return webglPolygonModeAvailable() != 0;
#else
    return true;
#endif
}

void enableMultisampling() {
#ifndef __EMSCRIPTEN__
    glEnable(GL_MULTISAMPLE);
#endif
}
