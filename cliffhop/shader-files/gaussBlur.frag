// One axis of a separable 9-tap Gaussian over "image": horizontal when "isHorizontalPass" is 1,
// vertical when 0. Texels are read unfiltered with texelFetch, clamped at the image's edges; the
// source and the target have the same size, so each fragment blurs around its own texel.
#version 330 core

in vec2 texCoords;

uniform sampler2D image;
uniform int isHorizontalPass;

layout(location = 0) out vec4 fragColor;

const float WEIGHTS[5] = float[](0.2270270, 0.1945946, 0.1216216, 0.0540540, 0.0162162);

void main() {
    ivec2 size = textureSize(image, 0);
    ivec2 last = size - ivec2(1);
    ivec2 centre = clamp(ivec2(texCoords * vec2(size)), ivec2(0), last);
    ivec2 stride = isHorizontalPass == 1 ? ivec2(1, 0) : ivec2(0, 1);

    vec3 sum = texelFetch(image, centre, 0).rgb * WEIGHTS[0];
    for (int i = 1; i < 5; ++i) {
        sum += texelFetch(image, clamp(centre + stride * i, ivec2(0), last), 0).rgb * WEIGHTS[i];
        sum += texelFetch(image, clamp(centre - stride * i, ivec2(0), last), 0).rgb * WEIGHTS[i];
    }
    fragColor = vec4(sum, 1.0);
}
