// Transforms keep the inverse in step by multiplying the reverse matrix on the other side,
// never by a general inversion.
#include "scene/GameObject.h"

#include "render/Model.h"
#include "scene/RenderComponent.h"

#include <cmath>
#include <utility>

namespace {

constexpr float kDegreesToRadians = 0.017453292f;

// glm stores columns, so m[3] is the fourth column, which holds the offset.
glm::mat4 translationMatrix(const glm::vec3& v) {
    glm::mat4 m(1.0f);
    m[3] = glm::vec4(v, 1.0f);
    return m;
}

glm::mat4 scaleMatrix(const glm::vec3& f) {
    glm::mat4 m(1.0f);
    m[0][0] = f.x;
    m[1][1] = f.y;
    m[2][2] = f.z;
    return m;
}

glm::vec3 axisVector(char axis) {
    switch (axis) {
        case 'x': return {1.0f, 0.0f, 0.0f};
        case 'y': return {0.0f, 1.0f, 0.0f};
        case 'z': return {0.0f, 0.0f, 1.0f};
        default: return {0.0f, 0.0f, 0.0f};
    }
}

// Right-handed axis-angle rotation; the axis is normalised with a double-precision length.
glm::mat4 rotationMatrix(float radians, glm::vec3 axis) {
    const double length = std::sqrt(static_cast<double>(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z));
    // A zero axis skips the division, which would otherwise fill the matrix with NaN.
    if (length > 0.0) axis /= static_cast<float>(length);
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const float t = 1.0f - c;
    const float x = axis.x, y = axis.y, z = axis.z;
    glm::mat4 m(1.0f);
    // Axis-angle formula written column by column. For 90 degrees about y, c is 0 and s and t are
    // 1, so this column becomes (0, 0, -1): the x axis turns to -z.
    m[0] = glm::vec4(t * x * x + c, t * x * y + s * z, t * x * z - s * y, 0.0f);
    m[1] = glm::vec4(t * x * y - s * z, t * y * y + c, t * y * z + s * x, 0.0f);
    m[2] = glm::vec4(t * x * z + s * y, t * y * z - s * x, t * z * z + c, 0.0f);
    return m;
}

// A local transform applies in the object's own frame (after the model matrix), a world one
// before it; the reverse goes on the other side of the inverse.
void compose(glm::mat4& model, glm::mat4& inverse, const glm::mat4& forward, const glm::mat4& reverse, bool local) {
    // The inner pair cancels: (model * forward) * (reverse * inverse) is again model * inverse,
    // the identity. With a model scaled by 2, a local translation of 1 moves the object 2 world
    // units, a world one moves it 1.
    if (local) {
        model = model * forward;
        inverse = reverse * inverse;
    } else {
        model = forward * model;
        inverse = inverse * reverse;
    }
}

}  // namespace

GameObject::GameObject(Shader* shader, std::string name, std::string modelPath)
    : name_(std::move(name)), shader_(shader), modelPath_(std::move(modelPath)) {}

// The model is reached through the component, so it goes first. Both must come from new and belong
// to this object alone, since they are freed here.
GameObject::~GameObject() {
    if (renderComponent_) {
        delete renderComponent_->model;
        delete renderComponent_;
    }
}

void GameObject::setRenderComponent(RenderComponent* component) { renderComponent_ = component; }

void GameObject::update(double deltaTime) { deltaTime_ = deltaTime; }

void GameObject::setShader(Shader* shader) { shader_ = shader; }

// Forwards to the virtual two-argument overload, so a subclass that overrides that one also
// catches these calls.
void GameObject::translate(const glm::vec3& translation) { translate(translation, false); }

void GameObject::translate(const glm::vec3& translation, bool local) {
    const glm::mat4 forward = translationMatrix(translation);
    const glm::mat4 reverse = translationMatrix(-translation);
    compose(modelMatrix_, inverseModelMatrix_, forward, reverse, local);
    refreshPosition();
}

void GameObject::rotate(float degrees, char axis) { rotate(degrees, axis, true); }

// The reverse is the same axis with the opposite angle. The position must be refreshed even though
// nothing is translated, because the tracked point (1, 1, 1) turns too: 90 degrees about y on a
// fresh object carries it to (1, 1, -1), giving position (0, 0, -2).
void GameObject::rotate(float degrees, char axis, bool local) {
    const glm::vec3 a = axisVector(axis);
    const glm::mat4 forward = rotationMatrix(degrees * kDegreesToRadians, a);
    const glm::mat4 reverse = rotationMatrix(degrees * -kDegreesToRadians, a);
    compose(modelMatrix_, inverseModelMatrix_, forward, reverse, local);
    refreshPosition();
}

void GameObject::scale(const glm::vec3& factors) { scale(factors, true); }

void GameObject::scale(const glm::vec3& factors, bool local) {
    const glm::mat4 forward = scaleMatrix(factors);
    // Each factor must be non-zero, as the inverse is built from reciprocals: a factor of 0.5 is
    // undone by 2.
    const glm::mat4 reverse = scaleMatrix(glm::vec3(1.0f / factors.x, 1.0f / factors.y, 1.0f / factors.z));
    compose(modelMatrix_, inverseModelMatrix_, forward, reverse, local);
    refreshPosition();
}

glm::vec3 GameObject::getPosition() const { return position_; }

// Without a component, a shader or visibility this quietly does nothing.
void GameObject::draw(bool skipView) {
    if (renderComponent_ && isVisible() && shader_) renderComponent_->draw(shader_, skipView);
}

void GameObject::draw() { draw(false); }

// Ignores the object's own shader and passes the given one on unchecked, even when null.
void GameObject::drawWith(Shader* shader, bool skipView) {
    if (renderComponent_ && isVisible()) renderComponent_->draw(shader, skipView);
}

void GameObject::drawWith(Shader* shader) { drawWith(shader, false); }

void GameObject::setVisible(bool visible) { visible_ = visible; }

bool GameObject::isVisible() const { return visible_; }

const std::string& GameObject::getName() const { return name_; }
Shader* GameObject::getShader() const { return shader_; }
RenderComponent* GameObject::getRenderComponent() const { return renderComponent_; }
const std::string& GameObject::getModelPath() const { return modelPath_; }
const glm::mat4& GameObject::getModelMatrix() const { return modelMatrix_; }
const glm::mat4& GameObject::getInverseModelMatrix() const { return inverseModelMatrix_; }
double GameObject::getDeltaTime() const { return deltaTime_; }

// The caller must supply a matching pair: the inverse is stored as given, and later transforms
// only extend it, so a mismatch would persist.
void GameObject::setMatrices(const glm::mat4& model, const glm::mat4& inverseModel) {
    setMatricesKeepPosition(model, inverseModel);
    refreshPosition();
}

// position_ keeps its old value until the next translate, rotate, scale or setMatrices recomputes
// it from the new matrix.
void GameObject::setMatricesKeepPosition(const glm::mat4& model, const glm::mat4& inverseModel) {
    modelMatrix_ = model;
    inverseModelMatrix_ = inverseModel;
}

// For a pure translation the ones cancel and the result is the translation itself. Scaling counts
// as well: a matrix that only scales by 3 gives (2, 2, 2).
glm::vec3 GameObject::positionOf(const glm::mat4& model) {
    return glm::vec3(model * glm::vec4(1.0f, 1.0f, 1.0f, 1.0f)) - glm::vec3(1.0f);
}

void GameObject::refreshPosition() { position_ = positionOf(modelMatrix_); }
