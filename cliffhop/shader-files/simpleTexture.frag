// Unlit textured objects: the first diffuse map, or the material's diffuse colour when the mesh
// has no texture. Output 1 stays black (no bloom).
#version 330 core

struct Material {
    sampler2D texture_diffuse1;
    sampler2D texture_specular1;
    float shininess;
    vec3 diffuseColor;
    vec3 specularColor;
};

in vec3 worldPosition;
in vec3 worldNormal;
in vec2 uv;

uniform Material material;
uniform int hasTexture;

layout(location = 0) out vec4 fragColor;
layout(location = 1) out vec4 brightColor;

void main() {
    vec3 base = hasTexture == 1 ? texture(material.texture_diffuse1, uv).rgb : material.diffuseColor;
    fragColor = vec4(base, 1.0);
    brightColor = vec4(0.0, 0.0, 0.0, 1.0);
}
