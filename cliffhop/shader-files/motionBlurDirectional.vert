// Full-screen quad of a directional blur: clip-space positions at attribute 0, texture
// coordinates at attribute 1.
#version 330 core

layout(location = 0) in vec3 position;
layout(location = 1) in vec2 uv;

out vec2 texCoords;

void main() {
    texCoords = uv;
    gl_Position = vec4(position, 1.0);
}
