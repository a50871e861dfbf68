// The scene container: owns the player, the camera and the sun body, and keeps four lists of
// borrowed pointers (objects, lights, render components, grip points). Lists only grow at the
// back and are walked front to back, so iteration order is insertion order.
#pragma once

#include <list>
#include <string>

class CelestialBody;
class GameObject;
class GripPoint;
class Player;
class RenderComponent;
struct Camera;
struct DirectionalLight;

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
