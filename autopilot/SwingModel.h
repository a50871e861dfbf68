// A scratch copy of the player's equations of motion (gravity, the averaged step, the rope's soft
// pull and shortening, the velocity derived from the displacement), for looking ahead: the
// autopilot tries options on copies of this state and never touches the game's own player.
// The arithmetic follows the player's step operation for operation, in single precision.
#pragma once

#include <glm/vec3.hpp>

struct SwingState {
    glm::vec3 translation{0.0f};       // the player's model-matrix translation
    glm::vec3 position{0.0f};          // its reported position, derived from the translation
    glm::vec3 velocity{0.0f};
    glm::vec3 previousVelocity{0.0f};
    glm::vec3 lastPosition{0.0f};
    bool ropeAttached = false;
    glm::vec3 anchor{0.0f};
    float ropeLength = 0.0f;
};

class SwingModel {
public:
    // A state at rest at the given position, no rope.
    static SwingState atRest(const glm::vec3& position);
    // One frame of the player's update (movement enabled).
    static void step(SwingState& state, double deltaTime);
    // Ties the rope taut at the present distance, as a grip does.
    static void attach(SwingState& state, const glm::vec3& anchor);
    static void release(SwingState& state);
};
