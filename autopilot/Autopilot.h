// The autopilot: plays the game with only what a player has. Each frame it looks at the game as
// the screen shows it (AutopilotView), and answers with a cursor move and the left button
// (FrameInput), which go through the same seams as a real mouse: applyCursorMove and ControlsIO.
// It picks handles ahead, turns the camera onto one until the targeting marks it, grips, swings
// and lets go when its look-ahead (SwingPlanner) says the release carries it furthest.
#pragma once

#include "autopilot/Simulation.h"
#include "autopilot/SwingPlanner.h"
#include "core/GhostPath.h"
#include "render/Camera.h"

#include <glm/vec3.hpp>
#include <string>
#include <vector>

// What the player can see or knows in one frame; never a pointer into the game.
struct AutopilotView {
    double frameTime = 0.0;            // this frame's time, as the frame-time display shows it
    Camera camera{800.0f, 600.0f, glm::mat4(1.0f)};  // a copy of the view: eye, direction, projection
    glm::vec3 eyeLift{0.0f, 2.0f, 0.0f};  // the camera's height above the player
    bool invertY = false;              // the player's own mouse setting
    float aimHalfWidth = 40.0f;        // the aim box around the window centre, in pixels
    float aimHalfHeight = 40.0f;
    float gripRange = 250.0f;          // how near along the canyon a handle must be to light up
    std::vector<glm::vec3> handles;    // where the handles stand, in the game's order
    std::vector<bool> handleVisible;
    std::vector<bool> handleLit;       // drawn in the targeted (orange) highlight
    std::vector<bool> handleHeld;      // drawn in the held (blue) highlight
    bool targetMarked = false;         // the player has a target it could grip now
    float cubeCentreZ = 1000.0f;       // where the cube's centre is along the canyon
    float floorHeight = -86.0f;        // the floor and walls of the canyon
    float leftLimit = -140.0f;
    float rightLimit = 150.0f;
    bool gameOver = false;
};

// Reads the running game (world, camera, handles, cube, level bounds) into a view.
AutopilotView observeGame(double frameTime);

class Autopilot {
public:
    // replanEvery: seconds between fresh looks ahead while a handle is held (0: only after each
    // grip); a frame time that varies makes the predictions drift, and replanning corrects them.
    explicit Autopilot(PlannerSettings settings = PlannerSettings{}, double replanEvery = 0.0);

    FrameInput decide(const AutopilotView& view);

    int gripsMade() const;
    int plansMade() const;

private:
    void updateBelief(const AutopilotView& view);
    void replan(const AutopilotView& view);
    // Cursor move (whole pixels) that turns the camera from its present view towards a point.
    void aimAt(const AutopilotView& view, const glm::vec3& point, FrameInput& input) const;
    // Cursor move that turns the camera towards a point, where the box may show any handle.
    void lookTowards(const AutopilotView& view, const glm::vec3& point, FrameInput& input) const;

    SwingPlanner planner_;
    double replanEvery_;
    long frame_ = 0;
    bool started_ = false;
    double lastFrameTime_ = 0.0;
    glm::vec3 lastPosition_{0.0f};
    glm::vec3 lastVelocity_{0.0f};
    glm::vec3 velocity_{0.0f};
    glm::vec3 previousVelocity_{0.0f};
    int held_ = -1;
    float ropeLength_ = 0.0f;
    Plan plan_;
    long planFrame_ = 0;
    int gripsMade_ = 0;
    int plansMade_ = 0;
};

// One game played by the autopilot in the simulation, with the figures of its end.
struct AutopilotRun {
    int distance = 0;      // the distance the game recorded when it was lost (or reached)
    int grips = 0;         // handles gripped (grip sounds played)
    double seconds = 0.0;  // game time survived
    std::string cause;     // "floor", "side", "cube", or "none" when time ran out
    GhostPath path;        // the run as the game records it for a ghost, with its distance
};

AutopilotRun runAutopilot(double frameTime, double maxSeconds = 400.0,
                          PlannerSettings settings = PlannerSettings{});
// The cause of a loss by the game-over test's order, for the present player and cube.
std::string lossCause();
