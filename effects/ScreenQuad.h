// The full-window quad every effect pass draws with: four vertices of position (x, y, z) and
// texture coordinates (u, v), drawn as a triangle strip at z = 0. Each effect owns its own quad;
// build() and release() make and delete its GL objects (nothing happens on destruction).
#pragma once

class ScreenQuad {
public:
    void build();
    void draw() const;  // binds its vertex array only for the draw
    void release();

    unsigned int vao_ = 0;
    unsigned int vbo_ = 0;
};
