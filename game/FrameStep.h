// The GL-free step of a frame: the scene update (objects, sun body, sun light and sun lead) and
// the game-over test, which writes the game status record. The frame loop, the restart and the
// windowless simulation all run the game through these; nothing here draws.
#pragma once

#include "core/GameStatus.h"

#include <cstdint>

// Updates every object in list order, then the ghost race and the sun body; aims the sun light at the player and
// keeps the sun body sunLead_ ahead of it.
void updateScene(double deltaTime);

// The game-over test; records achievedDistance only on the first losing frame. Returns gameOver.
bool checkGameOver();

// A value truncated towards zero and held within the 32-bit range; 0 for a value that is not a
// number. The recorded and the shown distances both go through it.
int32_t truncateToInt(double value);
