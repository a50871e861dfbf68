// Motion blur by frame accumulation: the mean of the five most recent frames ("frame0" to
// "frame4"), their sum divided by "amountOfFrames". The frames have the window's size, so each
// fragment reads the texels at its own texel centre.
#version 330 core

in vec2 uv;

uniform sampler2D frame0;
uniform sampler2D frame1;
uniform sampler2D frame2;
uniform sampler2D frame3;
uniform sampler2D frame4;
uniform float amountOfFrames;

layout(location = 0) out vec4 fragColor;

void main() {
    vec3 sum = texture(frame0, uv).rgb + texture(frame1, uv).rgb + texture(frame2, uv).rgb +
               texture(frame3, uv).rgb + texture(frame4, uv).rgb;
    fragColor = vec4(sum / amountOfFrames, 1.0);
}
