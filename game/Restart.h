// Puts a running or lost game back to its start poses without rebuilding anything.
#pragma once

void restartGame();
