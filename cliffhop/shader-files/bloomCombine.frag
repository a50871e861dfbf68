// Adds the blurred bright parts to the scene (when "isEnabledBloom" is 1), tone-maps with
// 1 - exp(-c * exposure) and applies pow(c, 1 / gamma). The scene programs write display-range
// colours so that the plain path looks right untouched; the tone curve wants scene radiance, so
// the sum is first scaled into that range (with exposure 0.2 and gamma 0.6 mid-greys stay mid-grey).
// Every target has the window's size, so each fragment reads the texels at its own texel centre.
#version 330 core

in vec2 uv;

uniform sampler2D renderedSceneTexture;
uniform sampler2D bloomBluredTexture;
uniform int isEnabledBloom;
uniform float exposure;
uniform float gamma;

layout(location = 0) out vec4 fragColor;

const float SCENE_TO_RADIANCE = 12.0;

void main() {
    vec3 colour = texture(renderedSceneTexture, uv).rgb;
    if (isEnabledBloom == 1) {
        colour += texture(bloomBluredTexture, uv).rgb;
    }
    vec3 mapped = vec3(1.0) - exp(-colour * (SCENE_TO_RADIANCE * exposure));
    float g = gamma > 0.0 ? gamma : 1.0;
    fragColor = vec4(pow(mapped, vec3(1.0 / g)), 1.0);
}
