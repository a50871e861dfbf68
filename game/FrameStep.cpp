// The ghost race takes each step after the objects', so it records where the player got to.
// The distance recorded at game over is minus the player's z truncated towards zero; a z beyond
// the integer range saturates, and one that is not a number records 0.
#include "game/FrameStep.h"

#include "game/GhostRace.h"
#include "game/Level.h"
#include "game/World.h"
#include "render/DirectionalLight.h"
#include "scene/CelestialBody.h"
#include "scene/Player.h"
#include "scene/Ship.h"

#include <cmath>

void updateScene(double deltaTime) {
    Player* player = gSceneHandles.player;
    const glm::vec3 before = player ? player->getPosition() : glm::vec3(0.0f);
    for (GameObject* object : gWorld->objects_) object->update(deltaTime);
    if (player) gGhostRace.advance(deltaTime, before, *player, gGameStatus.gameOver);
    CelestialBody* sun = gSceneHandles.sunBody;
    if (!sun || !player) return;
    sun->update(deltaTime);
    DirectionalLight* light = sun->getLight();
    const glm::vec3 p = player->getPosition();
    if (light) {
        light->target = p;
        light->aimAtTarget();
    }
    const float pz = p.z;
    const float sz = sun->getPosition().z;
    if (pz - sz < player->sunLead_) sun->translate(glm::vec3(0.0f, 0.0f, pz - sz - player->sunLead_));
}

int32_t truncateToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return INT32_MAX;
    if (value <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(value);
}

bool checkGameOver() {
    Player* player = gSceneHandles.player;
    Ship* ship = gSceneHandles.ship;
    if (!player || !ship) return gGameStatus.gameOver;
    const glm::vec3 p = player->getPosition();
    const glm::vec3 q = ship->getPosition();
    const bool lost = p.y <= gLevelBounds.floorHeight || p.x > gLevelBounds.rightLimit ||
                      p.x < -gLevelBounds.leftLimit || vectorLength(q - p) <= 200.0f;
    if (lost && !gGameStatus.gameOver) {
        gGameStatus.gameOver = true;
        gGameStatus.achievedDistance = truncateToInt(-static_cast<double>(p.z));
    }
    return gGameStatus.gameOver;
}
