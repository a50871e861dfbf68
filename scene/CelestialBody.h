// The visible sun: swings across the canyon (climbing towards the middle, sinking away from it)
// and carries the sun light, which it owns: every translation moves the light onto the body and
// re-aims it. It is always drawn with its own shader.
#pragma once

#include "scene/GameObject.h"

struct DirectionalLight;

class CelestialBody : public GameObject {
public:
    CelestialBody(Shader* shader, DirectionalLight* light, std::string name, std::string modelPath);
    ~CelestialBody() override;

    void update(double deltaTime) override;
    void translate(const glm::vec3& translation) override;
    void translate(const glm::vec3& translation, bool local) override;
    void drawWith(Shader* shader, bool skipView) override;
    using GameObject::drawWith;

    DirectionalLight* getLight() const;
    bool isMovingLeft() const;
    float getOrbitBaseHeight() const;

private:
    void followWithLight();

    DirectionalLight* light_;
    float orbitSpeed_ = 30.0f;
    float orbitHalfWidth_ = 300.0f;
    float orbitRise_ = 500.0f;
    float orbitBaseHeight_;
    bool movingLeft_ = true;
};
