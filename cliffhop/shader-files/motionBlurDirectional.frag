// Directional motion blur: averages "image" at eight points along "blurVector" (texture
// coordinates per frame of motion), centred on the pixel. A zero vector leaves the image unchanged.
#version 330 core

in vec2 texCoords;

uniform sampler2D image;
uniform vec2 blurVector;

layout(location = 0) out vec4 fragColor;

const int SAMPLES = 8;

void main() {
    vec3 sum = vec3(0.0);
    for (int i = 0; i < SAMPLES; ++i) {
        float t = float(i) / float(SAMPLES - 1) - 0.5;
        sum += texture(image, texCoords + blurVector * t).rgb;
    }
    fragColor = vec4(sum / float(SAMPLES), 1.0);
}
