// A square RGB image filled by a per-texel function and saved as PNG through FreeImage.
// Texel (x, y) covers texture coordinates (x / size, y / size); y = 0 is the bottom row,
// which is how both FreeImage stores rows and how the game samples them.
#pragma once

#include <functional>
#include <glm/vec3.hpp>
#include <string>

// Fills a size x size image from the function of the texel centre's (u, v) in [0, 1) and saves
// it; colours are clamped to [0, 1]. Greyscale images are saved with 8 bits per pixel.
bool writeTexture(const std::string& path, int size, bool greyscale,
                  const std::function<glm::vec3(float u, float v)>& texel);
