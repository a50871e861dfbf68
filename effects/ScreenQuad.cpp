// The quad's vertices cover normalised device coordinates -1..1 with texture coordinates 0..1.
#include "effects/ScreenQuad.h"

#include <GL/glew.h>

namespace {

// Keeps one interleaved vertex list and uploads it for each quad. build() needs a current GL
// context and must precede draw(), which binds only the vertex array because that records the
// attribute layout and its buffer.
constexpr GLfloat kQuadVertices[] = {
    -1.0f, 1.0f,  0.0f, 0.0f, 1.0f,
    -1.0f, -1.0f, 0.0f, 0.0f, 0.0f,
    1.0f,  1.0f,  0.0f, 1.0f, 1.0f,
    1.0f,  -1.0f, 0.0f, 1.0f, 0.0f,
};
constexpr GLsizei kStride = 5 * sizeof(GLfloat);

}  // namespace

void ScreenQuad::build() {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(kQuadVertices), kQuadVertices, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride, nullptr);
    glEnableVertexAttribArray(1);
    // Texture coordinates start 12 bytes into each 20-byte vertex.
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(3 * sizeof(GLfloat)));
    glBindVertexArray(0);
}

void ScreenQuad::draw() const {
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
}

void ScreenQuad::release() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    // GL ignores name 0 on deletion, so a repeated release does nothing.
    vao_ = 0;
    vbo_ = 0;
}
