// The sun body: emissive white, far above 1 so that on the HDR path it is bright after tone
// mapping and its bright part (output 1) makes the glow; on a plain target it clamps to white.
#version 330 core

layout(location = 0) out vec4 fragColor;
layout(location = 1) out vec4 brightColor;

const vec3 SUN_RADIANCE = vec3(4.0, 3.9, 3.6);

void main() {
    fragColor = vec4(SUN_RADIANCE, 1.0);
    brightColor = vec4(SUN_RADIANCE, 1.0);
}
