// The crosshair: translucent white (alpha below 1, so it shows through when blending is on).
// Output 1 has alpha 0: with blending it leaves the bright part beneath unchanged.
#version 330 core

layout(location = 0) out vec4 fragColor;
layout(location = 1) out vec4 brightColor;

void main() {
    fragColor = vec4(0.95, 0.95, 0.95, 0.4);
    brightColor = vec4(0.0);
}
