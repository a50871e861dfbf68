// Lays the sharp layer over the blurred one: unpacks the 7-bit colour and the eight-step "far"
// weight that depthOfField packed into "nearSharpTexture" and mixes towards "farBlurredTexture"
// by that weight. Both images have the window's size and are read at texel centres, single texels
// (the pass binds a nearest sampler), so the packed bits arrive intact.
#version 330 core

in vec2 uv;

uniform sampler2D nearSharpTexture;
uniform sampler2D farBlurredTexture;

layout(location = 0) out vec4 fragColor;

void main() {
    ivec3 bits = ivec3(texture(nearSharpTexture, uv).rgb * 255.0 + 0.5);
    ivec3 flags = bits & 1;
    float far = float(flags.r + 2 * flags.g + 4 * flags.b) / 7.0;
    vec3 sharp = vec3(bits >> 1) / 127.0;
    vec3 blurred = texture(farBlurredTexture, uv).rgb;
    fragColor = vec4(mix(sharp, blurred, far), 1.0);
}
