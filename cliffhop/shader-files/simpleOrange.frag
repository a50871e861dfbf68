// The handle being aimed at: plain orange, shaded only by its facing towards the sun, with a soft
// bright part so it glows a little on the bloom path.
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
in vec2 uv;

uniform DirectionalLight directionalLight;

layout(location = 0) out vec4 fragColor;
layout(location = 1) out vec4 brightColor;

const vec3 COLOUR = vec3(1.0, 0.5, 0.05);

void main() {
    float facing = max(dot(normalize(worldNormal), normalize(-directionalLight.direction)), 0.0);
    vec3 lit = COLOUR * (0.45 + 0.55 * facing);
    fragColor = vec4(lit, 1.0);
    brightColor = vec4(COLOUR * 0.35, 1.0);
}
