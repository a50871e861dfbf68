// Integer-hash noise shared by the textures and the canyon geometry.
#include "tools/assetgen/Noise.h"

#include <cmath>

namespace {

// Turns whole-number lattice positions and a seed into repeatable values and blends them into
// tileable noise. hashInts mixes the bits and hashUnit scales them to a fraction; valueNoise
// interpolates four of these, fractalNoise stacks octaves of that, and cellDistance scatters one
// point per cell. Tiling comes from wrapping lattice positions before they are hashed: wrap(-1, 4)
// is 3, where % alone gives -1.
int wrap(int value, int period) {
    const int r = value % period;
    return r < 0 ? r + period : r;
}

// Slope and curvature are zero at both ends, so neighbouring cells join without a crease.
float smooth(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

}  // namespace

uint32_t hashInts(int32_t x, int32_t y, uint32_t seed) {
    uint32_t h = seed * 0x9E3779B9u;
    h ^= static_cast<uint32_t>(x) * 0x85EBCA6Bu;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<uint32_t>(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

float hashUnit(int32_t x, int32_t y, uint32_t seed) {
    // The 24 bits kept fit a float exactly, so the largest result stays below 1.
    return static_cast<float>(hashInts(x, y, seed) >> 8) / 16777216.0f;
}

float valueNoise(float x, float y, int periodX, int periodY, uint32_t seed) {
    const float fx = std::floor(x), fy = std::floor(y);
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    const float tx = smooth(x - fx), ty = smooth(y - fy);
    // With period 4, x = 3.5 blends column 3 with column 0.
    const int xa = wrap(x0, periodX), xb = wrap(x0 + 1, periodX);
    const int ya = wrap(y0, periodY), yb = wrap(y0 + 1, periodY);
    const float a = hashUnit(xa, ya, seed), b = hashUnit(xb, ya, seed);
    const float c = hashUnit(xa, yb, seed), d = hashUnit(xb, yb, seed);
    const float bottom = a + (b - a) * tx, top = c + (d - c) * tx;
    return bottom + (top - bottom) * ty;
}

float fractalNoise(float x, float y, int periodX, int periodY, int octaves, uint32_t seed) {
    float sum = 0.0f, weight = 0.5f, total = 0.0f;
    for (int o = 0; o < octaves; ++o) {
        // Each octave has its own seed, so the layers do not repeat one lattice.
        sum += weight * valueNoise(x, y, periodX, periodY, seed + 7919u * o);
        total += weight;
        x *= 2.0f;
        y *= 2.0f;
        // Periods double with the coordinates to keep the original tile size.
        periodX *= 2;
        periodY *= 2;
        weight *= 0.5f;
    }
    return sum / total;
}

float cellDistance(float x, float y, int periodX, int periodY, uint32_t seed, float* cellValue) {
    const int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
    float best = 1e9f;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int gx = wrap(cx + dx, periodX), gy = wrap(cy + dy, periodY);
            // The hash uses the wrapped cell but the position the unwrapped one, so distances stay
            // correct across the tile edge.
            const float px = cx + dx + hashUnit(gx, gy, seed);
            const float py = cy + dy + hashUnit(gx, gy, seed + 1u);
            const float d = std::hypot(px - x, py - y);
            if (d < best) {
                best = d;
                if (cellValue) *cellValue = hashUnit(gx, gy, seed + 2u);
            }
        }
    }
    return best;
}
