// Construction of the one level: player and arm, 14 canyon segments, decorations, the chasing
// ship, the sun body, 41 grip points in two rows and the crosshair, each announced on the console.
// Also the process-wide limits, start poses and scene handles that later modules read.
#pragma once

#include <glm/mat4x4.hpp>

struct AimBox;
class CelestialBody;
class GameObject;
class Player;
class Ship;

struct LevelBounds {
    float floorHeight = 0.0f;  // buildLevel: first canyon segment's height - 180
    float rightLimit = 0.0f;   // buildLevel: 150
    float leftLimit = 0.0f;    // buildLevel: 140 (lost below -leftLimit)
};

struct StartPoses {
    glm::mat4 player{1.0f};         // buildLevel
    glm::mat4 playerInverse{1.0f};  // buildLevel
    glm::mat4 sun{1.0f};            // buildLevel
    glm::mat4 sunInverse{1.0f};     // buildLevel
    glm::mat4 ship{1.0f};           // buildLevel
    glm::mat4 shipInverse{1.0f};    // buildLevel
};

struct SceneHandles {
    Player* player = nullptr;         // buildLevel
    Ship* ship = nullptr;             // buildLevel
    CelestialBody* sunBody = nullptr; // buildLevel
    AimBox* aimBox = nullptr;         // buildLevel
};

struct LevelCounters {
    int canyonSegmentCount = 0;  // buildLevel
    int leftGripCount = 0;       // buildLevel
    int rightGripCount = 0;      // buildLevel
};

extern LevelBounds gLevelBounds;
extern StartPoses gStartPoses;
extern SceneHandles gSceneHandles;
extern LevelCounters gLevelCounters;

// When false, attachRenderComponent gives objects an empty component instead of importing the
// model file: for logic that runs without a GL context. The game leaves it true.
extern bool gLoadModels;

// Creates the object's render component and loads its model from its model path.
void attachRenderComponent(GameObject* object);
// Writes the object's name followed by " created." as a line.
void announceCreated(const GameObject* object);

// Builds the level into gWorld (which must hold its camera and the sun light).
void buildLevel();

// The grip point that 'S' adds: "grip9" at (0, -16, -10), scale 1.
void spawnGripPoint();
