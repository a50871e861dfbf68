// A scene object's drawable: draws its model when one is set, otherwise nothing.
#include "scene/RenderComponent.h"

#include "render/Model.h"
#include "scene/GameObject.h"

RenderComponent::RenderComponent(GameObject* componentOwner) : owner(componentOwner) {}

void RenderComponent::draw(Shader* shader, bool skipView) {
    if (hasModel()) {
        model->draw(shader, skipView, owner->getModelMatrix(), owner->getInverseModelMatrix());
    }
}

bool RenderComponent::hasModel() const {
    return model != nullptr;
}
