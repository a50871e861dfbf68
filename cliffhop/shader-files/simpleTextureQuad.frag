// Shows the texture of the sampler "screenTexture" unchanged on the quad.
// Useful to look at any render target.
#version 330 core

in vec2 texCoords;

uniform sampler2D screenTexture;

layout(location = 0) out vec4 fragColor;

void main() {
    fragColor = vec4(texture(screenTexture, texCoords).rgb, 1.0);
}
