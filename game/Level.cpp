// The level is fully deterministic: every object, its order, shader, model and transforms are fixed.
// Grip rows: left (-30, 50 + 15 (n mod 3), -200 n); right (30, 30, -100) first, then
// (30, 30 + 15 (n mod 3), -100 - 200 n).
#include "game/Level.h"

#include "core/AppSettings.h"
#include "game/World.h"
#include "render/Model.h"
#include "render/ShaderSet.h"
#include "scene/AimBox.h"
#include "scene/Arm.h"
#include "scene/CelestialBody.h"
#include "scene/GripPoint.h"
#include "scene/Player.h"
#include "scene/RenderComponent.h"
#include "scene/Ship.h"

#include <iostream>
#include <string>

// Builds the whole level by allocating each object, giving it a render component, entering it in
// gWorld's lists and then transforming it. buildLevel drives this from the player through to the
// crosshair, so creation order becomes the order in which the world's lists are walked. Along the
// way it fills the limits, handles and start matrices that updateScene, checkGameOver and
// restartGame read later. gWorld, its camera, the shader set and the sun light must exist first,
// and the row positions rely on the counters starting at zero.
LevelBounds gLevelBounds;
StartPoses gStartPoses;
SceneHandles gSceneHandles;
LevelCounters gLevelCounters;
bool gLoadModels = true;

namespace {

const std::string kModelDirectory = "cliffhop/models/";
const float kCanyonX = 0.0f;
const float kCanyonHeight = -5.0f;
const float kRightRowX = 30.0f;
const float kRightRowHeight = 30.0f;

void createPlayer() {
    World& world = *gWorld;
    auto* player = new Player(gShaderSet.sceneObject, world.camera_, "player", kModelDirectory + "pinkSphere.dae");
    gSceneHandles.player = player;
    attachRenderComponent(player);
    world.addObject(player);
    world.player_ = player;
    // Both matrices are saved before any game step moves the player; restartGame writes them back
    // as a pair, so the inverse must belong to the same pose.
    gStartPoses.player = player->getModelMatrix();
    gStartPoses.playerInverse = player->getInverseModelMatrix();

    auto* arm = new Arm(gShaderSet.sceneObject, "rightArm", kModelDirectory + "roboarm.dae");
    attachRenderComponent(arm);
    world.addObject(arm);
    arm->rotate(-90.0f, 'y');
    arm->rotate(-45.0f, 'x');
    arm->translate(glm::vec3(1.0f, 0.0f, 0.0f));
    arm->scale(glm::vec3(3.0f, 0.5f, 0.5f));
    arm->scale(glm::vec3(0.5f, 0.5f, 0.5f));
    player->arm_ = arm;

    auto* box = new AimBox;
    box->width = 80.0f;
    box->height = 80.0f;
    // The box is centred on the window: at 1280 by 720 the centre is (640, 360), and the box runs
    // from (600, 320) to (680, 400). It is computed once, from the size set when the level is
    // built.
    const float cx = 0.5f * static_cast<float>(gAppSettings.windowWidth);
    const float cy = 0.5f * static_cast<float>(gAppSettings.windowHeight);
    const float halfWidth = 0.5f * box->width;
    const float halfHeight = 0.5f * box->height;
    box->minX = cx - halfWidth;
    box->minY = cy - halfHeight;
    box->maxX = cx + halfWidth;
    box->maxY = cy + halfHeight;
    box->centerX = cx;
    box->centerY = cy;
    gSceneHandles.aimBox = box;
    player->aimBox_ = box;
    // The player gets the address of the world's list, not a copy, so grip points created after
    // this, including those from spawnGripPoint, are visible through it.
    player->gripPoints_ = &world.gripPoints_;
}

// Places a segment by the number of segments before it: the counter is read first and raised last,
// so the first lies at z 0, the second at -400 and the fourteenth at -5200.
void setUpCanyonSegment(GameObject* segment) {
    attachRenderComponent(segment);
    gWorld->addObject(segment);
    announceCreated(segment);
    segment->rotate(-90.0f, 'x', false);
    segment->rotate(90.0f, 'y', false);
    segment->scale(glm::vec3(100.0f, 100.0f, 100.0f));
    segment->translate(glm::vec3(kCanyonX, kCanyonHeight, -400.0f * static_cast<float>(gLevelCounters.canyonSegmentCount)));
    gLevelCounters.canyonSegmentCount += 1;
}

// Returns the object already registered and announced but not yet transformed, so the caller
// places it through the returned pointer.
GameObject* createPlainObject(const std::string& name, Shader* shader, const std::string& model) {
    auto* object = new GameObject(shader, name, kModelDirectory + model);
    attachRenderComponent(object);
    gWorld->addObject(object);
    announceCreated(object);
    return object;
}

GripPoint* createGripPoint(const std::string& name) {
    auto* grip = new GripPoint(gShaderSet.sceneObject, gShaderSet.gripAimed, gShaderSet.simpleBlue, name,
                               kModelDirectory + "handle.dae");
    // The component has to be attached before addObject, which copies the object's component
    // pointer into the world's render list at that moment.
    attachRenderComponent(grip);
    gWorld->addObject(grip);
    // A grip point sits in two lists: objects_ for updates and gripPoints_ for the player's
    // search.
    gWorld->gripPoints_.push_back(grip);
    announceCreated(grip);
    return grip;
}

void createLeftGripPoint() {
    GripPoint* grip = createGripPoint("grip");
    const int n = ++gLevelCounters.leftGripCount;
    // The count is raised before use, so n starts at 1: the first left grip is at height 65 and z
    // -200, the third at height 50 and z -600.
    grip->scale(glm::vec3(4.0f, 4.0f, 4.0f));
    grip->translate(glm::vec3(-30.0f, 50.0f + 15.0f * static_cast<float>(n % 3), -200.0f * static_cast<float>(n)));
}

void createRightGripPoint() {
    GripPoint* grip = createGripPoint("grip");
    const int n = ++gLevelCounters.rightGripCount;
    grip->scale(glm::vec3(4.0f, 4.0f, 4.0f));
    // The first right grip has its own position; the formula takes over at n = 2, giving height 60
    // and z -500, then height 30 and z -700 for n = 3.
    if (n == 1) {
        grip->translate(glm::vec3(kRightRowX, kRightRowHeight, -100.0f));
    } else {
        grip->translate(glm::vec3(kRightRowX, kRightRowHeight + 15.0f * static_cast<float>(n % 3),
                                  -100.0f - 200.0f * static_cast<float>(n)));
    }
}

}  // namespace

void attachRenderComponent(GameObject* object) {
    auto* component = new RenderComponent(object);
    object->setRenderComponent(component);
    // The component is set on the object even when no model is loaded, so addObject and the render
    // list work the same way without a GL context.
    if (gLoadModels) component->model = new Model(object->getModelPath(), component);
}

void announceCreated(const GameObject* object) { std::cout << object->getName() << " created." << std::endl; }

void buildLevel() {
    World& world = *gWorld;
    createPlayer();

    for (int k = 0; k < 14; ++k) {
        const std::string name = k == 0 ? "canyon" : "canyon" + std::to_string(k + 1);
        GameObject* segment = new GameObject(gShaderSet.sceneObject, name, kModelDirectory + "canyon.dae");
        setUpCanyonSegment(segment);
        if (k == 0) {
            gLevelBounds.rightLimit = 150.0f;
            gLevelBounds.leftLimit = 140.0f;
            // Read only after setUpCanyonSegment has placed the segment, since the floor is
            // measured from its final position.
            gLevelBounds.floorHeight = segment->getPosition().y - 180.0f;
        }
    }

    createPlainObject("sphere", gShaderSet.sceneObject, "pinkSphere.dae")->translate(glm::vec3(-10.0f, 0.0f, -30.0f));
    createPlainObject("greenCube", gShaderSet.sceneObject, "greenCube.dae")->translate(glm::vec3(0.0f, 0.0f, -240.0f));

    auto* ship = new Ship(gShaderSet.sceneObject, "ship", kModelDirectory + "cubeofdeath.dae");
    gSceneHandles.ship = ship;
    attachRenderComponent(ship);
    world.addObject(ship);
    announceCreated(ship);
    ship->scale(glm::vec3(130.0f, 130.0f, 130.0f));
    // Play runs towards negative z, so the ship starts 1000 units behind the origin, well outside
    // the 200 units at which checkGameOver ends the run.
    ship->translate(glm::vec3(0.0f, 0.0f, 1000.0f));
    gStartPoses.ship = ship->getModelMatrix();
    gStartPoses.shipInverse = ship->getInverseModelMatrix();

    auto* sun = new CelestialBody(gShaderSet.simpleWhite, world.findLight("sun"), "sun", kModelDirectory + "sunSphere.dae");
    gSceneHandles.sunBody = sun;
    attachRenderComponent(sun);
    // The sun goes into the render list but not into objects_, because updateScene updates it
    // separately after the objects; addObject would make it update twice a step.
    world.renderComponents_.push_back(sun->getRenderComponent());
    world.sun_ = sun;
    announceCreated(sun);
    sun->translate(glm::vec3(-300.0f, 250.0f, -500.0f));
    sun->scale(glm::vec3(30.0f, 30.0f, 30.0f));
    gStartPoses.sun = sun->getModelMatrix();
    gStartPoses.sunInverse = sun->getInverseModelMatrix();

    // Even i fills the left row and odd i the right, giving 21 left and 20 right grips, the last
    // ones at z -4200 and -4100.
    for (int i = 0; i <= 40; ++i) {
        if (i % 2 == 0) {
            createLeftGripPoint();
        } else {
            createRightGripPoint();
        }
    }

    createPlainObject("crosshair", gShaderSet.simpleTransparent, "crosshair.dae")->scale(glm::vec3(0.05f, 0.05f, 1.0f));
}

// Leaves the row counters alone, so the rows' numbering is unaffected; repeated calls put further
// grips at the same spot.
void spawnGripPoint() {
    GripPoint* grip = createGripPoint("grip9");
    grip->translate(glm::vec3(0.0f, -16.0f, -10.0f));
}
