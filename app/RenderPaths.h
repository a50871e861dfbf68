// The drawing of one frame by the path the display switches select, and the frame's report of a
// GL error. Paths: W wireframe (scene straight to the window); otherwise the depth pass first,
// then S (depth map view), B (bloom and its post effect) or P (lit scene straight to the window).
#pragma once

#include <iosfwd>

// Draws the frame by the path the display switches select.
void renderFrame();

// Two steps of renderFrame, public for the benchmarks: the sun's depth pass (its framebuffer, every
// object but the sun body, the overlay; then the window's framebuffer and viewport, cleared), and
// drawing the scene (every object with its own shader, the sun body, the overlay).
void depthPass();
void drawScene();

// Reports one GL error code (0 reports nothing).
void reportGlError(unsigned int code, std::ostream& out, std::ostream& err);
