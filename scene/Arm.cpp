// The arm travels at a constant speed in the direction fixed when the reach started.
#include "scene/Arm.h"

#include "render/DirectionalLight.h"

#include <glm/geometric.hpp>
#include <utility>

Arm::Arm(Shader* shader, std::string name, std::string modelPath)
    : GameObject(shader, std::move(name), std::move(modelPath)) {}

Arm::~Arm() = default;

void Arm::update(double deltaTime) {
    deltaTime_ = deltaTime;
    if (!reaching_) return;
    const float f = static_cast<float>(deltaTime);
    const float step = reachSpeed_ * f;
    const float remaining = glm::dot(reachTarget_ - position_, reachDirection_);
    if (step >= remaining) {
        // The step would reach or pass the target: stop on it instead of flying on.
        translate(reachDirection_ * remaining);
    } else {
        translate(reachDirection_ * step);
    }
    if (vectorLength(reachTarget_ - position_) < 3.0f || step >= remaining) {
        reachTarget_ = glm::vec3(0.0f);
        reachDirection_ = glm::vec3(0.0f);
        reaching_ = false;
    }
}

void Arm::startReach(const glm::vec3& target) {
    reachTarget_ = target;
    reaching_ = true;
    reachDirection_ = normalizeVector(target - position_);
}

void Arm::poseOn(const glm::mat4& model, const glm::mat4& inverseModel) {
    modelMatrix_ = model;
    inverseModelMatrix_ = inverseModel;
    rotate(-90.0f, 'y');
    rotate(-45.0f, 'x');
    translate(glm::vec3(1.0f, 1.5f, 0.0f));
    scale(glm::vec3(3.0f, 0.5f, 0.5f));
    scale(glm::vec3(0.5f, 0.5f, 0.5f));
}

bool Arm::isReaching() const { return reaching_; }
const glm::vec3& Arm::getReachTarget() const { return reachTarget_; }
