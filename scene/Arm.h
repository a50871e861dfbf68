// The robot arm: posed beside the player while nothing is held, and sent in a straight line
// to a grip point when one is gripped. The travel ends within 3 units of the target, or at the
// target when a frame's step would carry it past (slow frames would otherwise lose the arm).
#pragma once

#include "scene/GameObject.h"

class Arm : public GameObject {
public:
    Arm(Shader* shader, std::string name, std::string modelPath);
    ~Arm() override;

    void update(double deltaTime) override;
    void startReach(const glm::vec3& target);
    // Puts the arm in its pose beside an object with the given matrices.
    void poseOn(const glm::mat4& model, const glm::mat4& inverseModel);

    bool isReaching() const;
    const glm::vec3& getReachTarget() const;

private:
    glm::vec3 reachTarget_{0.0f};
    glm::vec3 reachDirection_{0.0f};
    bool reaching_ = false;
    float reachSpeed_ = 180.0f;
};
