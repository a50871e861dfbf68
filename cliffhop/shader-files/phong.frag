// Phong lighting by the sun with material colours and maps, without shadows.
// Output 1 stays black so an HDR target's bright attachment is defined but gets no bloom.
#version 330 core

struct Material {
    sampler2D texture_diffuse1;
    sampler2D texture_specular1;
    float shininess;
    vec3 diffuseColor;
    vec3 specularColor;
};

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

uniform Material material;
uniform DirectionalLight directionalLight;
uniform vec3 cameraPosition;
uniform int hasTexture;

layout(location = 0) out vec4 fragColor;
layout(location = 1) out vec4 brightColor;

vec3 baseColour() {
    return hasTexture == 1 ? texture(material.texture_diffuse1, uv).rgb : material.diffuseColor;
}

vec3 specularStrength() {
    vec3 strength = material.specularColor;
    if (hasTexture == 1) {
        strength *= texture(material.texture_specular1, uv).rgb;
    }
    return strength;
}

void main() {
    vec3 n = normalize(worldNormal);
    vec3 toLight = normalize(-directionalLight.direction);
    vec3 toEye = normalize(cameraPosition - worldPosition);
    vec3 base = baseColour();

    float diffuseTerm = max(dot(n, toLight), 0.0);
    float specularTerm = 0.0;
    if (diffuseTerm > 0.0) {
        specularTerm = pow(max(dot(reflect(-toLight, n), toEye), 0.0), material.shininess);
    }
    vec3 ambient = directionalLight.ambient * base;
    vec3 diffuse = directionalLight.diffuse * diffuseTerm * base;
    // The light's colour sets how strongly its highlights show.
    vec3 specular = directionalLight.specular * directionalLight.color * specularTerm * specularStrength();

    vec3 lit = ambient + diffuse + specular;
    fragColor = vec4(lit, 1.0);
    brightColor = vec4(0.0, 0.0, 0.0, 1.0);
}
