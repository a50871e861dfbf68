// The shadow depth pass: each vertex placed in the sun's clip space. Only depth is written.
// The attributes are the mesh layout; normals and texture coordinates are not needed here.
#version 330 core

layout(location = 0) in vec3 position;

uniform mat4 toLightSpaceMatrix;
uniform mat4 modelMatrix;

void main() {
    gl_Position = toLightSpaceMatrix * modelMatrix * vec4(position, 1.0);
}
