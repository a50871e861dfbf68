// The player's step: gravity, an averaged integration, the rope's soft pull, then the velocity
// derived from the displacement actually covered, so the rope's corrections carry into flight.
#include "scene/Player.h"

#include "render/Camera.h"
#include "render/DirectionalLight.h"
#include "scene/AimBox.h"
#include "scene/Arm.h"
#include "scene/GripPoint.h"

#include <cmath>
#include <utility>

Player::Player(Shader* shader, Camera* camera, std::string name, std::string modelPath)
    : GameObject(shader, std::move(name), std::move(modelPath)), camera_(camera) {
    lastPosition_ = position_;
    if (camera_) camera_->position = position_ + cameraOffset_;
}

Player::~Player() {
    delete arm_;
    delete aimBox_;
}

void Player::update(double deltaTime) {
    deltaTime_ = deltaTime;
    updateAimTarget();
    const float f = static_cast<float>(deltaTime_);
    // Frozen, or a frame in which no time passed: the player stays exactly as it was, velocities
    // and a waiting reset included.
    if (!movementEnabled_ || !(f > 0.0f)) return;
    velocity_ = velocity_ + gravity_ * f;
    move((velocity_ + previousVelocity_) * 0.5f);
    previousVelocity_ = velocity_;
    velocity_ = (position_ - lastPosition_) / f;
    lastPosition_ = position_;
    if (resetMotionRequested_) {
        resetMotion();
        resetMotionRequested_ = false;
    }
}

void Player::move(const glm::vec3& averageVelocity) {
    const float f = static_cast<float>(deltaTime_);
    translate(averageVelocity * f);
    const glm::vec3 p = position_;
    ropeDirection_ = normalizeVector(ropeAnchor_ - p);
    ropeVector_ = ropeAnchor_ - p;
    if (ropeAttached_) {
        const float length = vectorLength(ropeVector_);
        if (length > ropeLength_) translate(ropeDirection_ * (length - ropeLength_) * f);
        if (ropeLength_ > 0.0f) {
            ropeLength_ = static_cast<float>(ropeLength_ - (ropeLength_ / 20.0) * deltaTime_);
        }
    }
    if (camera_) camera_->position = position_ + cameraOffset_;
    poseArm();
}

void Player::resetMotion() {
    velocity_ = glm::vec3(0.0f);
    previousVelocity_ = glm::vec3(0.0f);
    lastPosition_ = position_;
}

void Player::attachRope(const glm::vec3& anchor) {
    ropeAnchor_ = anchor;
    const glm::vec3 p = position_;
    ropeDirection_ = normalizeVector(anchor - p);
    ropeVector_ = anchor - p;
    ropeLength_ = vectorLength(ropeVector_);
    ropeAttached_ = true;
}

bool projectToWindow(const Camera& camera, const glm::vec3& point, float& sx, float& sy) {
    const glm::vec4 clip = camera.projection * camera.viewMatrix() * glm::vec4(point, 1.0f);
    // A point behind the camera has no image, whatever the division by w would give.
    if (!(clip.w > 0.0f)) return false;
    sx = camera.screenWidth * ((clip.x / clip.w + 1.0f) * 0.5f);
    sy = camera.screenHeight * ((clip.y / clip.w + 1.0f) * 0.5f);
    return true;
}

// Handles light up as they enter the aim box, as the design has it, but the target always follows
// what the screen shows: a handle leaving takes the target away only when it is the target (a held
// or let-go handle keeps its mark and would otherwise clear another handle's target), and while
// the target is not lit (gone, gripped or let go) the lit handle in the box that lit up last
// takes over. So an orange handle is always what a click grips; with none lit and no target, a
// handle let go inside the box is (the one that lit up last).
void Player::updateAimTarget() {
    if (!gripPoints_ || !aimBox_ || !camera_) return;
    const glm::vec3 p = position_;
    GripPoint* newestLitInside = nullptr;
    GripPoint* newestLetGoInside = nullptr;
    for (GripPoint* g : *gripPoints_) {
        if (!g->isVisible()) continue;
        const glm::vec3 gp = g->getPosition();
        if (!(gripRange_ >= std::fabs(gp.z - p.z))) continue;
        float sx = 0.0f, sy = 0.0f;
        const bool inside = projectToWindow(*camera_, gp, sx, sy) && aimBox_->minX <= sx &&
                            sx <= aimBox_->maxX && aimBox_->minY <= sy && sy <= aimBox_->maxY;
        if (inside) {
            if (!g->isTargeted()) {
                if (!g->isHeld()) {
                    g->setTargeted(true);
                    g->setLitOrder(++litCount_);
                }
                hasTarget_ = true;
                target_ = g;
            }
            if (g->isLit() && (!newestLitInside || g->litOrder() > newestLitInside->litOrder())) newestLitInside = g;
            if (g->isTargeted() && !g->isHeld() && !g->isLit() &&
                (!newestLetGoInside || g->litOrder() > newestLetGoInside->litOrder()))
                newestLetGoInside = g;
        } else {
            if (!g->isTargeted()) continue;
            if (!g->isHeld()) g->setTargeted(false);
            if (g == target_) {
                hasTarget_ = false;
                target_ = nullptr;
            }
        }
    }
    if (newestLitInside && !(target_ && target_->isLit())) {
        hasTarget_ = true;
        target_ = newestLitInside;
    } else if (!target_ && newestLetGoInside) {
        hasTarget_ = true;
        target_ = newestLetGoInside;
    }
}

void Player::poseArm() {
    if (heldGripPoint_ || !arm_) return;
    arm_->poseOn(modelMatrix_, inverseModelMatrix_);
}

void Player::gripTarget() {
    if (!target_) return;
    heldGripPoint_ = target_;
    heldGripPoint_->setHeld(true);
    const glm::vec3 anchor = heldGripPoint_->getPosition();
    if (arm_) arm_->startReach(anchor);
    attachRope(anchor);
}

void Player::refreshRope() {
    const glm::vec3 p = position_;
    ropeDirection_ = normalizeVector(ropeAnchor_ - p);
    ropeVector_ = ropeAnchor_ - p;
}

void Player::releaseGrip() {
    if (heldGripPoint_) {
        heldGripPoint_->setHeld(false);
        heldGripPoint_ = nullptr;
    }
    ropeAnchor_ = glm::vec3(0.0f);
    ropeDirection_ = glm::vec3(0.0f);
    ropeVector_ = glm::vec3(0.0f);
    ropeLength_ = 0.0f;
    ropeAttached_ = false;
}
