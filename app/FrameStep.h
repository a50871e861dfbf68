// The GL-free step of a frame: the game status record, the scene update (objects, sun body, sun
// light and sun lead) and the game-over test. The frame loop, the controls, the restart and the
// windowless simulation all run the game through these; nothing here draws.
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

// Updates every object in list order, then the sun body; aims the sun light at the player and
// keeps the sun body sunLead_ ahead of it.
void updateScene(double deltaTime);

// The game-over test; records achievedDistance only on the first losing frame. Returns gameOver.
bool checkGameOver();

// A value truncated towards zero and held within the 32-bit range; 0 for a value that is not a
// number. The recorded and the shown distances both go through it.
int32_t truncateToInt(double value);
