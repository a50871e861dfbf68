// Motion blur by frame accumulation: the mean of the five most recent frames ("frame0" to
// "frame4"), their sum divided by "amountOfFrames". The frames have the window's size, so
// texels are read unfiltered at the fragment's position.
#version 330 core

uniform sampler2D frame0;
uniform sampler2D frame1;
uniform sampler2D frame2;
uniform sampler2D frame3;
uniform sampler2D frame4;
uniform float amountOfFrames;

layout(location = 0) out vec4 fragColor;

void main() {
    ivec2 texel = ivec2(gl_FragCoord.xy);
    vec3 sum = texelFetch(frame0, texel, 0).rgb + texelFetch(frame1, texel, 0).rgb +
               texelFetch(frame2, texel, 0).rgb + texelFetch(frame3, texel, 0).rgb +
               texelFetch(frame4, texel, 0).rgb;
    float count = amountOfFrames > 0.0 ? amountOfFrames : 5.0;
    fragColor = vec4(sum / count, 1.0);
}
