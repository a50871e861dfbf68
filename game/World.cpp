// The World releases only what it owns (player, camera, sun body); its lists merely borrow.
#include "game/World.h"

#include "render/Camera.h"
#include "render/DirectionalLight.h"
#include "scene/CelestialBody.h"
#include "scene/Player.h"

World* gWorld = nullptr;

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
