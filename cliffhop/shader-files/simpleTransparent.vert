// The crosshair: drawn straight onto the screen, so its model matrix alone places it in clip
// space (the level scales the flat cross to a small mark at the centre of the window).
// Position, normal and texture coordinates at attributes 0, 1, 2; only the position is used.
#version 330 core

layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 texCoords;

uniform mat4 modelMatrix;

void main() {
    vec4 clip = modelMatrix * vec4(position, 1.0);
    // In front of everything the scene draws, so the mark is never hidden by the canyon.
    gl_Position = vec4(clip.xy, -1.0, 1.0);
}
