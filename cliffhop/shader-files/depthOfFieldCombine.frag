// Lays the sharp layer over the blurred one by a smooth weight worked out from the depth: none up
// to grip reach, rising to all of the blurred layer on the far canyon. The depth has few values
// that far out, so the weight is dithered across one depth step instead of changing in bands.
// "depthTexture", "nearPlane" and "farPlane" are set once when the effect is made. Every source
// has the window's size, so texels are read by their window position.
#version 330 core

uniform sampler2D nearSharpTexture;
uniform sampler2D farBlurredTexture;
uniform sampler2D depthTexture;
uniform float nearPlane;
uniform float farPlane;

layout(location = 0) out vec4 fragColor;

const float FOCUS_END = 250.0;
const float BLUR_FULL = 650.0;
const float DEPTH_STEP = 1.0 / 65535.0;

float blurWeight(float depth) {
    float z = depth * 2.0 - 1.0;
    float distance = (2.0 * nearPlane * farPlane) / (farPlane + nearPlane - z * (farPlane - nearPlane));
    return smoothstep(FOCUS_END, BLUR_FULL, distance);
}

void main() {
    ivec2 texel = ivec2(gl_FragCoord.xy);
    float depth = texelFetch(depthTexture, texel, 0).r;
    float noise = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
    float weight = mix(blurWeight(depth - 0.5 * DEPTH_STEP), blurWeight(depth + 0.5 * DEPTH_STEP), noise);
    vec3 colour = texelFetch(nearSharpTexture, texel, 0).rgb;
    if (weight > 0.0) {
        colour = mix(colour, texelFetch(farBlurredTexture, texel, 0).rgb, weight);
    }
    fragColor = vec4(colour, 1.0);
}
