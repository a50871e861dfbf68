// Mouse look turns yaw and pitch by 0.25 degrees per pixel; pitch stays within [-89, 89].
#include "render/Camera.h"

#include "core/AppSettings.h"

#include <glm/geometric.hpp>
#include <cmath>

// Turns yaw and pitch into the camera's three axes and builds the view matrix from them. A cursor
// move becomes a pixel offset in applyCursorMove, then degrees in turnCamera, which clamps the
// pitch and refreshes the axes. Code that sets yaw or pitch directly must call updateVectors
// itself, while a new position needs nothing, as viewMatrix reads it on each call.
MouseLook gMouseLook;
Camera* gCamera = nullptr;

namespace {

constexpr float kDegreesToRadians = 0.017453292f;

// Normalises by multiplying with the reciprocal of the length.
glm::vec3 normalizeByReciprocal(const glm::vec3& v) {
    // The vector must not be zero, as the reciprocal of its length would then be infinite.
    const float length = std::sqrt(glm::dot(v, v));
    return v * (1.0f / length);
}

}  // namespace

Camera::Camera(float width, float height, const glm::mat4& projectionMatrix)
    : projection(projectionMatrix), screenWidth(width), screenHeight(height), invertY(gAppSettings.invertY) {
    updateVectors();
}

void Camera::updateVectors() {
    const float yawRadians = yaw * kDegreesToRadians;
    const float pitchRadians = pitch * kDegreesToRadians;
    const glm::vec3 f(std::cos(yawRadians) * std::cos(pitchRadians), std::sin(pitchRadians),
                      std::sin(yawRadians) * std::cos(pitchRadians));
    // Each axis is built from the one before, so the order matters. The starting yaw of -90 and
    // pitch of 0 give front (0, 0, -1), right (1, 0, 0) and up (0, 1, 0), within rounding.
    front = normalizeByReciprocal(f);
    right = normalizeByReciprocal(glm::cross(front, worldUp));
    up = normalizeByReciprocal(glm::cross(right, front));
}

glm::mat4 Camera::viewMatrix() const { return lookAtMatrix(position, position + front, up); }

glm::mat4 lookAtMatrix(const glm::vec3& eye, const glm::vec3& centre, const glm::vec3& upHint) {
    const glm::vec3 f = normalizeByReciprocal(centre - eye);
    const glm::vec3 s = normalizeByReciprocal(glm::cross(f, upHint));
    // Needs no normalising, since s and f are perpendicular unit vectors.
    const glm::vec3 u = glm::cross(s, f);
    glm::mat4 m(1.0f);
    // glm indexes by column first, so s, u and -f form the rows; the last column moves the eye to
    // the origin.
    m[0][0] = s.x;
    m[1][0] = s.y;
    m[2][0] = s.z;
    m[0][1] = u.x;
    m[1][1] = u.y;
    m[2][1] = u.z;
    m[0][2] = -f.x;
    m[1][2] = -f.y;
    m[2][2] = -f.z;
    m[3][0] = -glm::dot(s, eye);
    m[3][1] = -glm::dot(u, eye);
    m[3][2] = glm::dot(f, eye);
    return m;
}

void applyCursorMove(Camera& camera, MouseLook& look, double x, double y) {
    double previousX = look.lastX;
    double previousY = look.lastY;
    // The first event is measured against itself, giving a zero offset, so the view does not jump
    // to wherever the cursor happens to be.
    if (look.firstMouse) {
        look.firstMouse = false;
        previousX = x;
        previousY = y;
    }
    const float xOffset = static_cast<float>(x - previousX);
    const float yOffset = static_cast<float>(previousY - y);
    look.lastX = static_cast<float>(x);
    look.lastY = static_cast<float>(y);
    const float up = camera.mouseSensitivity * yOffset;
    turnCamera(camera, camera.mouseSensitivity * xOffset, camera.invertY ? -up : up);
}

void turnCamera(Camera& camera, float yawDegrees, float pitchDegrees) {
    camera.yaw += yawDegrees;
    camera.pitch += pitchDegrees;
    // At 90 degrees front would be parallel to worldUp and their cross product zero, leaving no
    // right axis. A pitch of 80 turned by 20 stops at 89.
    if (camera.pitch > 89.0f) camera.pitch = 89.0f;
    if (camera.pitch < -89.0f) camera.pitch = -89.0f;
    camera.updateVectors();
}
