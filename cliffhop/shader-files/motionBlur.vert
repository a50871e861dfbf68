// Full-screen quad of the motion-blur pass: clip-space positions at attribute 0, texture
// coordinates at attribute 1. Every source has the window's size, so the coordinates land on
// texel centres.
#version 330 core

layout(location = 0) in vec3 position;
layout(location = 1) in vec2 texCoords;

out vec2 uv;

void main() {
    uv = texCoords;
    gl_Position = vec4(position, 1.0);
}
