// Draws the ghost in the lit scene, after everything opaque: the player's sphere at the ghost's
// place with the "ghost" program, and its rope while it grips. Nothing of it exists on the GPU
// until there is a ghost to draw, so a game without one makes the same GL calls as before.
#pragma once

// Draws the ghost when there is one, it is shown and it is not too near the camera.
void drawGhost();

// Releases the ghost's program and rope buffers; at teardown, while the context exists.
void releaseGhostView();
