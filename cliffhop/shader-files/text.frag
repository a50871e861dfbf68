// Glyphs: "textColor" with the glyph bitmap's red channel (sampler "text") as alpha. Empty texels
// are discarded so that neighbouring quads do not hide each other through the depth test.
// Output 1 has alpha 0: with blending it leaves the HDR target's bright part unchanged.
#version 330 core

in vec2 texCoords;

uniform sampler2D text;
uniform vec3 textColor;

layout(location = 0) out vec4 fragColor;
layout(location = 1) out vec4 brightColor;

void main() {
    float coverage = texture(text, texCoords).r;
    if (coverage < 0.01) {
        discard;
    }
    fragColor = vec4(textColor, coverage);
    brightColor = vec4(0.0);
}
