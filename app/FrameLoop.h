// The frame loop and the game state it owns: clock, events, controls, updates, sun light and
// sun lead, the render path chosen by the display switches, the game-over test, the buffer swap
// and one GL error report per frame.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>

class ControlsIO;
struct GLFWwindow;

struct GameStatus {
    bool running = true;           // cleared by ESC or END in processInput
    bool gameOver = false;         // set by checkGameOver, cleared by restartGame
    int32_t achievedDistance = 0;  // set with gameOver; reset by restartGame
    bool frozen = false;           // flipped by SHIFT in processInput
    bool showDistance = true;      // cleared by the game-over screen, set by restartGame
};

extern GameStatus gGameStatus;

// Lets a tool drive the real game window (the autopilot demo, benchmarks): its own controls
// instead of the window's, and a call after each frame's event polling. The game sets neither.
struct FrameHooks {
    ControlsIO* controls = nullptr;                // tool; null means the window's own controls
    std::function<void(double deltaTime)> afterEvents;  // tool; may turn the camera
    std::function<void()> afterFrame;              // tool; runs after the buffer swap
};

extern FrameHooks gFrameHooks;

// Updates every object in list order, then the sun body; aims the sun light at the player and
// keeps the sun body sunLead_ ahead of it.
void updateScene(double deltaTime);

// The game-over test; records achievedDistance only on the first losing frame. Returns gameOver.
bool checkGameOver();

// Draws the frame by the path the display switches select.
void renderFrame();

// Two steps of renderFrame, public for the benchmarks: the sun's depth pass (its framebuffer, every
// object but the sun body, the overlay; then the window's framebuffer and viewport, cleared), and
// drawing the scene (every object with its own shader, the sun body, the overlay).
void depthPass();
void drawScene();

// Reports one GL error code (0 reports nothing).
void reportGlError(unsigned int code, std::ostream& out, std::ostream& err);

void runFrameLoop(GLFWwindow* window);
