// Procedural texel functions of the game's images. Every pattern is built from tileable noise
// with whole-number periods, and every seed is fixed, so the images repeat without seams and are
// the same on every run.
#include "tools/assetgen/Textures.h"

#include "tools/assetgen/Noise.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

namespace {

// Computes the colour of each game surface at a point (u, v). A function starts from a base tone,
// multiplies in noise, and then paints details over it, so where layers overlap the later
// assignment wins. Diffuse and specular functions of one surface share helpers or repeat the same
// thresholds and seeds, which keeps shine and colour aligned; a change to one usually needs the
// same change in the other. In the noise calls the factor on a coordinate equals the period passed
// with it, which is what closes the seams.
const float kTwoPi = 6.28318530718f;

float fract(float x) { return x - std::floor(x); }

// Needs a < b; the result is 0 below a and 1 above b.
float smoothstep(float a, float b, float x) {
    const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

glm::vec3 grey(float g) { return glm::vec3(g); }

// Sandstone layers: a tone per band with a soft gradient inside it, bands warped by noise so
// they wave and pinch, and a few thin pale or dark seams.
glm::vec3 strataTone(float u, float v) {
    static const glm::vec3 tones[6] = {{0.78f, 0.56f, 0.40f}, {0.72f, 0.44f, 0.30f}, {0.64f, 0.38f, 0.26f},
                                       {0.82f, 0.64f, 0.48f}, {0.70f, 0.50f, 0.36f}, {0.76f, 0.50f, 0.34f}};
    const int bands = 7;
    const float warp = (fractalNoise(u * 4, v * 4, 4, 4, 3, 11u) - 0.5f) * 0.10f;
    // The warp shifts a layer by at most 0.05 of the image, and the sine makes two whole waves
    // across u, so both sides still meet.
    const float b = (v + warp + 0.01f * std::sin(kTwoPi * 2 * u)) * bands;
    const int index = static_cast<int>(std::floor(b));
    // The warp can push b below 0 near the bottom edge; band -1 then becomes 6, and band 7 at the
    // top becomes 0, so the layers tile vertically.
    const int here = ((index % bands) + bands) % bands;
    const int next = (here + 1) % bands;
    const glm::vec3 a = tones[hashInts(here, 0, 21u) % 6];
    const glm::vec3 c = tones[hashInts(next, 0, 21u) % 6];
    const float f = fract(b);
    // The last quarter of a band fades into the next tone, while brightness climbs from 0.92 to
    // 1.04 and drops back at the border, which marks the layer's edge.
    glm::vec3 tone = glm::mix(a, c, smoothstep(0.75f, 1.0f, f)) * (0.92f + 0.12f * f);
    // Gives three thin seams per band, each about 0.02 of a band wide; a hash of the band decides
    // whether its seams are dark or pale.
    const float seam = std::fabs(fract(b * 3.0f + 0.3f * hashUnit(here, 1, 23u)) - 0.5f);
    if (seam > 0.47f) tone *= hashUnit(here, 2, 25u) < 0.5f ? 0.78f : 1.12f;
    return tone;
}

float varnish(float u, float v) {
    // Dark streaks running down the rock face.
    const float streak = fractalNoise(u * 24, v * 2, 24, 2, 3, 61u);
    // Stretching the noise 24 to 2 makes streaks much taller than wide. The threshold leaves most
    // mid values bare: 0.58 gives 0 and 0.68 gives 0.5.
    return smoothstep(0.58f, 0.78f, streak);
}

// Mostly vertical joints in the rock.
float crack(float u, float v) {
    const float bend = (fractalNoise(u * 4, v * 4, 4, 4, 2, 53u) - 0.5f) * 0.2f;
    // Cracks follow the thin lines where the noise passes through 0.5, bent sideways by up to 0.1
    // in u.
    const float ridge = std::fabs(fractalNoise((u + bend) * 16, v * 1, 16, 1, 3, 51u) - 0.5f);
    // The second noise fades cracks out in patches, so they break off instead of crossing the
    // whole image.
    return (1.0f - smoothstep(0.0f, 0.012f, ridge)) * smoothstep(0.3f, 0.6f, valueNoise(u * 8, v * 4, 8, 4, 55u));
}

float pebble(float u, float v, float* shade, float* tone) {
    float cell = 0.0f;
    const float d = cellDistance(u * 20, v * 20, 20, 20, 71u, &cell);
    // The cell's hash sets both size and tone, with a radius from 0.22 to 0.42 of a cell. Shade
    // falls from 1 at the centre to 0 at the rim.
    const float radius = 0.22f + 0.2f * cell;
    *tone = cell;
    *shade = std::clamp(1.0f - d / radius, 0.0f, 1.0f);
    return d < radius ? 1.0f : 0.0f;
}

// 0 on the yellow of the handle's diagonal stripes, 1 on the black, with edges softened over
// about one texel of the 256-texel image so they do not step.
float hazardStripe(float u, float v) {
    // Twelve stripes fit in u from 0 to 0.5, and going once around v shifts them by one whole
    // stripe, so they meet again.
    const float d = fract(u * 2 * 12 + v);
    const float e = 0.05f;
    // At d = 0.3 the terms give 0 - 0 + 1 - 1 = 0, at d = 0.9 they give 1 - 0 + 1 - 1 = 1. Both
    // sides of the wrap give 0.5, so that edge is soft too.
    return smoothstep(0.72f - e, 0.72f + e, d) - smoothstep(1.0f - e, 1.0f + e, d) + 1.0f - smoothstep(-e, e, d);
}

// Low frequency in the first argument and high in the second gives long scratches along the first;
// the arm functions swap u and v to turn them.
float brushed(float u, float v, uint32_t seed) {
    return fractalNoise(u * 4, v * 128, 4, 128, 2, seed);
}

}  // namespace

glm::vec3 rockDiffuse(float u, float v) {
    glm::vec3 c = strataTone(u, v);
    c *= 0.82f + 0.36f * fractalNoise(u * 8, v * 8, 8, 8, 4, 41u);
    c *= 0.9f + 0.2f * valueNoise(u * 128, v * 128, 128, 128, 31u);
    // Streaks keep 0.55 of the tone and cracks 0.45, so where both are full about 0.25 remains.
    c *= 1.0f - 0.45f * varnish(u, v);
    c *= 1.0f - 0.55f * crack(u, v);
    return c;
}

glm::vec3 rockSpecular(float u, float v) {
    // Streaks shine more and cracks less, in the same places where the diffuse colour darkens.
    return grey(0.12f + 0.45f * varnish(u, v) - 0.1f * crack(u, v) + 0.1f * valueNoise(u * 64, v * 64, 64, 64, 33u));
}

glm::vec3 sandDiffuse(float u, float v) {
    glm::vec3 c(0.78f, 0.60f, 0.42f);
    c *= 0.85f + 0.3f * fractalNoise(u * 6, v * 6, 6, 6, 4, 81u);
    c *= 0.88f + 0.24f * valueNoise(u * 256, v * 256, 256, 256, 83u);
    float shade = 0.0f, tone = 0.0f;
    // Cells with a tone of 0.45 or more stay bare sand, so the pebbles do not form a full grid.
    if (pebble(u, v, &shade, &tone) > 0.0f && tone < 0.45f) {
        const glm::vec3 stone = glm::mix(glm::vec3(0.45f, 0.36f, 0.30f), glm::vec3(0.72f, 0.55f, 0.42f), tone * 2.0f);
        // The square root keeps a stone bright over most of its width and darkens it steeply near
        // the rim, from 1.15 down to 0.55.
        c = stone * (0.55f + 0.6f * std::sqrt(shade));
    }
    return c;
}

glm::vec3 sandSpecular(float u, float v) {
    float shade = 0.0f, tone = 0.0f;
    // Must be the same test as in sandDiffuse, or highlights would miss the stones.
    const bool stone = pebble(u, v, &shade, &tone) > 0.0f && tone < 0.45f;
    return grey(stone ? 0.25f + 0.3f * shade : 0.06f + 0.08f * valueNoise(u * 128, v * 128, 128, 128, 85u));
}

glm::vec3 sphereDiffuse(float u, float v) {
    // The phase 3u + 2v makes whole turns across the image, so the veins tile; the noise bends
    // them by up to 6 radians.
    const float swirl = std::sin(kTwoPi * (3 * u + 2 * v) + 6.0f * fractalNoise(u * 4, v * 4, 4, 4, 4, 91u));
    const float vein = smoothstep(0.85f, 1.0f, swirl);
    return glm::mix(glm::vec3(0.93f, 0.36f, 0.62f), glm::vec3(1.0f, 0.78f, 0.88f), vein * 0.8f);
}

glm::vec3 sphereSpecular(float u, float v) { return grey(0.7f + 0.2f * valueNoise(u * 16, v * 16, 16, 16, 93u)); }

glm::vec3 crateDiffuse(float u, float v) {
    const glm::vec3 paint(0.22f, 0.62f, 0.26f);
    const float edge = std::min(std::min(u, 1 - u), std::min(v, 1 - v));
    const float diagonal = std::min(std::fabs(u - v), std::fabs(u + v - 1.0f));
    glm::vec3 c = paint * (0.85f + 0.3f * fractalNoise(u * 8, v * 8, 8, 8, 3, 101u));
    // Frame and diagonal braces come first; the outlines, bolts and worn patches below paint over
    // them in that order.
    if (edge < 0.1f || diagonal < 0.06f) c = paint * 0.65f;
    if (edge < 0.012f || (edge > 0.095f && edge < 0.105f)) c = glm::vec3(0.08f, 0.16f, 0.09f);
    // Folding u and v about the middle lets one bolt at (0.05, 0.05) stand for all four corners.
    const float corner = std::hypot(std::min(u, 1 - u) - 0.05f, std::min(v, 1 - v) - 0.05f);
    if (corner < 0.022f) c = glm::vec3(0.6f, 0.62f, 0.6f) * (1.2f - corner * 20.0f);
    if (fractalNoise(u * 32, v * 32, 32, 32, 2, 103u) > 0.72f) c = glm::vec3(0.42f, 0.42f, 0.40f);
    return c;
}

glm::vec3 crateSpecular(float u, float v) {
    const float corner = std::hypot(std::min(u, 1 - u) - 0.05f, std::min(v, 1 - v) - 0.05f);
    // Same noise, seed and threshold as the worn patches in crateDiffuse, so bare metal shines
    // where paint is missing.
    const bool bare = fractalNoise(u * 32, v * 32, 32, 32, 2, 103u) > 0.72f;
    return grey(corner < 0.022f || bare ? 0.8f : 0.3f);
}

glm::vec3 deathCubeDiffuse(float u, float v) {
    glm::vec3 c(0.16f, 0.15f, 0.17f);
    c *= 0.7f + 0.6f * fractalNoise(u * 8, v * 8, 8, 8, 4, 111u);
    // Armour plates in a 4 x 4 grid with dark seams and rivets.
    const float pu = fract(u * 4), pv = fract(v * 4);
    // Distance to the plate's nearest edge in plate units: 0.03 here is 0.0075 of the image.
    const float seam = std::min(std::min(pu, 1 - pu), std::min(pv, 1 - pv));
    if (seam < 0.03f) c = glm::vec3(0.04f, 0.03f, 0.03f);
    const float rivet = std::hypot(std::min(pu, 1 - pu) - 0.09f, std::min(pv, 1 - pv) - 0.09f);
    if (rivet < 0.035f) c = glm::vec3(0.45f, 0.43f, 0.42f) * (1.2f - rivet * 12.0f);
    // Glowing veins in the seams near the centre and an eye with a slit pupil.
    const float du = u - 0.5f, dv = v - 0.5f;
    const float r = std::hypot(du, dv);
    const float glow = std::max(0.0f, 1.0f - r * 2.2f);
    // Narrower than the 0.03 seam, so a dark border remains beside the glow, which fades to
    // nothing about 0.45 from the centre.
    if (seam < 0.018f) c = glm::mix(c, glm::vec3(1.0f, 0.12f, 0.02f), glow);
    // Below 1 inside an ellipse 0.28 by 0.13 in half-axes, and 1 on its rim.
    const float eye = std::hypot(du / 0.28f, dv / 0.13f);
    if (eye < 1.0f) {
        c = glm::mix(glm::vec3(1.0f, 0.85f, 0.2f), glm::vec3(0.9f, 0.05f, 0.0f), eye);
        // The pupil's half-width is 0.029 at the centre and narrows to 0.004 at the rim, which
        // forms the slit.
        if (std::fabs(du) < 0.025f * (1.0f - eye * eye) + 0.004f) c = glm::vec3(0.02f, 0.0f, 0.0f);
    } else if (eye < 1.12f) {
        c = glm::vec3(0.05f, 0.02f, 0.02f);
    }
    return c;
}

glm::vec3 deathCubeSpecular(float u, float v) {
    const float pu = fract(u * 4), pv = fract(v * 4);
    const float seam = std::min(std::min(pu, 1 - pu), std::min(pv, 1 - pv));
    return grey(seam < 0.03f ? 0.05f : 0.55f + 0.3f * fractalNoise(u * 16, v * 16, 16, 16, 2, 113u));
}

glm::vec3 handleDiffuse(float u, float v) {
    // The left half carries the stripes, the right half the brushed metal.
    if (u < 0.5f) {
        const glm::vec3 c = glm::mix(glm::vec3(1.0f, 0.86f, 0.16f), glm::vec3(0.07f, 0.07f, 0.08f), hazardStripe(u, v));
        return c * (0.9f + 0.2f * valueNoise(u * 64, v * 32, 64, 32, 121u));
    }
    return grey(0.5f + 0.2f * brushed(u, v, 123u));
}

glm::vec3 handleSpecular(float u, float v) {
    // Yellow reflects 0.7 and black 0.3, with the same soft edges as the colour.
    if (u < 0.5f) return grey(0.7f - 0.4f * hazardStripe(u, v));
    return grey(0.8f + 0.15f * brushed(u, v, 125u));
}

glm::vec3 armPaintDiffuse(float u, float v) {
    glm::vec3 c = glm::vec3(0.96f, 0.50f, 0.08f) * (0.9f + 0.2f * fractalNoise(u * 8, v * 8, 8, 8, 3, 131u));
    if (fractalNoise(u * 24, v * 24, 24, 24, 3, 133u) > 0.7f) c = glm::vec3(0.55f, 0.56f, 0.58f);
    const float line = std::fabs(fract(v * 4) - 0.5f);
    // Dark lines lie at each quarter of v, about 0.01 wide, and cross the chipped patches too.
    if (line > 0.48f) c *= 0.35f;
    return c;
}

glm::vec3 armMetalDiffuse(float u, float v) {
    glm::vec3 c = glm::vec3(0.60f, 0.62f, 0.66f) * (0.85f + 0.3f * brushed(v, u, 141u));
    // Eight darker joints across u, centred on multiples of 1/8.
    if (std::fabs(fract(u * 8) - 0.5f) > 0.47f) c *= 0.5f;
    return c;
}

glm::vec3 armSpecular(float u, float v) { return grey(0.6f + 0.3f * brushed(v, u, 143u)); }
