// Splits the finished image for depth of field. Output 0, the sharp layer, is the image itself in
// full colour; the combine pass works out from the depth how much of the blurred layer to show.
// Output 1, the layer to blur, is the image too, except that a texel in focus takes the colour of
// the background FILL texels away along the axes, where there is background: what is in focus
// must not bleed into the blur of the background beside it. Every source has the window's size,
// so texels are read by their window position.
#version 330 core

uniform float nearPlane;
uniform float farPlane;
uniform sampler2D renderedSceneTexture;
uniform sampler2D depthTexture;

layout(location = 0) out vec4 nearSharp;
layout(location = 1) out vec4 farPart;

// Grip reach: everything nearer stays sharp (the combine pass uses the same figure).
const float FOCUS_END = 250.0;
// Background for the fill: far enough to be a quarter blurred or more.
const float BACKGROUND = 380.0;
// How far a background colour is carried into an object in focus: the reach of the blur.
const int FILL = 8;

// The window depth of a point at the given distance from the eye.
float depthAt(float distance) {
    return 0.5 * (farPlane + nearPlane - 2.0 * nearPlane * farPlane / distance) / (farPlane - nearPlane) + 0.5;
}

void main() {
    ivec2 texel = ivec2(gl_FragCoord.xy);
    vec3 colour = texelFetch(renderedSceneTexture, texel, 0).rgb;
    nearSharp = vec4(colour, 1.0);
    vec3 layer = colour;
    if (texelFetch(depthTexture, texel, 0).r < depthAt(FOCUS_END)) {
        ivec2 last = textureSize(depthTexture, 0) - 1;
        ivec2 right = clamp(texel + ivec2(FILL, 0), ivec2(0), last);
        ivec2 left = clamp(texel - ivec2(FILL, 0), ivec2(0), last);
        ivec2 up = clamp(texel + ivec2(0, FILL), ivec2(0), last);
        ivec2 down = clamp(texel - ivec2(0, FILL), ivec2(0), last);
        vec4 depths = vec4(texelFetch(depthTexture, right, 0).r, texelFetch(depthTexture, left, 0).r,
                           texelFetch(depthTexture, up, 0).r, texelFetch(depthTexture, down, 0).r);
        vec4 background = step(vec4(depthAt(BACKGROUND)), depths);
        float count = dot(background, vec4(1.0));
        if (count > 0.0) {
            vec3 sum = vec3(0.0);
            if (background.x > 0.0) sum += texelFetch(renderedSceneTexture, right, 0).rgb;
            if (background.y > 0.0) sum += texelFetch(renderedSceneTexture, left, 0).rgb;
            if (background.z > 0.0) sum += texelFetch(renderedSceneTexture, up, 0).rgb;
            if (background.w > 0.0) sum += texelFetch(renderedSceneTexture, down, 0).rgb;
            layer = sum / count;
        }
    }
    farPart = vec4(layer, 1.0);
}
