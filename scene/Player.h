// The player's sphere: gravity, a rope that pulls softly and shortens while a handle is held,
// a velocity derived anew from the displacement of every step, the camera carried along, the
// arm posed beside it, and the targeting of handles through the aim box.
#pragma once

#include "scene/GameObject.h"

#include <list>

class Arm;
class GripPoint;
struct AimBox;
struct Camera;

class Player : public GameObject {
public:
    Player(Shader* shader, Camera* camera, std::string name, std::string modelPath);
    ~Player() override;

    void update(double deltaTime) override;
    void move(const glm::vec3& averageVelocity);
    void resetMotion();
    void attachRope(const glm::vec3& anchor);
    void updateAimTarget();
    void poseArm();

    void gripTarget();
    void refreshRope();
    void releaseGrip();

    glm::vec3 gravity_{0.0f, -9.8f, 0.0f};
    float gripRange_ = 250.0f;
    bool ropeAttached_ = false;
    glm::vec3 ropeAnchor_{0.0f};
    glm::vec3 ropeDirection_{0.0f};
    float ropeLength_ = 0.0f;
    glm::vec3 ropeVector_{0.0f};
    glm::vec3 velocity_{0.0f};
    GripPoint* heldGripPoint_ = nullptr;
    int distance_ = 0;
    Arm* arm_ = nullptr;
    Camera* camera_;
    glm::vec3 cameraOffset_{0.0f, 2.0f, 0.0f};
    AimBox* aimBox_ = nullptr;
    std::list<GripPoint*>* gripPoints_ = nullptr;
    bool hasTarget_ = false;
    GripPoint* target_ = nullptr;
    unsigned long litCount_ = 0;  // handles lit so far: each new one's lit order
    float sunLead_ = 500.0f;
    bool movementEnabled_ = true;
    bool resetMotionRequested_ = false;
    glm::vec3 lastPosition_{0.0f};
    glm::vec3 previousVelocity_{0.0f};
};

// Where a world point lands in the window (pixels, origin lower left), or false when it lies
// behind the camera and so has no image.
bool projectToWindow(const Camera& camera, const glm::vec3& point, float& sx, float& sy);
