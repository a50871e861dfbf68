// F4 and F5 re-set the filters of textures already loaded; a filter of 0 is left as it is, so the
// mipmap switch touches only minification.
#include "render/TextureFiltering.h"

#include <GL/glew.h>

#include "render/Model.h"

unsigned int minificationFilter(int mipmapMode, bool nearestSampling) {
    switch (mipmapMode) {
        case 0:
            return nearestSampling ? GL_NEAREST : GL_LINEAR;
        case 1:
            return nearestSampling ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_NEAREST;
        case 2:
            return nearestSampling ? GL_NEAREST_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_LINEAR;
        default:
            return 0;
    }
}

unsigned int magnificationFilter(bool nearestSampling) { return nearestSampling ? GL_NEAREST : GL_LINEAR; }

void refilterModelTextures(const Model* model, unsigned int minFilter, unsigned int magFilter) {
    if (model != nullptr) {
        for (const Texture& texture : model->texturesLoaded) {
            glBindTexture(GL_TEXTURE_2D, texture.id);
            if (minFilter != 0) {
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(minFilter));
            }
            if (magFilter != 0) {
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(magFilter));
            }
        }
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}
