// The sun's swing: 30 units per second along x between -300 and 300, climbing at half that speed
// towards the middle and sinking away from it, within a band 500 units high.
#include "scene/CelestialBody.h"

#include "render/DirectionalLight.h"

#include <utility>

// The base class is built first, so position_ is still zero here and the band's floor is fixed at
// 50. Later moves don't shift it.
CelestialBody::CelestialBody(Shader* shader, DirectionalLight* light, std::string name, std::string modelPath)
    : GameObject(shader, std::move(name), std::move(modelPath)), light_(light), orbitBaseHeight_(position_.y + 50.0f) {}

CelestialBody::~CelestialBody() { delete light_; }

void CelestialBody::update(double deltaTime) {
    deltaTime_ = deltaTime;
    const float f = static_cast<float>(deltaTime);
    const float s = orbitSpeed_;
    bool climb = false;
    if (movingLeft_) {
        // A frame that starts at or past the limit only turns the body round. One step can
        // overshoot -300, and the next frame then flips the direction without moving.
        if (!(position_.x > -orbitHalfWidth_)) {
            movingLeft_ = false;
            return;
        }
        translate(glm::vec3(-s * f, 0.0f, 0.0f));
        // Judged after the sideways step: moving left, the middle is still ahead while x is
        // positive.
        climb = position_.x > 0.0f;
    } else {
        if (!(position_.x < orbitHalfWidth_)) {
            movingLeft_ = true;
            return;
        }
        translate(glm::vec3(s * f, 0.0f, 0.0f));
        climb = position_.x < 0.0f;
    }
    if (climb) {
        // The height is tested before the step, so one step may pass the band's edge. With
        // deltaTime 0.1 the body goes 3 sideways and 1.5 up.
        if (position_.y <= orbitBaseHeight_ + orbitRise_) translate(glm::vec3(0.0f, 0.5f * s * f, 0.0f));
    } else {
        if (position_.y > orbitBaseHeight_) translate(glm::vec3(0.0f, -0.5f * s * f, 0.0f));
    }
}

void CelestialBody::translate(const glm::vec3& translation) { translate(translation, false); }

// Both overloads end here, so the light follows once per move.
void CelestialBody::translate(const glm::vec3& translation, bool local) {
    GameObject::translate(translation, local);
    followWithLight();
}

void CelestialBody::drawWith(Shader*, bool) { draw(false); }

DirectionalLight* CelestialBody::getLight() const { return light_; }
bool CelestialBody::isMovingLeft() const { return movingLeft_; }
float CelestialBody::getOrbitBaseHeight() const { return orbitBaseHeight_; }

void CelestialBody::followWithLight() {
    if (!light_) return;
    light_->position = getPosition();
    light_->aimAtTarget();
}
