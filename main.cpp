// CliffHop's entry point; the game itself lives in the libraries so tests and tools share it.
#include "app/Game.h"

int main(int argc, char** argv) { return runGame(argc, argv); }
