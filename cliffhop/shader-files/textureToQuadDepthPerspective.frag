// Shows a perspective depth map as grey levels after linearising it with "nearPlane" and
// "farPlane" (the game's projection values when they are not set): black near, white far.
#version 330 core

in vec2 texCoords;

uniform sampler2D depthMap;
uniform float nearPlane;
uniform float farPlane;

layout(location = 0) out vec4 fragColor;

void main() {
    float n = nearPlane;
    float f = farPlane;
    if (f <= n) {
        n = 0.1;
        f = 1000.0;
    }
    float z = texture(depthMap, texCoords).r * 2.0 - 1.0;
    float distance = (2.0 * n * f) / (f + n - z * (f - n));
    fragColor = vec4(vec3(distance / f), 1.0);
}
