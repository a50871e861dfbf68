// The ghost: a pale, sunlit body whose rim glows, at the opacity "ghostOpacity" (it fades out near
// the camera), so the scene behind it shows through. The rope ("ghostRope" 1) is a plain pale
// line. It casts and takes no shadow. Output 1 has alpha 0: the bright part beneath stays as it is.
#version 330 core

struct DirectionalLight {
    vec3 ambient;
    vec3 diffuse;
    vec3 specular;
    vec3 color;
    vec3 position;
    vec3 direction;
};

in vec3 worldPosition;
in vec3 worldNormal;

uniform DirectionalLight directionalLight;
uniform vec3 cameraPosition;
uniform float ghostOpacity;
uniform int ghostRope;

layout(location = 0) out vec4 fragColor;
layout(location = 1) out vec4 brightColor;

const vec3 GHOST_COLOUR = vec3(0.55, 0.85, 1.0);

void main() {
    vec3 lit = GHOST_COLOUR;
    float opacity = ghostOpacity;
    if (ghostRope != 1) {
        vec3 n = normalize(worldNormal);
        vec3 toEye = normalize(cameraPosition - worldPosition);
        float diffuseTerm = max(dot(n, normalize(-directionalLight.direction)), 0.0);
        float rim = pow(1.0 - max(dot(n, toEye), 0.0), 2.0);
        // A glow of its own keeps it clear against the canyon's shade and the night sky.
        lit = GHOST_COLOUR * (1.6 + 0.6 * diffuseTerm) + GHOST_COLOUR * rim;
        opacity = ghostOpacity * (0.7 + 0.3 * rim);
    }
    fragColor = vec4(lit, opacity);
    brightColor = vec4(0.0);
}
