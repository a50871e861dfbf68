// One axis of a separable Gaussian over "image": horizontal when "isHorizontalPass" is 1, vertical
// when 0. Five taps of a Gaussian with sigma 2, each on a texel centre, so they read single texels
// (the passes bind a nearest sampler; linear filtering would return the same texels) and the
// clamped edges repeat the border texel. Ten alternating passes spread a point to a Gaussian of
// about 2.9 pixels in each axis.
#version 330 core

in vec2 centre;
flat in vec2 texelStep;

uniform sampler2D image;

layout(location = 0) out vec4 fragColor;

const float W0 = 0.2514;
const float W1 = 0.2218;
const float W2 = 0.1525;

void main() {
    vec3 sum = texture(image, centre).rgb * W0;
    sum += (texture(image, centre + texelStep).rgb + texture(image, centre - texelStep).rgb) * W1;
    sum += (texture(image, centre + 2.0 * texelStep).rgb + texture(image, centre - 2.0 * texelStep).rgb) * W2;
    fragColor = vec4(sum, 1.0);
}
