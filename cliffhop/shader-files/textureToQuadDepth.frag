// Shows the sun's depth map as grey levels; an orthographic depth is already linear.
// The map is read through the sampler "depthMap".
#version 330 core

in vec2 texCoords;

uniform sampler2D depthMap;

layout(location = 0) out vec4 fragColor;

void main() {
    float depth = texture(depthMap, texCoords).r;
    fragColor = vec4(vec3(depth), 1.0);
}
