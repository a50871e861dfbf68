// Lays the sharp near part over the blurred far part. The split pass weighted the two so that
// they add up to the image; the blur spreads the far part softly over the near edges.
#version 330 core

in vec2 texCoords;

uniform sampler2D nearSharpTexture;
uniform sampler2D farBlurredTexture;

layout(location = 0) out vec4 fragColor;

void main() {
    vec3 sharp = texture(nearSharpTexture, texCoords).rgb;
    vec3 blurred = texture(farBlurredTexture, texCoords).rgb;
    fragColor = vec4(sharp + blurred, 1.0);
}
