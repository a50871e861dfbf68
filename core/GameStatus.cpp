// The one game status record of the process; it starts as a new game.
#include "core/GameStatus.h"

GameStatus gGameStatus;
