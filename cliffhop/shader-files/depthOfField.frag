// Splits the finished image by distance for depth of field: the depth is linearised with
// "nearPlane" and "farPlane"; what lies within FOCUS_END stays sharp (output 0), what lies beyond
// BLUR_FULL is to be blurred (output 1), with a smooth hand-over between. The two outputs add up
// to the image.
#version 330 core

in vec2 texCoords;

uniform float nearPlane;
uniform float farPlane;
uniform sampler2D renderedSceneTexture;
uniform sampler2D depthTexture;

layout(location = 0) out vec4 nearSharp;
layout(location = 1) out vec4 farPart;

const float FOCUS_END = 40.0;
const float BLUR_FULL = 180.0;

float distanceFromEye(float depth) {
    float n = nearPlane;
    float f = farPlane;
    if (f <= n) {
        n = 0.1;
        f = 1000.0;
    }
    float z = depth * 2.0 - 1.0;
    return (2.0 * n * f) / (f + n - z * (f - n));
}

void main() {
    vec3 colour = texture(renderedSceneTexture, texCoords).rgb;
    float far = smoothstep(FOCUS_END, BLUR_FULL, distanceFromEye(texture(depthTexture, texCoords).r));
    nearSharp = vec4(colour * (1.0 - far), 1.0);
    farPart = vec4(colour * far, 1.0);
}
