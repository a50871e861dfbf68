// Lit scene objects: world position and normal for the sun's Phong lighting, and the fragment's
// place in the sun's depth map. The sun's projection is orthographic, so the map position is
// affine in the world position and is worked out here per vertex; so is the depth that one map
// texel spans on a surface facing the sun, which depends only on "toLightSpaceMatrix" and the
// map's size. A light matrix that was never set (all zero) puts every fragment beyond the map's
// far plane, which reads as unshadowed.
#version 330 core

layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 texCoords;

uniform mat4 modelMatrix;
uniform mat4 inverseModelMatrix;
uniform mat4 viewMatrix;
uniform mat4 projectionMatrix;
uniform mat4 toLightSpaceMatrix;
uniform sampler2D shadowMap;

out vec3 worldPosition;
out vec3 worldNormal;
out vec2 uv;
out vec3 shadowCoord;
flat out float texelDepth;

void main() {
    vec4 world = modelMatrix * vec4(position, 1.0);
    worldPosition = world.xyz;
    // The inverse model matrix transposed keeps normals perpendicular under non-uniform scaling.
    worldNormal = mat3(transpose(inverseModelMatrix)) * normal;
    uv = texCoords;

    vec4 light = toLightSpaceMatrix * world;
    shadowCoord = light.w > 0.0 ? light.xyz / light.w * 0.5 + 0.5 : vec3(0.5, 0.5, 2.0);
    vec3 rowX = vec3(toLightSpaceMatrix[0][0], toLightSpaceMatrix[1][0], toLightSpaceMatrix[2][0]);
    vec3 rowZ = vec3(toLightSpaceMatrix[0][2], toLightSpaceMatrix[1][2], toLightSpaceMatrix[2][2]);
    float worldPerTexel = 2.0 / (max(length(rowX), 1e-20) * float(textureSize(shadowMap, 0).x));
    texelDepth = worldPerTexel * 0.5 * length(rowZ);

    gl_Position = projectionMatrix * viewMatrix * world;
}
