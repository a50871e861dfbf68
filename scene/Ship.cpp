// Advances 30 units per second along -z and turns -100 degrees per second about its own y axis.
#include "scene/Ship.h"

#include <utility>

Ship::Ship(Shader* shader, std::string name, std::string modelPath)
    : GameObject(shader, std::move(name), std::move(modelPath)) {}

Ship::~Ship() = default;

void Ship::update(double deltaTime) {
    deltaTime_ = deltaTime;
    const float f = static_cast<float>(deltaTime);
    translate(glm::vec3(0.0f, 0.0f, -30.0f * f));
    rotate(static_cast<float>(deltaTime * -100.0), 'y');
}
