// The scene container: owns the player, the camera and the sun body, and keeps four lists of
// borrowed pointers (objects, lights, render components, grip points). Lists only grow at the
// back and are walked front to back, so iteration order is insertion order. Also what puts the
// camera and the sun light into the world, and what acts on the whole world's camera or models.
#pragma once

#include <glm/mat4x4.hpp>
#include <list>
#include <string>

class CelestialBody;
class GameObject;
class GripPoint;
class Player;
class RenderComponent;
struct Camera;
struct DirectionalLight;
struct GLFWwindow;

class World {
public:
    World() = default;
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Appends the object and then its render component.
    void addObject(GameObject* object);
    // The last light whose name equals name, or null.
    DirectionalLight* findLight(const std::string& name) const;

    Player* player_ = nullptr;
    Camera* camera_ = nullptr;
    CelestialBody* sun_ = nullptr;
    std::list<GameObject*> objects_;
    std::list<DirectionalLight*> lights_;
    std::list<RenderComponent*> renderComponents_;
    std::list<GripPoint*> gripPoints_;
};

extern World* gWorld;  // start-up creates it, teardown destroys it

// Builds the one camera for the window size and projection; it becomes the world's camera.
void createCamera(const glm::mat4& projection);

// Builds the light named "sun" and appends it to the world's lights.
void createSunLight();

// The GLFW cursor-position callback: applyCursorMove on the world's camera.
void onCursorMoved(GLFWwindow* window, double x, double y);

// F4 and F5: re-set the filters of every texture the scene's models have loaded, walking the
// world's render components in list order.
void applySamplingQuality();
void applyMipmapMode();
