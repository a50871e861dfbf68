// Motion blur by frame accumulation: the mean of the five most recent frames ("frame0" to
// "frame4") divided by "amountOfFrames".
#version 330 core

in vec2 texCoords;

uniform sampler2D frame0;
uniform sampler2D frame1;
uniform sampler2D frame2;
uniform sampler2D frame3;
uniform sampler2D frame4;
uniform float amountOfFrames;

layout(location = 0) out vec4 fragColor;

void main() {
    vec3 sum = texture(frame0, texCoords).rgb + texture(frame1, texCoords).rgb +
               texture(frame2, texCoords).rgb + texture(frame3, texCoords).rgb +
               texture(frame4, texCoords).rgb;
    float count = amountOfFrames > 0.0 ? amountOfFrames : 5.0;
    fragColor = vec4(sum / count, 1.0);
}
