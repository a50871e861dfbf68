// Look-ahead for the autopilot: tries when to let go of the held handle, how long to fly, and
// which handle to grip next, by running copies of the player's equations (SwingModel) a few
// grips ahead, and keeps the option that leaves the player furthest ahead of the cube.
// It works on a snapshot of what the player sees and never touches the game.
#pragma once

#include "autopilot/SwingModel.h"

#include <vector>

// The situation at the start of a frame, before its controls run.
struct PlanSituation {
    SwingState state;               // the player after the last frame
    int heldHandle = -1;            // index into handles, or -1 in free flight
    double frameTime = 1.0 / 60.0;  // assumed for every frame ahead
    std::vector<glm::vec3> handles; // every handle's position, in the game's list order
    float floorHeight = -86.0f;     // lost at or below
    float leftLimit = -140.0f;      // lost below
    float rightLimit = 150.0f;      // lost above
    float gripRange = 250.0f;       // largest z distance at which a handle can be aimed
    float cubeCentreZ = 1000.0f;    // the cube's centre now
    float cubeSpeed = 30.0f;        // towards -z
};

// One grip cycle: let go after releaseIn frames (0: this frame's controls let go), fly, and grip
// `handle` in the frame gripIn frames from now; the camera must land on it the frame before.
struct PlanStep {
    int releaseIn = 0;
    int gripIn = 1;
    int handle = -1;  // -1: no further grip, the final flight
};

struct Plan {
    PlanStep first;
    bool valid = false;
    bool survives = false;      // the chosen line stays clear of the floor, walls and cube
    double score = 0.0;
    double predictedEnd = 0.0;  // for a final flight, the distance it ends at; otherwise 0
};

struct PlannerSettings {
    int depth = 3;                // grip cycles looked ahead
    int beamWidth = 8;            // partial lines kept per cycle
    int candidates = 3;           // nearest handles ahead tried per grip
    double maxHold = 6.0;         // seconds a handle is held at most
    double maxFlight = 1.5;       // seconds of free flight before a grip at most
    double fineStep = 0.05;       // seconds between the release moments tried for the present swing
    double evaluationHold = 3.0;  // seconds of holding a fresh grip looked at to value it
    double safetyHold = 2.0;      // a moment to let go counts only if holding on survives this long
    double energyWeight = 0.5;    // share of the carried energy (as height it could buy) counted as distance
};

class SwingPlanner {
public:
    explicit SwingPlanner(PlannerSettings settings = PlannerSettings{});
    Plan plan(const PlanSituation& situation) const;

private:
    PlannerSettings settings_;
};
