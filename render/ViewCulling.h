// Leaves out of a pass what cannot reach its target: an object whose model box lies wholly
// outside the clip volume of the pass's view (the camera's, or the sun's for the shadow map)
// makes no fragment there, so skipping its draw changes no pixel and saves its vertex work.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

class Model;

// True when every corner of the model-space box lies beyond one and the same plane of the clip
// volume of clipFromModel (-w <= x, y, z <= w). Corners behind the eye are handled by the same test.
bool boxOutsideClipVolume(const glm::mat4& clipFromModel, const glm::vec3& boxMin, const glm::vec3& boxMax);

// False only when the model's box is known and, placed by modelMatrix, lies outside the view's
// clip volume. A null model may always be in view.
bool mayBeInView(const Model* model, const glm::mat4& modelMatrix, const glm::mat4& viewProjection);
