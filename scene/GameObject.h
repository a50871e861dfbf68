// Base of every object in the world: a model matrix kept together with its inverse and a cached
// position, the shader it draws with and the render component it owns.
// The position is the model-space point (1, 1, 1) carried into the world, less 1 on each axis
// (not the image of the origin); every reader of positions uses that value.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <string>

class RenderComponent;
class Shader;

class GameObject {
public:
    GameObject(Shader* shader, std::string name, std::string modelPath);
    virtual ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    virtual void setRenderComponent(RenderComponent* component);
    virtual void update(double deltaTime);
    virtual void setShader(Shader* shader);
    virtual void translate(const glm::vec3& translation);              // world space
    virtual void translate(const glm::vec3& translation, bool local);
    virtual void rotate(float degrees, char axis);                     // object space
    virtual void rotate(float degrees, char axis, bool local);
    virtual void scale(const glm::vec3& factors);                      // object space
    virtual void scale(const glm::vec3& factors, bool local);
    virtual glm::vec3 getPosition() const;
    virtual void draw(bool skipView);
    virtual void draw();
    virtual void drawWith(Shader* shader, bool skipView);
    virtual void drawWith(Shader* shader);
    virtual void setVisible(bool visible);
    virtual bool isVisible() const;

    const std::string& getName() const;
    Shader* getShader() const;
    RenderComponent* getRenderComponent() const;
    const std::string& getModelPath() const;
    const glm::mat4& getModelMatrix() const;
    const glm::mat4& getInverseModelMatrix() const;
    double getDeltaTime() const;

    // Replaces both matrices outright (restart, arm posing) and refreshes the position.
    void setMatrices(const glm::mat4& model, const glm::mat4& inverseModel);
    // Replaces both matrices without refreshing the position (restart of the sun and the ship).
    void setMatricesKeepPosition(const glm::mat4& model, const glm::mat4& inverseModel);

    // The position rule applied to any model matrix.
    static glm::vec3 positionOf(const glm::mat4& model);

protected:
    void refreshPosition();

    std::string name_;
    Shader* shader_;
    RenderComponent* renderComponent_ = nullptr;
    glm::mat4 modelMatrix_{1.0f};
    glm::mat4 inverseModelMatrix_{1.0f};
    glm::vec3 position_{0.0f};
    std::string modelPath_;
    double deltaTime_ = 0.0;
    bool visible_ = true;
};
