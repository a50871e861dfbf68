// A grip point's shader follows the last state setter called.
#include "scene/GripPoint.h"

#include <utility>

// Switches a handle between its three shaders as Player targets, grips and releases it, with
// targeted and held tracked independently.
GripPoint::GripPoint(Shader* shader, Shader* targetedShader, Shader* heldShader, std::string name,
                     std::string modelPath)
    : GameObject(shader, std::move(name), std::move(modelPath)),
      targetedShader_(targetedShader),
      heldShader_(heldShader),
      defaultShader_(shader) {}

GripPoint::~GripPoint() = default;

// Leaves held_ alone, so a call on a held handle would replace its held shader; Player checks
// isHeld() first.
void GripPoint::setTargeted(bool targeted) {
    targeted_ = targeted;
    lit_ = targeted;
    shader_ = targeted ? targetedShader_ : defaultShader_;
}

void GripPoint::setHeld(bool held) {
    held_ = held;
    // targeted_ stays set, so a handle let go inside the aim box remains unlit until it leaves and
    // re-enters.
    lit_ = false;
    shader_ = held ? heldShader_ : defaultShader_;
}

bool GripPoint::isTargeted() const { return targeted_; }
bool GripPoint::isHeld() const { return held_; }
bool GripPoint::isLit() const { return lit_; }
unsigned long GripPoint::litOrder() const { return litOrder_; }
void GripPoint::setLitOrder(unsigned long order) { litOrder_ = order; }
