// The World releases only what it owns (player, camera, sun body); its lists merely borrow.
// The filter walks read the switches as they stand; glyph textures and render targets are not
// in the world's lists and are never touched.
#include "game/World.h"

#include "core/AppSettings.h"
#include "core/GameHold.h"
#include "core/RenderToggles.h"
#include "render/Camera.h"
#include "render/DirectionalLight.h"
#include "render/TextureFiltering.h"
#include "scene/CelestialBody.h"
#include "scene/Player.h"
#include "scene/RenderComponent.h"

World* gWorld = nullptr;

namespace {

// Every model texture of the world gets the minification filter the switches ask for, and
// magFilter unless it is 0.
void refilterWorldTextures(unsigned int magFilter) {
    if (gWorld == nullptr) return;
    const unsigned int minFilter = minificationFilter(gRenderToggles.mipmapMode, gRenderToggles.nearestSampling);
    for (const RenderComponent* component : gWorld->renderComponents_) {
        refilterModelTextures(component->model, minFilter, magFilter);
    }
}

}  // namespace

World::~World() {
    delete player_;
    delete camera_;
    objects_.clear();
    delete sun_;
    lights_.clear();
    renderComponents_.clear();
    gripPoints_.clear();
}

void World::addObject(GameObject* object) {
    objects_.push_back(object);
    renderComponents_.push_back(object->getRenderComponent());
}

DirectionalLight* World::findLight(const std::string& name) const {
    DirectionalLight* found = nullptr;
    for (DirectionalLight* light : lights_) {
        if (light->name == name) found = light;
    }
    return found;
}

void createCamera(const glm::mat4& projection) {
    gWorld->camera_ = new Camera(static_cast<float>(gAppSettings.windowWidth),
                                 static_cast<float>(gAppSettings.windowHeight), projection);
    gCamera = gWorld->camera_;
}

void createSunLight() {
    gSunLight = new DirectionalLight("sun");
    gWorld->lights_.push_back(gSunLight);
}

void onCursorMoved(GLFWwindow*, double x, double y) {
    // A held game does not turn; the first move after the hold starts afresh from where the cursor is.
    if (gGameHold.held()) {
        gMouseLook.firstMouse = true;
        return;
    }
    if (gWorld && gWorld->camera_) applyCursorMove(*gWorld->camera_, gMouseLook, x, y);
}

void applySamplingQuality() { refilterWorldTextures(magnificationFilter(gRenderToggles.nearestSampling)); }

void applyMipmapMode() { refilterWorldTextures(0); }
