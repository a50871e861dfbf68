// The box test works on homogeneous clip coordinates, before any division by w, so it holds for
// boxes that reach behind the eye too. It is conservative: a box that straddles two planes'
// corners without meeting the volume is still drawn.
#include "render/ViewCulling.h"

#include "render/Model.h"

#include <glm/vec4.hpp>

bool boxOutsideClipVolume(const glm::mat4& clipFromModel, const glm::vec3& boxMin, const glm::vec3& boxMax) {
    glm::vec4 corners[8];
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner((i & 1) ? boxMax.x : boxMin.x, (i & 2) ? boxMax.y : boxMin.y,
                               (i & 4) ? boxMax.z : boxMin.z);
        corners[i] = clipFromModel * glm::vec4(corner, 1.0f);
    }
    for (int axis = 0; axis < 3; ++axis) {
        bool allBelow = true;
        bool allAbove = true;
        for (const glm::vec4& c : corners) {
            allBelow = allBelow && c[axis] < -c.w;
            allAbove = allAbove && c[axis] > c.w;
        }
        if (allBelow || allAbove) return true;
    }
    return false;
}

bool mayBeInView(const Model* model, const glm::mat4& modelMatrix, const glm::mat4& viewProjection) {
    if (!model || !model->hasBounds) return true;
    return !boxOutsideClipVolume(viewProjection * modelMatrix, model->boundsMin, model->boundsMax);
}
