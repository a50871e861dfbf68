// Image textures for models, decoded with FreeImage. A file whose type cannot be recognised, or
// that is recognised but cannot be decoded, ends the process with "could not find/read image: ".
#pragma once

#include <string>

// A new texture from directory + "/" + fileName, with mipmaps and the load-time filters.
unsigned int textureFromFile(const char* fileName, const std::string& directory);

// A new GL_RGBA texture from 32-bit blue-green-red-alpha pixels, rows as given (no flip);
// minifies with GL_NEAREST_MIPMAP_NEAREST, magnifies with GL_LINEAR, repeats in s and t.
unsigned int createTexture2D(const unsigned char* bgraPixels, int width, int height);
