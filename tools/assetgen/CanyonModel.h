// One segment of the canyon. It is designed in level units around the segment's own placement
// (x across the canyon, y up, z along it, the segment spanning z from +200 to -200) and stored in
// model space, which the level's rotations and scale of 100 carry back to level units.
#pragma once

#include "tools/assetgen/ColladaWriter.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

// The model matrix the level gives segment k: T(0, -5, -400 k) * Ry(90) * Rx(-90) * S(100).
glm::mat4 canyonSegmentMatrix(int k);
// The model-space point that segment 0 places at the given level point.
glm::vec3 canyonModelFromLevel(const glm::vec3& level);
// The matching direction change for normals (a pure rotation).
glm::vec3 canyonModelDirection(const glm::vec3& levelDirection);

const float kCanyonSegmentLength = 400.0f;

ModelData buildCanyon();
