// The ghost of a past run: the player's sphere placed where that run was, and its rope as a line
// in world space (drawn with identity matrices). World position and normal for the sun's light.
#version 330 core

layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;

uniform mat4 modelMatrix;
uniform mat4 inverseModelMatrix;
uniform mat4 viewMatrix;
uniform mat4 projectionMatrix;

out vec3 worldPosition;
out vec3 worldNormal;

void main() {
    vec4 world = modelMatrix * vec4(position, 1.0);
    worldPosition = world.xyz;
    worldNormal = mat3(transpose(inverseModelMatrix)) * normal;
    gl_Position = projectionMatrix * viewMatrix * world;
}
