// F4 and F5: re-set the filters of every texture the scene's models have loaded, walking the
// world's render components in list order. Glyph textures and render targets are never touched.
#include "render/TextureFiltering.h"

#include <GL/glew.h>

#include "game/Controls.h"
#include "game/World.h"
#include "render/Model.h"
#include "render/RenderComponent.h"

namespace {

template <typename SetFilters>
void forEachModelTexture(SetFilters setFilters) {
    if (gWorld == nullptr) {
        return;
    }
    for (const RenderComponent* component : gWorld->renderComponents_) {
        if (component->model != nullptr) {
            for (const Texture& texture : component->model->texturesLoaded) {
                glBindTexture(GL_TEXTURE_2D, texture.id);
                setFilters();
            }
        }
        glBindTexture(GL_TEXTURE_2D, 0);
    }
}

void setMinification() {
    const unsigned int filter = minificationFilter(gRenderToggles.mipmapMode, gRenderToggles.nearestSampling);
    if (filter != 0) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(filter));
    }
}

}  // namespace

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

void applySamplingQuality() {
    forEachModelTexture([] {
        setMinification();
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, gRenderToggles.nearestSampling ? GL_NEAREST : GL_LINEAR);
    });
}

void applyMipmapMode() {
    forEachModelTexture(setMinification);
}
