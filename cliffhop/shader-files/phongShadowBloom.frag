// Lit scene objects on every path: Phong lighting by the sun with the material colours and maps,
// shadowed through the sun's depth map. Output 0 is the lit colour, output 1 its bright part for
// bloom; neither is clamped, so the HDR target keeps values above 1.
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
in vec3 shadowCoord;
flat in float texelDepth;

uniform Material material;
uniform DirectionalLight directionalLight;
uniform vec3 cameraPosition;
uniform int hasTexture;
uniform sampler2D shadowMap;

layout(location = 0) out vec4 fragColor;
layout(location = 1) out vec4 brightColor;

// Luminance from which a colour starts to count as bright; fully bright 0.3 above it.
const float BLOOM_THRESHOLD = 0.9;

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

// Fraction of the sun's light blocked at this fragment, 0 to 1, by 3x3 percentage-closer
// filtering. The bias is slope-scaled in units of the map's own texels (the depth one texel spans,
// from the vertex stage), so it covers the depth change across the filter's reach at any map
// scale. Positions outside the map or beyond its far plane are lit.
float shadowFactor(vec3 n, vec3 toLight) {
    vec3 p = shadowCoord;
    bool outside = p.z > 1.0 || any(lessThan(p.xy, vec2(0.0))) || any(greaterThan(p.xy, vec2(1.0)));
    float cosTheta = clamp(dot(n, toLight), 0.1, 1.0);
    float slope = sqrt(1.0 - cosTheta * cosTheta) / cosTheta;
    float reference = p.z - texelDepth * (1.0 + 2.0 * slope);

    // A tap is lit when the stored depth is not nearer to the sun than the reference.
    float lit = step(reference, textureOffset(shadowMap, p.xy, ivec2(-1, -1)).r);
    lit += step(reference, textureOffset(shadowMap, p.xy, ivec2(-1, 0)).r);
    lit += step(reference, textureOffset(shadowMap, p.xy, ivec2(-1, 1)).r);
    lit += step(reference, textureOffset(shadowMap, p.xy, ivec2(0, -1)).r);
    lit += step(reference, texture(shadowMap, p.xy).r);
    lit += step(reference, textureOffset(shadowMap, p.xy, ivec2(0, 1)).r);
    lit += step(reference, textureOffset(shadowMap, p.xy, ivec2(1, -1)).r);
    lit += step(reference, textureOffset(shadowMap, p.xy, ivec2(1, 0)).r);
    lit += step(reference, textureOffset(shadowMap, p.xy, ivec2(1, 1)).r);
    return outside ? 0.0 : 1.0 - lit / 9.0;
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

    // A surface turned away from the sun gets no direct light to shadow, so it skips the lookups.
    float shadow = diffuseTerm > 0.0 ? shadowFactor(n, toLight) : 0.0;
    vec3 lit = ambient + (1.0 - shadow) * (diffuse + specular);
    fragColor = vec4(lit, 1.0);
    float luminance = dot(lit, vec3(0.2126, 0.7152, 0.0722));
    brightColor = vec4(lit * smoothstep(BLOOM_THRESHOLD, BLOOM_THRESHOLD + 0.3, luminance), 1.0);
}
