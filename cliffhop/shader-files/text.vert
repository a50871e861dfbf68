// Glyph quads of the text renderer: attribute 0 holds pixel x, y and texture u, v; "projection"
// maps window pixels (origin lower left) to clip space.
#version 330 core

layout(location = 0) in vec4 vertex;

uniform mat4 projection;

out vec2 texCoords;

void main() {
    texCoords = vertex.zw;
    gl_Position = projection * vec4(vertex.xy, 0.0, 1.0);
}
