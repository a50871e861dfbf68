// Restart restores the start poses, the game state and the ghost's start; the world, the
// switches, the rope and the grip points stay as they are.
#include "game/Restart.h"

#include "core/GameStatus.h"
#include "game/GhostRace.h"
#include "game/Level.h"
#include "render/Camera.h"
#include "scene/CelestialBody.h"
#include "scene/Player.h"
#include "scene/Ship.h"

void restartGame() {
    Player* player = gSceneHandles.player;
    if (player) player->setMatrices(gStartPoses.player, gStartPoses.playerInverse);
    gGameStatus.gameOver = false;
    gGameStatus.achievedDistance = 0;
    gGameStatus.showDistance = true;
    if (player && player->camera_) player->camera_->position = player->getPosition() + player->cameraOffset_;
    if (gSceneHandles.sunBody) gSceneHandles.sunBody->setMatricesKeepPosition(gStartPoses.sun, gStartPoses.sunInverse);
    if (player) player->resetMotionRequested_ = true;
    if (gSceneHandles.ship) gSceneHandles.ship->setMatricesKeepPosition(gStartPoses.ship, gStartPoses.shipInverse);
    gGhostRace.restart();
}
