// The drawing of one frame by the path the display switches select, and the frame's report of a
// GL error. Paths: W wireframe (scene straight to the window); otherwise the depth pass first,
// then S (depth map view), B (bloom and its post effect) or P (lit scene straight to the window).
#pragma once

#include <iosfwd>

// Draws the frame by the path the display switches select.
void renderFrame();

// Steps of renderFrame, public for the benchmarks: the sun's depth pass (its framebuffer, every
// object in the sun's view but the sun body, the overlay; then the window's framebuffer and
// viewport, not cleared), clearing the window's colour and depth, and drawing the scene (every
// object in the camera's view with its own shader, the sun body, the overlay).
void depthPass();
void clearWindow();
void drawScene();

// Reports one GL error code (0 reports nothing).
void reportGlError(unsigned int code, std::ostream& out, std::ostream& err);
