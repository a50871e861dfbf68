// One axis of a separable Gaussian over "image": horizontal when "isHorizontalPass" is 1, vertical
// when 0. Source and target have the same size, so each fragment blurs around its own texel, read
// unfiltered with texelFetch and clamped to the image. Five taps of a Gaussian with sigma 2: ten
// alternating passes spread a point to a Gaussian of about 2.9 pixels in each axis.
#version 330 core

uniform sampler2D image;
uniform int isHorizontalPass;

layout(location = 0) out vec4 fragColor;

const float W0 = 0.2514;
const float W1 = 0.2218;
const float W2 = 0.1525;

void main() {
    ivec2 centre = ivec2(gl_FragCoord.xy);
    ivec2 last = textureSize(image, 0) - 1;
    ivec2 step = isHorizontalPass == 1 ? ivec2(1, 0) : ivec2(0, 1);
    vec3 sum = texelFetch(image, centre, 0).rgb * W0;
    sum += (texelFetch(image, min(centre + step, last), 0).rgb +
            texelFetch(image, max(centre - step, ivec2(0)), 0).rgb) * W1;
    sum += (texelFetch(image, min(centre + 2 * step, last), 0).rgb +
            texelFetch(image, max(centre - 2 * step, ivec2(0)), 0).rgb) * W2;
    fragColor = vec4(sum, 1.0);
}
