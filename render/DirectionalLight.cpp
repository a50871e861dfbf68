// Vector lengths use a double-precision square root of the single-precision sum of squares.
#include "render/DirectionalLight.h"

#include <cmath>
#include <utility>

DirectionalLight* gSunLight = nullptr;

float vectorLength(const glm::vec3& v) {
    const float sum = v.x * v.x + v.y * v.y + v.z * v.z;
    return static_cast<float>(std::sqrt(static_cast<double>(sum)));
}

glm::vec3 normalizeVector(const glm::vec3& v) {
    const float length = vectorLength(v);
    if (length == 0.0f) return glm::vec3(0.0f);
    return v / length;
}

DirectionalLight::DirectionalLight(std::string lightName) : name(std::move(lightName)) { aimAtTarget(); }

void DirectionalLight::aimAtTarget() { direction = normalizeVector(target - position); }
