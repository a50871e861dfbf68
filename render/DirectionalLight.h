// The sun light: Phong colour terms and a position and target from which its direction follows.
// Whoever moves position or target calls aimAtTarget so the direction stays normalize(target - position).
#pragma once

#include <glm/vec3.hpp>
#include <string>

struct DirectionalLight {
    explicit DirectionalLight(std::string lightName);

    // direction = normalize(target - position), with a double-precision square root.
    void aimAtTarget();

    std::string name;
    glm::vec3 direction{0.0f};
    glm::vec3 target{0.0f, 0.0f, 0.0f};
    glm::vec3 position{1.0f, 1.0f, -1.0f};
    glm::vec3 color{0.3f, 0.3f, 0.3f};
    glm::vec3 ambient{0.2f, 0.2f, 0.2f};
    glm::vec3 diffuse{1.0f, 1.0f, 1.0f};
    glm::vec3 specular{1.0f, 1.0f, 1.0f};
};

extern DirectionalLight* gSunLight;  // createSunLight; read by makeShader; owned by the sun body

// Normalises by the double-precision length of the single-precision vector (zero stays zero).
glm::vec3 normalizeVector(const glm::vec3& v);
float vectorLength(const glm::vec3& v);
