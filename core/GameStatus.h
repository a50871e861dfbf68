// The state of the running game that every layer may read: whether it runs, whether it is over
// and with which distance, whether the player is frozen and whether the distance shows. Only the
// controls, the game-over test and the restart write it.
#pragma once

#include <cstdint>

struct GameStatus {
    bool running = true;           // cleared by ESC or END in processInput
    bool gameOver = false;         // set by checkGameOver, cleared by restartGame
    int32_t achievedDistance = 0;  // set with gameOver; reset by restartGame
    bool frozen = false;           // flipped by SHIFT in processInput
    bool showDistance = true;      // cleared by the game-over screen, set by restartGame
};

extern GameStatus gGameStatus;
