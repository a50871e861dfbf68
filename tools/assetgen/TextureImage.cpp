// PNG output of the procedural textures.
#include "tools/assetgen/TextureImage.h"

#include <FreeImage.h>
#include <algorithm>
#include <cmath>

namespace {

// Fills a square bitmap by asking a colour function for each texel, then saves it as PNG. toByte
// clamps before rounding, so 1.3 becomes 255 and 0.5 becomes 128 instead of wrapping. The bitmap
// belongs to writeTexture, which releases it whether or not saving worked.
BYTE toByte(float value) {
    return static_cast<BYTE>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

bool writeTexture(const std::string& path, int size, bool greyscale,
                  const std::function<glm::vec3(float u, float v)>& texel) {
    FIBITMAP* image = FreeImage_Allocate(size, size, greyscale ? 8 : 24);
    if (!image) return false;
    if (greyscale) {
        RGBQUAD* palette = FreeImage_GetPalette(image);
        for (int i = 0; i < 256; ++i) {
            // An identity palette, so the stored index is itself the grey level.
            palette[i].rgbRed = palette[i].rgbGreen = palette[i].rgbBlue = static_cast<BYTE>(i);
            palette[i].rgbReserved = 0;
        }
    }
    for (int y = 0; y < size; ++y) {
        BYTE* row = FreeImage_GetScanLine(image, y);
        for (int x = 0; x < size; ++x) {
            const glm::vec3 c = texel((x + 0.5f) / size, (y + 0.5f) / size);
            if (greyscale) {
                // Greyscale images take the first component alone.
                row[x] = toByte(c.x);
            } else {
                // The FI_RGBA offsets follow FreeImage's channel order on the platform.
                row[x * 3 + FI_RGBA_RED] = toByte(c.x);
                row[x * 3 + FI_RGBA_GREEN] = toByte(c.y);
                row[x * 3 + FI_RGBA_BLUE] = toByte(c.z);
            }
        }
    }
    const bool saved = FreeImage_Save(FIF_PNG, image, path.c_str(), PNG_Z_BEST_COMPRESSION) != 0;
    FreeImage_Unload(image);
    return saved;
}
