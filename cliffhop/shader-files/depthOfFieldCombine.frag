// Lays the sharp layer over the blurred one: unpacks the 7-bit colour and the eight-step "far"
// weight that depthOfField packed into "nearSharpTexture" and mixes towards "farBlurredTexture"
// by that weight. Texels are read unfiltered, so the packed bits arrive intact.
#version 330 core

uniform sampler2D nearSharpTexture;
uniform sampler2D farBlurredTexture;

layout(location = 0) out vec4 fragColor;

void main() {
    ivec2 texel = ivec2(gl_FragCoord.xy);
    ivec3 bits = ivec3(texelFetch(nearSharpTexture, texel, 0).rgb * 255.0 + 0.5);
    ivec3 flags = bits & 1;
    float far = float(flags.r + 2 * flags.g + 4 * flags.b) / 7.0;
    vec3 sharp = vec3(bits >> 1) / 127.0;
    vec3 blurred = texelFetch(farBlurredTexture, texel, 0).rgb;
    fragColor = vec4(mix(sharp, blurred, far), 1.0);
}
