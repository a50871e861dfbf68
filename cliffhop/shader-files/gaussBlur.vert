// Full-screen quad of the blur passes (bloom and depth of field): clip-space position at
// attribute 0, texture coordinates at attribute 1. Source and target have the window's size, so
// the coordinates land on texel centres; the step to the neighbouring texel along the pass's axis
// is the same for the whole pass and is worked out here, once per vertex.
#version 330 core

layout(location = 0) in vec3 position;
layout(location = 1) in vec2 texCoords;

uniform sampler2D image;
uniform int isHorizontalPass;

out vec2 centre;
flat out vec2 texelStep;

void main() {
    vec2 texel = 1.0 / vec2(textureSize(image, 0));
    texelStep = isHorizontalPass == 1 ? vec2(texel.x, 0.0) : vec2(0.0, texel.y);
    centre = texCoords;
    gl_Position = vec4(position, 1.0);
}
