// The player's position is the model-space point (1, 1, 1) carried through its matrix, less 1; for
// a pure translation t that is (1 + t) - 1 per axis, rounded as the matrix product rounds it.
#include "autopilot/SwingModel.h"

#include "render/DirectionalLight.h"

namespace {

// Moves a SwingState forward one frame at a time, with attach and release switching the rope
// between steps. The translation is what gets moved; position is derived from it again after every
// move, so both change only through translate.
const glm::vec3 kGravity(0.0f, -9.8f, 0.0f);

// Not a no-op in floats: a t of 1e-9 vanishes in 1 + t and gives 0.
glm::vec3 positionOfTranslation(const glm::vec3& t) { return (glm::vec3(1.0f) + t) - glm::vec3(1.0f); }

void translate(SwingState& s, const glm::vec3& by) {
    s.translation = s.translation + by;
    s.position = positionOfTranslation(s.translation);
}

}  // namespace

SwingState SwingModel::atRest(const glm::vec3& position) {
    SwingState s;
    s.translation = position;
    s.position = positionOfTranslation(position);
    s.lastPosition = s.position;
    return s;
}

void SwingModel::step(SwingState& s, double deltaTime) {
    const float f = static_cast<float>(deltaTime);
    s.velocity = s.velocity + kGravity * f;
    // From rest with f = 0.1, velocity becomes -0.98, its average with 0 is -0.49, and the move is
    // -0.049.
    translate(s, ((s.velocity + s.previousVelocity) * 0.5f) * f);
    if (s.ropeAttached) {
        const glm::vec3 toAnchor = s.anchor - s.position;
        const glm::vec3 direction = normalizeVector(toAnchor);
        const float length = vectorLength(toAnchor);
        // A soft pull: 2 units too long at f = 0.1 moves only 0.2 towards the anchor.
        if (length > s.ropeLength) translate(s, direction * (length - s.ropeLength) * f);
        if (s.ropeLength > 0.0f) s.ropeLength = static_cast<float>(s.ropeLength - (s.ropeLength / 20.0) * deltaTime);
    }
    // Must precede the next line, which replaces the integrated velocity with the one really
    // travelled, rope pull included.
    s.previousVelocity = s.velocity;
    if (f > 0.0f) s.velocity = (s.position - s.lastPosition) / f;
    s.lastPosition = s.position;
}

void SwingModel::attach(SwingState& s, const glm::vec3& anchor) {
    s.anchor = anchor;
    s.ropeLength = vectorLength(anchor - s.position);
    s.ropeAttached = true;
}

void SwingModel::release(SwingState& s) {
    s.ropeAttached = false;
    s.anchor = glm::vec3(0.0f);
    s.ropeLength = 0.0f;
}
