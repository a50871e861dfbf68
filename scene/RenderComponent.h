// The drawable part of a scene object: it owns the object's model and draws it with a given program.
// The owning object releases the model and then the component.
#pragma once

class GameObject;
class Model;
class Shader;

class RenderComponent {
public:
    explicit RenderComponent(GameObject* componentOwner);
    virtual ~RenderComponent() = default;

    virtual void draw(Shader* shader, bool skipView);
    virtual bool hasModel() const;

    GameObject* owner = nullptr;
    Model* model = nullptr;
};
