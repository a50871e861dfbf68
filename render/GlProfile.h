// The one place where the GL of the desktop builds (3.3 core on Linux and Windows) and the GL of
// the browser (WebGL2, which is OpenGL ES 3.0) differ. The desktop builds get exactly the calls
// and formats they always used; the web build gets the ES equivalent of each. Everything here is
// decided at compile time, except the wireframe extension, which a browser may lack.
#pragma once

#include <string>

// The shader source as the context's GLSL wants it: unchanged on the desktop, rewritten for
// GLSL ES (rewriteShaderForGles) in the browser.
std::string shaderSourceForContext(const std::string& source);

// The "#version 330 core" line dropped and "#version 300 es" with default precisions put first
// (ES wants the version on the very first line and a float precision in fragment shaders).
std::string rewriteShaderForGles(const std::string& source);

// A render target's texture format. The desktop asks for unsized and RGB formats with float data;
// ES wants sized formats, RGB16F cannot be drawn into there (RGBA16F can, with float targets),
// and a depth texture takes integer data.
struct TargetFormat {
    unsigned int internalFormat = 0;
    unsigned int format = 0;
    unsigned int type = 0;
};
TargetFormat targetFormatForContext(const TargetFormat& desktop);

// The filter a target gets. ES cannot filter a depth texture linearly (one that asks for it reads
// as zero), so depth targets are read unfiltered there; the passes read them at texel centres,
// where both filters give the texel itself.
unsigned int targetFilterForContext(unsigned int desktopInternalFormat, unsigned int desktopFilter);

// The wrap mode a target gets: ES has no border clamp, so edges are clamped there instead.
unsigned int targetWrapForContext(unsigned int desktopWrap);
bool borderColorAvailable();

// After the level-0 upload of a texture of that width on the bound unit: whether it was allocated.
bool levelAllocated(int width);

// The bound framebuffer draws into no colour buffer and reads none (a depth-only target).
void drawIntoNoColorBuffer();

// Uploads level 0 of the bound texture from BGRA bytes (ES has no BGRA uploads: swapped there).
void uploadBgraTexture(const unsigned char* bgraPixels, int width, int height);

// Level 0 of the bound texture from one byte per texel, sampled as red (a glyph).
void uploadRedTexture(const unsigned char* pixels, int width, int height);

// Wireframe or filled polygons; false (and nothing changed) where the context cannot draw lines
// in place of polygons (a browser without WEBGL_polygon_mode).
bool setPolygonMode(bool wireframe);
bool polygonModeAvailable();

// Multisampled drawing on; in the browser it is the context's antialias attribute instead.
void enableMultisampling();
