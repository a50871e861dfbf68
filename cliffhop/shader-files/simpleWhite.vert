// The sun body: only its placement matters, the fragment stage is emissive.
// Position, normal and texture coordinates at attributes 0, 1, 2.
#version 330 core

layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 texCoords;

uniform mat4 modelMatrix;
uniform mat4 inverseModelMatrix;
uniform mat4 viewMatrix;
uniform mat4 projectionMatrix;

out vec3 worldPosition;
out vec3 worldNormal;
out vec2 uv;

void main() {
    vec4 world = modelMatrix * vec4(position, 1.0);
    worldPosition = world.xyz;
    // The inverse model matrix transposed keeps normals perpendicular under non-uniform scaling.
    worldNormal = mat3(transpose(inverseModelMatrix)) * normal;
    uv = texCoords;
    gl_Position = projectionMatrix * viewMatrix * world;
}
