// Every model other than the canyon: the player's sphere and its robot arm, the grip handle,
// the sun, the two decoration cubes' models (the green cube and the chasing cube) and the crosshair.
#pragma once

#include "tools/assetgen/ColladaWriter.h"

#include <glm/mat4x4.hpp>

// The posed arm's model matrix relative to its anchor beside the player:
// Ry(-90) * Rx(-45) * S(1.5, 0.25, 0.25). The arm is designed in the anchor's frame and stored
// through the inverse of this matrix, so it looks as designed once posed.
glm::mat4 armPoseMatrix();

// The model-space point that a grip's position refers to (the game uses model point (1, 1, 1)
// as an object's position; at the level's scale of 4 this is the ring's centre).
glm::vec3 handleRingCentre();

ModelData buildPinkSphere();
ModelData buildSunSphere();
ModelData buildGreenCube();
ModelData buildCubeOfDeath();
ModelData buildHandle();
ModelData buildCrosshair();
ModelData buildRoboArm();
