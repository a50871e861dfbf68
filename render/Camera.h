// The one camera: eye position (moved by the player), a view direction turned by the mouse,
// and the projection fixed at start-up. Also the mouse-look state and the turn a cursor move makes;
// the game builds it and turns it on each cursor move.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

struct Camera {
    Camera(float width, float height, const glm::mat4& projectionMatrix);

    void updateVectors();              // front, right and up from yaw and pitch
    glm::mat4 viewMatrix() const;      // lookAt(position, position + front, up), computed per call

    glm::vec3 position{0.0f, 0.0f, 3.0f};
    glm::vec3 front{0.0f, 0.0f, -1.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    glm::vec3 worldUp{0.0f, 1.0f, 0.0f};
    glm::vec3 right{0.0f};
    glm::mat4 projection{1.0f};
    float screenWidth = 0.0f;
    float screenHeight = 0.0f;
    float mouseSensitivity = 0.25f;
    float yaw = -90.0f;
    float pitch = 0.0f;
    bool invertY = false;
};

// Cursor state of the mouse look, process-wide; written by createWindow and onCursorMoved.
struct MouseLook {
    bool firstMouse = true;  // createWindow sets it; the first cursor event clears it
    float lastX = 0.0f;      // createWindow, then onCursorMoved
    float lastY = 0.0f;      // createWindow, then onCursorMoved
};

extern MouseLook gMouseLook;
extern Camera* gCamera;  // createCamera; read by makeShader

// Turns the camera by a cursor move to (x, y) window pixels, y downwards.
void applyCursorMove(Camera& camera, MouseLook& look, double x, double y);

// Turns the camera right by yawDegrees and up by pitchDegrees (the mouse look and a gamepad's
// stick); pitch stays within [-89, 89].
void turnCamera(Camera& camera, float yawDegrees, float pitchDegrees);

// The right-handed look-at of the game, with the game's own normalisation.
glm::mat4 lookAtMatrix(const glm::vec3& eye, const glm::vec3& centre, const glm::vec3& upHint);
