// Splits the finished image by distance for depth of field. The depth is linearised with
// "nearPlane" and "farPlane"; how far a texel is to be blurred ("far", 0 sharp to 1 blurred) rises
// smoothly from FOCUS_END to BLUR_FULL. Output 1, the layer to blur, is the whole image, so the
// blur has no holes where near objects stand. Output 0 is the sharp layer: the colour in 7 bits
// per channel with "far" in eight steps packed into the lowest bit of each channel (red, green,
// blue from the lowest bit of the step up); depthOfFieldCombine unpacks it. The target is 8-bit.
#version 330 core

in vec2 uv;

uniform float nearPlane;
uniform float farPlane;
uniform sampler2D renderedSceneTexture;
uniform sampler2D depthTexture;

layout(location = 0) out vec4 nearSharp;
layout(location = 1) out vec4 farPart;

const float FOCUS_END = 40.0;
const float BLUR_FULL = 180.0;

float distanceFromEye(float depth) {
    float z = depth * 2.0 - 1.0;
    return (2.0 * nearPlane * farPlane) / (farPlane + nearPlane - z * (farPlane - nearPlane));
}

void main() {
    vec3 colour = texture(renderedSceneTexture, uv).rgb;
    float far = smoothstep(FOCUS_END, BLUR_FULL, distanceFromEye(texture(depthTexture, uv).r));
    int step = int(far * 7.0 + 0.5);
    ivec3 flags = ivec3(step, step >> 1, step >> 2) & 1;
    ivec3 colour7 = ivec3(colour * 127.0 + 0.5);
    nearSharp = vec4(vec3(colour7 * 2 + flags) / 255.0, 1.0);
    farPart = vec4(colour, 1.0);
}
