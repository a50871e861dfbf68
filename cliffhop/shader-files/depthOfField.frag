// Splits the finished image for depth of field. Output 0, the sharp layer, is the image itself in
// full colour; the combine pass works out from the depth how much of the blurred layer to show.
// Output 1, the layer to blur, is the image too, except that a texel in focus takes the colour of
// the farther texels around it: what is in focus must not bleed into the blur of the background
// beside it. Every source has the window's size, so texels are read by their window position.
#version 330 core

uniform float nearPlane;
uniform float farPlane;
uniform sampler2D renderedSceneTexture;
uniform sampler2D depthTexture;

layout(location = 0) out vec4 nearSharp;
layout(location = 1) out vec4 farPart;

// Grip reach: everything nearer stays sharp. The blur is full on the far canyon.
const float FOCUS_END = 250.0;
const float BLUR_FULL = 650.0;
// How far a background colour is carried into an object in focus: the reach of the blur.
const int FILL_STEPS = 2;
const int FILL_SPACING = 4;

float blurWeight(float depth) {
    float z = depth * 2.0 - 1.0;
    float distance = (2.0 * nearPlane * farPlane) / (farPlane + nearPlane - z * (farPlane - nearPlane));
    return smoothstep(FOCUS_END, BLUR_FULL, distance);
}

void main() {
    ivec2 texel = ivec2(gl_FragCoord.xy);
    vec3 colour = texelFetch(renderedSceneTexture, texel, 0).rgb;
    nearSharp = vec4(colour, 1.0);
    float weight = blurWeight(texelFetch(depthTexture, texel, 0).r);
    vec3 layer = colour;
    if (weight < 0.75) {
        ivec2 last = textureSize(depthTexture, 0) - 1;
        vec3 sum = vec3(0.0);
        float total = 0.0;
        for (int step = 1; step <= FILL_STEPS; ++step) {
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    if (dx == 0 && dy == 0) continue;
                    ivec2 q = clamp(texel + ivec2(dx, dy) * (step * FILL_SPACING), ivec2(0), last);
                    float w = blurWeight(texelFetch(depthTexture, q, 0).r);
                    if (w > weight + 0.25) {
                        sum += texelFetch(renderedSceneTexture, q, 0).rgb * w;
                        total += w;
                    }
                }
            }
        }
        if (total > 0.0) layer = sum / total;
    }
    farPart = vec4(layer, 1.0);
}
