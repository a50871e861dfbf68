// Full-screen quad of the depth-of-field combine pass: clip-space positions at attribute 0. The
// fragment stage addresses texels by window position.
#version 330 core

layout(location = 0) in vec3 position;

void main() {
    gl_Position = vec4(position, 1.0);
}
